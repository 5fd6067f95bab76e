#pragma once

#include <QString>

// Catalog item identifiers: a GUID in registry form without braces, 36 characters of
// hexadecimal digits in groups of 8-4-4-4-12 (either case).
bool IsItemIdentifier(const QString& text);

// A fresh identifier: upper-case, without braces.
QString NewItemIdentifier();

// The note file's name in its item's folder: "note.htm".
QString NoteFileName();

// The folder in notesFolder that holds an item's files; empty unless itemId is an identifier,
// so that "../x" never leaves the notes folder.
QString ItemFolderIn(const QString& notesFolder, const QString& itemId);
// The note file of itemId in notesFolder; empty unless itemId is an identifier.
QString NoteFileIn(const QString& notesFolder, const QString& itemId);
