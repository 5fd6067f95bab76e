// The search index over 100,000 generated notes of about 2 KB: the first indexing in the
// background (with the longest time the user-interface thread went without a turn), the check
// at a start with an index that is up to date, queries for a common word, a rare word and a
// 3-letter prefix, and how soon a saved note is found by a new word. The resident size the
// index added is reported with the results.
#include "CatalogGenerator.h"
#include "NoteGenerator.h"
#include "libs/toolwell/ItemIdentifier.h"
#include "navigator/WNavDS.h"
#include "search/CSearchFeed.h"
#include "search/CSearchIndex.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <unistd.h>

#include <memory>

namespace {

constexpr int kNotes = 100000;
constexpr int kRareNote = 12345;

QTemporaryDir* g_home = nullptr;
SearchItems g_items;
std::unique_ptr<CSearchIndex> g_index;
QString g_prefix;
double g_residentBefore = 0;

double ResidentMegabytes() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.value(1).toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

QString IndexPath() {
    return g_home->filePath(QStringLiteral("cache/search.sqlite"));
}

QString NotesFolder() {
    return g_home->filePath(QStringLiteral("notes"));
}

void WriteNotebook() {
    Bench::NoteGenerator generator(20261207u);
    g_items.reserve(kNotes);
    for (int i = 0; i < kNotes; ++i) {
        const QString id =
            QStringLiteral("%1-0000-4000-8000-000000000000").arg(i, 8, 16, QChar(u'0'));
        const QString title = generator.Text(4).trimmed();
        QString text = generator.Text(250 + i % 100);
        if (i == kRareNote)
            text += Bench::NoteGenerator::UniqueWord(0);
        Bench::NoteGenerator::WriteFile(NoteFileIn(NotesFolder(), id),
                                        Bench::NoteGenerator::NoteHtml(title, text));
        g_items.append({id, title, 3, QStringLiteral("root"), false, 1700000000 + i, {}});
    }
    g_prefix = generator.Word(300).left(3);
}

// Runs the event loop until the index has taken in what it was handed and read every note;
// answers the longest time the loop went without a turn, in milliseconds.
double Settle(CSearchIndex& index, const std::function<void()>& handOver) {
    int changes = 0;
    index.SetChangeCallback([&] { ++changes; });
    QEventLoop loop;
    QElapsedTimer sinceTurn;
    double longest = 0;
    QTimer turns;
    turns.setInterval(5);
    QObject::connect(&turns, &QTimer::timeout, [&] {
        longest = std::max(longest, double(sinceTurn.nsecsElapsed()) / 1e6);
        sinceTurn.restart();
        if (changes > 0 && !index.Progress().Busy())
            loop.quit();
    });
    handOver();
    sinceTurn.start();
    turns.start();
    loop.exec();
    index.SetChangeCallback({});
    return longest;
}

// Waits for the worker to say the file can be read.
std::unique_ptr<CSearchIndex> OpenIndex() {
    auto index = std::make_unique<CSearchIndex>(IndexPath(), NotesFolder());
    Settle(*index, [] {});
    return index;
}

void BM_FirstIndexing(benchmark::State& state) {
    for (auto _ : state) {
        g_index.reset();
        for (const char* suffix : {"", "-wal", "-shm"})
            QFile::remove(IndexPath() + QLatin1StringView(suffix));
        QElapsedTimer timer;
        timer.start();
        g_index = OpenIndex();
        const double longest = Settle(*g_index, [] { g_index->Synchronise(g_items); });
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        state.counters["longest_ui_wait_ms"] = longest;
    }
    state.counters["index_file_MB"] = double(QFile(IndexPath()).size()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_FirstIndexing)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);

void BM_StartWithIndexUpToDate(benchmark::State& state) {
    for (auto _ : state) {
        g_index.reset();
        QElapsedTimer timer;
        timer.start();
        g_index = OpenIndex();
        const double longest = Settle(*g_index, [] { g_index->Synchronise(g_items); });
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        state.counters["longest_ui_wait_ms"] = longest;
    }
}
BENCHMARK(BM_StartWithIndexUpToDate)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

void BM_Query(benchmark::State& state, const QString& query) {
    int found = 0;
    for (auto _ : state)
        found = int(g_index->Find(query, false, 100).size());
    state.counters["hits"] = found;
}
void BM_QueryCommonWord(benchmark::State& state) {
    BM_Query(state, QStringLiteral("the "));
}
void BM_QueryRareWord(benchmark::State& state) {
    BM_Query(state, Bench::NoteGenerator::UniqueWord(0));
}
void BM_QueryPrefix(benchmark::State& state) {
    BM_Query(state, g_prefix);
}
BENCHMARK(BM_QueryCommonWord)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QueryRareWord)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QueryPrefix)->Unit(benchmark::kMillisecond);

// From the model handing over a saved note to the query that finds its new word.
void BM_SavedNoteFoundByNewWord(benchmark::State& state) {
    int round = 0;
    for (auto _ : state) {
        const SearchItem& note = g_items[(round * 7919) % kNotes];
        const QString word = Bench::NoteGenerator::UniqueWord(++round);
        Bench::NoteGenerator::WriteFile(
            NoteFileIn(NotesFolder(), note.itemId),
            Bench::NoteGenerator::NoteHtml(note.title, QStringLiteral("Saved ") + word));
        QElapsedTimer timer;
        timer.start();
        g_index->Apply({note}, {});
        QEventLoop loop;
        QTimer poll;
        poll.setInterval(1);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (!g_index->Find(word, false, 1).isEmpty())
                loop.quit();
        });
        poll.start();
        loop.exec();
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
    state.counters["rss_added_MB"] = ResidentMegabytes() - g_residentBefore;
}
BENCHMARK(BM_SavedNoteFoundByNewWord)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(10);

// What the model hands the worker at start-up: every item of a 100,000-item notebook
// described on the user-interface thread (documents' file names looked up in the catalog).
void BM_ModelSnapshot(benchmark::State& state) {
    const Bench::GeneratedCatalog& catalog = Bench::PrepareCatalog(kNotes);
    Bench::ServiceFor(catalog, [](IDataStoreHost* host) {
        WNavDS::DestroyInstance();
        WNavDS::Instance()->SetDataStoreHost(host);
    });
    WNavDS* model = WNavDS::Instance();
    model->Initialize();
    CSearchIndex index(g_home->filePath(QStringLiteral("snapshot/search.sqlite")), NotesFolder());
    CSearchFeed feed(model, &index);
    std::size_t described = 0;
    for (auto _ : state)
        described = std::size_t(feed.Snapshot().size());
    state.counters["items"] = double(described);
}
BENCHMARK(BM_ModelSnapshot)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QTemporaryDir home;
    g_home = &home;
    // The model writes its settings and recently used lists: keep them out of the user's own.
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    WriteNotebook();
    g_residentBefore = ResidentMegabytes();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_index.reset();
    WNavDS::DestroyInstance();
    if (IDataStoreService* service = GetDataStoreService())
        service->Release();
    return 0;
}
