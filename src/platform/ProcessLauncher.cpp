#include "platform/IProcessLauncher.h"

#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <thread>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace Platform {

namespace {

// Starts programs with posix_spawn, which does not copy the navigator's memory map the way a
// fork does: after a fork every page the navigator writes faults once, which with a large
// notebook held the window for up to a second after each start.
class DetachedProcessLauncher final : public IProcessLauncher {
public:
    bool StartDetached(const QString& program, const QStringList& arguments) override {
        // A missing program is a failed start, not a silent success.
        if (program.contains(u'/') && !QFileInfo(program).isExecutable())
            return false;
        std::vector<QByteArray> texts{QFile::encodeName(program)};
        for (const QString& argument : arguments)
            texts.push_back(argument.toLocal8Bit());
        std::vector<char*> argv;
        for (QByteArray& text : texts)
            argv.push_back(text.data());
        argv.push_back(nullptr);

        // The program starts with every signal at its default and none blocked.
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t signals;
        sigemptyset(&signals);
        posix_spawnattr_setsigmask(&attributes, &signals);
        sigfillset(&signals);
        posix_spawnattr_setsigdefault(&attributes, &signals);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
        pid_t child = 0;
        const int failed =
            posix_spawnp(&child, argv.front(), nullptr, &attributes, argv.data(), environ);
        posix_spawnattr_destroy(&attributes);
        if (failed != 0)
            return false;
        // The program outlives whatever waits here; its end is collected so that it leaves no
        // zombie behind while the navigator runs.
        std::thread([child] { ::waitpid(child, nullptr, 0); }).detach();
        return true;
    }
};

IProcessLauncher* g_launcher = nullptr;

} // namespace

IProcessLauncher& ProcessLauncher() {
    static DetachedProcessLauncher real;
    return g_launcher != nullptr ? *g_launcher : real;
}

void SetProcessLauncher(IProcessLauncher* launcher) {
    g_launcher = launcher;
}

} // namespace Platform
