#include "libs/toolwell/Formats.h"

#include <QDateTime>
#include <QTimeZone>

HRESULT FormatTime(QString* text, std::int64_t time) {
    if (text == nullptr)
        return E_INVALIDARG;
    *text = QDateTime::fromSecsSinceEpoch(time, QTimeZone::utc())
                .toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'"));
    return text->isEmpty() ? E_FAIL : S_OK;
}

HRESULT ParseTime(std::int64_t* time, const QString& text) {
    if (time == nullptr)
        return E_INVALIDARG;
    // "yyyy-MM-ddTHH:mm:ssZ" exactly. A notebook's load reads one of these per item, so the
    // fields are taken by position instead of through a pattern and a date parser.
    static constexpr QStringView kShape = u"0000-00-00T00:00:00Z";
    if (text.size() != kShape.size())
        return E_FAIL;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool digitWanted = kShape[i] == u'0';
        if (digitWanted ? text[i] < u'0' || text[i] > u'9' : text[i] != kShape[i])
            return E_FAIL;
    }
    const auto field = [&text](qsizetype at, qsizetype length) {
        int value = 0;
        for (qsizetype i = at; i < at + length; ++i)
            value = value * 10 + (text[i].unicode() - u'0');
        return value;
    };
    const QDate date(field(0, 4), field(5, 2), field(8, 2));
    const QTime clock(field(11, 2), field(14, 2), field(17, 2));
    if (date.isValid() && clock.isValid()) {
        // Counted from the day's number: a time zone object for each of a notebook's items
        // would cost its load more than the rest of the parse.
        constexpr qint64 kFirstDay = 2440588; // 1970-01-01
        *time = (date.toJulianDay() - kFirstDay) * 86400 + clock.msecsSinceStartOfDay() / 1000;
        return S_OK;
    }
    // What the fields alone cannot say (midnight written as 24:00) the date parser decides.
    const QDateTime parsed = QDateTime::fromString(text, Qt::ISODate);
    if (!parsed.isValid())
        return E_FAIL;
    *time = parsed.toSecsSinceEpoch();
    return S_OK;
}

int ParseIntegerList(const QString& text, QList<int>* numbers) {
    if (numbers != nullptr)
        numbers->clear();
    if (text.trimmed().isEmpty())
        return 0;
    int count = 0;
    for (const QString& piece : text.split(u',')) {
        bool ok = false;
        const int value = piece.trimmed().toInt(&ok, 10);
        if (!ok)
            break;
        if (numbers != nullptr)
            numbers->append(value);
        ++count;
    }
    return count;
}

HRESULT FormatColor(QString* text, std::uint32_t color) {
    if (text == nullptr)
        return E_INVALIDARG;
    *text = QStringLiteral("%1,%2,%3")
                .arg(color & 0xFF)
                .arg((color >> 8) & 0xFF)
                .arg((color >> 16) & 0xFF);
    return S_OK;
}

std::uint32_t ParseColor(const QString& text) {
    QList<int> parts;
    if (ParseIntegerList(text, &parts) != 3 || text.split(u',').size() != 3)
        return 0;
    for (int part : parts) {
        if (part < 0 || part > 255)
            return 0;
    }
    return static_cast<std::uint32_t>(parts[0]) | (static_cast<std::uint32_t>(parts[1]) << 8) |
           (static_cast<std::uint32_t>(parts[2]) << 16);
}
