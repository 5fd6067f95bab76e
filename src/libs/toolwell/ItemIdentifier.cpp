/*
 * Checks and creates catalog item identifiers and builds item folder and note file paths from
 * them. Any text that is not an identifier gets an empty path.
 */
#include "libs/toolwell/ItemIdentifier.h"

#include <QUuid>

bool IsItemIdentifier(const QString& text) {
    // Checked by position: a notebook's load and its search index ask this of every item.
    static constexpr QStringView kShape = u"xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx";
    if (text.size() != kShape.size())
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        const bool hex =
            (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
        // Each 'x' position takes a hex digit of either case, and the other four positions take
        // only a hyphen. So a space at index 8 fails, and so does a 'g' anywhere.
        if (kShape[i] == u'x' ? !hex : c != u'-')
            return false;
    }
    return true;
}

QString NewItemIdentifier() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

QString NoteFileName() {
    return QStringLiteral("note.htm");
}

QString ItemFolderIn(const QString& notesFolder, const QString& itemId) {
    return IsItemIdentifier(itemId) ? notesFolder + u'/' + itemId : QString();
}

QString NoteFileIn(const QString& notesFolder, const QString& itemId) {
    const QString folder = ItemFolderIn(notesFolder, itemId);
    // An empty folder is returned as it is, so a bad identifier never becomes a relative
    // "/note.htm".
    return folder.isEmpty() ? folder : folder + u'/' + NoteFileName();
}
