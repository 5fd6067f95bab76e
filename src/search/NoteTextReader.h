#pragma once

#include <QString>

// The searchable text of a note file: markup removed, entities decoded, control characters
// turned into blanks. Whatever cannot be read as UTF-8 becomes replacement characters, which
// separate words like blanks do.
class NoteTextReader {
public:
    // A larger file indexes its first part only.
    static constexpr qint64 kMaxBytes = 10 * 1024 * 1024;

    // Empty when the file cannot be opened.
    static QString Read(const QString& path);
    static QString FromHtml(const QString& html);
};
