// The built navigator started as a user starts it, offscreen, over a generated notebook: the
// time from the start until its first idle pass (the tree shown and the window settled), and
// its peak resident memory at that moment. The empty notebook's start is the base that a
// large one is compared with. Each start is a process of its own, so that its page faults and
// library loading count as they do for a user.

#include "CatalogGenerator.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <map>
#include <memory>

namespace {

// A home of its own for each notebook size: its data, settings, cache and the running
// instance's socket, so that a navigator the user runs is never met.
struct StartHome {
    QTemporaryDir folder;
    QProcessEnvironment environment;
    bool indexed = false;
};

StartHome& HomeFor(int itemCount) {
    static std::map<int, std::unique_ptr<StartHome>> homes;
    std::unique_ptr<StartHome>& home = homes[itemCount];
    if (home)
        return *home;
    home = std::make_unique<StartHome>();
    const QString root = home->folder.path();
    const QString appData = root + QStringLiteral("/data/Brindle/Quillmark Ambrel");
    QDir().mkpath(appData + QStringLiteral("/Catalog"));
    Bench::WriteCatalog(appData + QStringLiteral("/Catalog/catalog.xml"), itemCount, 20240611u);
    QDir().mkpath(root + QStringLiteral("/runtime"));
    QFile::setPermissions(root + QStringLiteral("/runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    QProcessEnvironment& environment = home->environment;
    environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    environment.insert(QStringLiteral("HOME"), root);
    environment.insert(QStringLiteral("XDG_DATA_HOME"), root + QStringLiteral("/data"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), root + QStringLiteral("/config"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), root + QStringLiteral("/cache"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), root + QStringLiteral("/runtime"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("QT_LOGGING_RULES"),
                       QStringLiteral("ambrel.idle.debug=true"));
    return *home;
}

// One of /proc/<pid>/status's sizes ("VmHWM:"), in MiB; 0 when it cannot be read.
double StatusMegabytes(qint64 pid, const QByteArray& field) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(field.size()).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

// The processor time the process has used so far, in clock ticks.
qint64 ProcessorTicks(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    // The fields after the program's name, which may hold blanks itself.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    return fields.value(11).toLongLong() + fields.value(12).toLongLong();
}

// This build's navigator, or the one AMBREL_BENCH_NAVIGATOR names, to time another build's.
QString Program() {
    const QString other = qEnvironmentVariable("AMBREL_BENCH_NAVIGATOR");
    return other.isEmpty() ? QStringLiteral(AMBREL_NAVIGATOR_PROGRAM) : other;
}

struct Start {
    double settledSeconds = 0;
    double peakMegabytes = 0;
};

// Starts the navigator and waits for its first idle pass; with untilQuiet, also until it has
// used no processor time for a second (its search index made), as on a user's second day.
bool RunOnce(StartHome& home, Start* start, bool untilQuiet) {
    QProcess navigator;
    navigator.setProcessEnvironment(home.environment);
    navigator.setProcessChannelMode(QProcess::SeparateChannels);
    navigator.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    navigator.start(Program(), {});
    if (!navigator.waitForStarted(10000))
        return false;
    QByteArray log;
    const QDeadlineTimer deadline(60000);
    while (!log.contains("idle pass 1:")) {
        if (deadline.hasExpired() || navigator.state() != QProcess::Running)
            return false;
        navigator.waitForReadyRead(5);
        log += navigator.readAllStandardError();
    }
    start->settledSeconds = double(clock.nsecsElapsed()) / 1e9;
    start->peakMegabytes = StatusMegabytes(navigator.processId(), "VmHWM:");
    if (untilQuiet) {
        qint64 before = ProcessorTicks(navigator.processId());
        for (int second = 0; second < 120; ++second) {
            QThread::sleep(1);
            const qint64 now = ProcessorTicks(navigator.processId());
            if (now == before)
                break;
            before = now;
        }
    }
    navigator.terminate();
    if (!navigator.waitForFinished(20000)) {
        navigator.kill();
        navigator.waitForFinished(5000);
        return false;
    }
    return navigator.exitStatus() == QProcess::NormalExit && navigator.exitCode() == 0;
}

void BM_StartSettled(benchmark::State& state) {
    StartHome& home = HomeFor(static_cast<int>(state.range(0)));
    Start start;
    // The first start of a notebook makes its search index; the starts that count find it.
    if (!home.indexed && !RunOnce(home, &start, true)) {
        state.SkipWithError("the navigator did not start and stop cleanly");
        return;
    }
    home.indexed = true;
    double peak = 0;
    for (auto _ : state) {
        if (!RunOnce(home, &start, false)) {
            state.SkipWithError("the navigator did not start and stop cleanly");
            return;
        }
        state.SetIterationTime(start.settledSeconds);
        peak = std::max(peak, start.peakMegabytes);
    }
    state.counters["maxrss_MB"] = peak;
}

} // namespace

BENCHMARK(BM_StartSettled)
    ->Arg(0)
    ->Arg(100000)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(8)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
