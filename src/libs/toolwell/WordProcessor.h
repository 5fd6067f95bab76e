#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The word processor that the bridge hands documents to, and how it is started.
//
// The user may name one in the registry stand-in, key
//   "SOFTWARE\Brindle\Quillmark Ambrel\Word Processor"
// with the values "Command" (a command line: an absolute program path, or a program name
// looked up on PATH, then any arguments; double quotes group words) and, optionally,
// "NewDocumentSwitch" (the one argument that makes it start with a new document; without it the
// program is started with the command's arguments only). The current user's values come first,
// then the machine's. Without a configured command the office suite's Writer is used when
// installed, "lowriter" or else "libreoffice"; both start a new text document with "--writer".
struct WordProcessor {
    static const QString KeyPath;
    static const QString CommandValue;
    static const QString NewDocumentSwitchValue;

    // The word processor to use now; none when nothing is configured or installed, and none
    // when the configured command cannot be found (another program is never run in its place).
    static std::optional<WordProcessor> Find();
    // The desktop's default program for a file's type ("xdg-open" on PATH), which opens one
    // file per start; none when it is not installed.
    static std::optional<WordProcessor> DesktopOpener();
    // Why Find found none, as the user is told: the configured command that cannot be found,
    // or that none is configured or installed; either way with the setting to change.
    static QString WhyNotFound();

    // Absolute path of the program.
    QString program;
    // The arguments the command names; the files to open follow them.
    QStringList arguments;
    // Arguments that start it with a new, empty document, after `arguments`.
    QStringList newDocumentArguments;
    // The program takes one file per start.
    bool oneFilePerStart = false;
};
