/*
 * Turns a note's HTML into plain text for the index in a single pass. Tags become blanks except
 * inline ones, comments and the content of head, style and script are dropped, entities are
 * decoded and control characters become blanks. Read loads at most kMaxBytes of the file as UTF-8
 * and passes the text to FromHtml.
 */
#include "search/NoteTextReader.h"

#include <QFile>
#include <QHash>

namespace {

// Tags inside a word (<b>wo</b>rd) must not split it; every other tag separates words.
bool IsInlineTag(QStringView name) {
    // Matched without regard to case, so <B> and <Span> count as inline too.
    static const QStringList inlineTags = {
        QStringLiteral("a"),    QStringLiteral("b"),      QStringLiteral("i"),
        QStringLiteral("u"),    QStringLiteral("s"),      QStringLiteral("em"),
        QStringLiteral("font"), QStringLiteral("span"),   QStringLiteral("strong"),
        QStringLiteral("sub"),  QStringLiteral("sup"),    QStringLiteral("small"),
        QStringLiteral("big"),  QStringLiteral("strike"), QStringLiteral("code")};
    for (const QString& tag : inlineTags)
        if (name.compare(tag, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Elements whose content is not text the user wrote.
bool IsSkippedElement(QStringView name) {
    return name.compare(u"head", Qt::CaseInsensitive) == 0 ||
           name.compare(u"style", Qt::CaseInsensitive) == 0 ||
           name.compare(u"script", Qt::CaseInsensitive) == 0;
}

// An unknown name gives an empty string, which DecodeEntity's caller reads as no entity.
QString NamedEntity(QStringView name) {
    static const QHash<QString, QString> entities = {
        {QStringLiteral("amp"), QStringLiteral("&")},
        {QStringLiteral("lt"), QStringLiteral("<")},
        {QStringLiteral("gt"), QStringLiteral(">")},
        {QStringLiteral("quot"), QStringLiteral("\"")},
        {QStringLiteral("apos"), QStringLiteral("'")},
        {QStringLiteral("nbsp"), QStringLiteral(" ")},
        {QStringLiteral("copy"), QStringLiteral("©")},
        {QStringLiteral("reg"), QStringLiteral("®")},
        {QStringLiteral("hellip"), QStringLiteral("…")},
        {QStringLiteral("ndash"), QStringLiteral("–")},
        {QStringLiteral("mdash"), QStringLiteral("—")},
        {QStringLiteral("lsquo"), QStringLiteral("‘")},
        {QStringLiteral("rsquo"), QStringLiteral("’")},
        {QStringLiteral("ldquo"), QStringLiteral("“")},
        {QStringLiteral("rdquo"), QStringLiteral("”")},
        {QStringLiteral("euro"), QStringLiteral("€")},
        {QStringLiteral("eacute"), QStringLiteral("é")},
        {QStringLiteral("egrave"), QStringLiteral("è")},
        {QStringLiteral("agrave"), QStringLiteral("à")},
        {QStringLiteral("ccedil"), QStringLiteral("ç")},
        {QStringLiteral("uuml"), QStringLiteral("ü")},
        {QStringLiteral("ouml"), QStringLiteral("ö")},
        {QStringLiteral("auml"), QStringLiteral("ä")},
        {QStringLiteral("szlig"), QStringLiteral("ß")}};
    return entities.value(name.toString());
}

// The character an entity at text[at] ("&...;") stands for, with its length; none when it
// is not one.
QString DecodeEntity(const QString& text, qsizetype at, qsizetype* length) {
    // The ';' must lie at most 12 characters after the '&', so a stray '&' in the text does not
    // swallow a distant ';'. Example: "&amp;" at 0 has its ';' at 4, so its length is 5.
    const qsizetype end = text.indexOf(u';', at + 1);
    if (end < 0 || end - at > 12)
        return {};
    const QStringView body = QStringView(text).mid(at + 1, end - at - 1);
    *length = end - at + 1;
    // Numeric forms are decimal ("&#233;") or hexadecimal ("&#xE9;"). Zero, values past the last
    // code point and surrogate halves are refused.
    if (body.startsWith(u'#')) {
        bool ok = false;
        const bool hex = body.size() > 1 && (body[1] == u'x' || body[1] == u'X');
        const uint code = body.mid(hex ? 2 : 1).toUInt(&ok, hex ? 16 : 10);
        if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return {};
        const char32_t c = code;
        return QString::fromUcs4(&c, 1);
    }
    return NamedEntity(body);
}

} // namespace

QString NoteTextReader::Read(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // A file cut at kMaxBytes may end inside a character, which UTF-8 decoding turns into a
    // replacement character.
    return FromHtml(QString::fromUtf8(file.read(kMaxBytes)));
}

QString NoteTextReader::FromHtml(const QString& html) {
    QString text;
    text.reserve(html.size());
    qsizetype i = 0;
    const qsizetype size = html.size();
    while (i < size) {
        const QChar c = html[i];
        if (c == u'<') {
            if (QStringView(html).mid(i, 4) == u"<!--") {
                const qsizetype end = html.indexOf(QStringLiteral("-->"), i + 4);
                // A comment that is never closed hides the rest of the file.
                i = end < 0 ? size : end + 3;
                continue;
            }
            const qsizetype close = html.indexOf(u'>', i + 1);
            // A '<' with no '>' after it ends the text, and nothing after it is kept.
            if (close < 0)
                break;
            const bool closing = html[i + 1] == u'/';
            const qsizetype nameStart = closing ? i + 2 : i + 1;
            qsizetype nameEnd = nameStart;
            // The name is the run of letters and digits after '<' or '</', so "<p class=x>" gives
            // p and "<br/>" gives br.
            while (nameEnd < close && html[nameEnd].isLetterOrNumber())
                ++nameEnd;
            const QStringView name = QStringView(html).mid(nameStart, nameEnd - nameStart);
            i = close + 1;
            // Jumps past the matching closing tag. When there is none, only the opening tag is
            // dropped and the content is read as text.
            if (!closing && IsSkippedElement(name)) {
                const qsizetype end =
                    html.indexOf(QStringLiteral("</") + name.toString(), i, Qt::CaseInsensitive);
                if (end >= 0) {
                    const qsizetype endClose = html.indexOf(u'>', end);
                    i = endClose < 0 ? size : endClose + 1;
                }
            }
            // Example: "<p>one</p><p>two</p>" gives " one  two ", while "<b>wo</b>rd" gives
            // "word".
            if (!IsInlineTag(name))
                text.append(u' ');
            continue;
        }
        if (c == u'&') {
            qsizetype length = 0;
            const QString decoded = DecodeEntity(html, i, &length);
            // An '&' that starts no known entity is kept as it is.
            if (!decoded.isEmpty()) {
                text.append(decoded);
                i += length;
                continue;
            }
        }
        // Tabs and line breaks are control characters too and become blanks.
        text.append(c.category() == QChar::Other_Control ? QChar(u' ') : c);
        ++i;
    }
    return text;
}
