#pragma once

#include <QPainter>
#include <QPdfWriter>
#include <QString>

// Writes an A4 PDF of `pages` pages, each headed "Page <n>". Answers whether it was written.
inline bool WriteSamplePdf(const QString& path, int pages) {
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setResolution(72);
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    for (int page = 0; page < pages; ++page) {
        if (page != 0)
            writer.newPage();
        painter.drawText(72, 72, QStringLiteral("Page %1").arg(page + 1));
    }
    return painter.end();
}
