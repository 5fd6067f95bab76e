/*
 * Describe turns a document path into the name, extension and filter a save dialog shows. Copy
 * streams the file into a QSaveFile, so the target changes only once every byte has been read and
 * written. Neither keeps state.
 */
#include "app/SaveAsDocument.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

SaveAsDocument::FileType SaveAsDocument::Describe(const QString& path) {
    FileType type;
    const qsizetype separator = path.lastIndexOf(u'/');
    if (separator >= 0)
        type.fileName = path.mid(separator + 1);
    const qsizetype dot = type.fileName.lastIndexOf(u'.');
    // Only the text after the last dot counts, so "notes.tar.qmd" gives "qmd".
    type.extension = dot >= 0 ? type.fileName.mid(dot + 1) : QStringLiteral("*");
    // Letter case as written: "Doc" is no known type.
    if (type.extension == u"DOC" || type.extension == u"doc")
        type.typeText = QStringLiteral("Microsoft Word Document");
    else if (type.extension == u"PDF" || type.extension == u"pdf")
        type.typeText = QStringLiteral("PDF Document");
    else if (type.extension == u"QMD" || type.extension == u"qmd")
        type.typeText = QStringLiteral("Quillmark Document");
    // An unknown extension leaves typeText empty, so "txt" yields " (*.txt)".
    type.nameFilter = type.typeText + QStringLiteral(" (*.") + type.extension + u')';
    if (type.extension != u"*")
        type.defaultSuffix = type.extension;
    return type;
}

bool SaveAsDocument::Copy(const QString& source, const QString& target, QString* reason) {
    const auto fail = [reason](const QFileDevice& file) {
        if (reason != nullptr)
            *reason = file.errorString();
        return false;
    };
    const QFileInfo from(source);
    const QFileInfo to(target);
    // Canonical paths resolve links and "..", so two spellings of one file count as the same file
    // and nothing is written.
    if (to.exists() && from.exists() && from.canonicalFilePath() == to.canonicalFilePath())
        return true;
    // Opening says why a document that is gone, or is a folder, cannot be copied.
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return fail(in);
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return fail(out);
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(1 << 16);
        // atEnd was false, so an empty read means the source failed, and a short write means the
        // target failed. In either case the temporary copy is discarded and the target is
        // untouched.
        if (chunk.isEmpty() || out.write(chunk) != chunk.size()) {
            const QString why = chunk.isEmpty() ? in.errorString() : out.errorString();
            out.cancelWriting();
            if (reason != nullptr)
                *reason = why;
            return false;
        }
    }
    // commit renames the finished copy over the target; if it fails, the target's reason is
    // reported.
    return out.commit() || fail(out);
}
