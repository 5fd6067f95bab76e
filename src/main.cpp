/*
 * Prints command-line help and exits when the arguments ask for it. Otherwise it sets the Qt
 * application's names and runs the navigator until it ends.
 */
#include "app/CNavigatorApp.h"
#include "app/CommandLineHelp.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    // Help is handled before QApplication is constructed, so printing it needs no display
    // connection.
    if (const QString text = CommandLineHelp::TextFor(arguments); !text.isNull()) {
        std::fputs(text.toLocal8Bit().constData(), stdout);
        return 0;
    }

    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillmark Ambrel"));
    QApplication::setOrganizationName(QStringLiteral("Brindle"));
    // Wayland compositors and panels match the window to its desktop entry by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("com.brindle.QuillmarkAmbrel"));
    CNavigatorApp navigator;
    return navigator.Run();
}
