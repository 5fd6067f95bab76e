#include "app/CNavigatorApp.h"
#include "app/CommandLineHelp.h"

#include <QApplication>

#include <cstdio>

#ifdef AMBREL_MIMALLOC
#include <mimalloc.h>

namespace {

// A large notebook's model is a few hundred megabytes of small objects. In huge pages its
// first touch costs a few thousand page faults instead of some fifty thousand, and on a
// virtual machine those faults are most of the start. Only advice: without huge pages the
// kernel gives ordinary ones. It is asked for before any library's start-up code runs, so
// that the allocator's very first memory already takes it.
void AskForHugePages(int, char**, char**) {
    mi_option_enable(mi_option_large_os_pages);
}

[[gnu::section(".preinit_array"),
  gnu::used]] void (*const kAskForHugePages)(int, char**, char**) = AskForHugePages;

} // namespace
#endif

int main(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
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
