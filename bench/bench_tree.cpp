// Timings of the navigator tree over generated notebooks: the first window with the whole
// tree, the idle pass after one change, and edits as the main thread sees them (the change,
// the catalog handed to its writer and the tree's idle pass), with the program's peak memory
// after them. The navigator's own peak with the tree shown is bench_start's: this program
// also holds what its notebook generator left behind.

#include "CatalogGenerator.h"

#include "catalog/IDataStoreService.h"
#include "common/ReleasePtr.h"
#include "dataexchange/WProperties.h"
#include "navigator/WNavDS.h"
#include "navigator/WNavigatorTree.h"

#include <benchmark/benchmark.h>

#include "support/RecordingProcessLauncher.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

WNavDS* ModelFor(const Bench::GeneratedCatalog& catalog) {
    Bench::ServiceFor(catalog, [](IDataStoreHost* host) {
        WNavDS::DestroyInstance();
        WNavDS::Instance()->SetDataStoreHost(host);
    });
    WNavDS* model = WNavDS::Instance();
    if (model->GetItems().empty())
        model->Load();
    return model;
}

// The peak resident memory of the benchmark program, in MiB.
void ReportPeakMemory(benchmark::State& state) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            state.counters["maxrss_MB"] =
                line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
}

std::unique_ptr<WNavigatorTree> ShownTree() {
    auto tree = std::make_unique<WNavigatorTree>();
    tree->resize(300, 600);
    tree->show();
    return tree;
}

// The idle pass's share of the tree, then the paint the user waits for.
void IdlePassAndPaint(WNavigatorTree& tree) {
    tree.OnIdle();
    tree.repaint();
    QApplication::processEvents();
}

// A shown tree that already holds the whole notebook.
std::unique_ptr<WNavigatorTree> FilledTree(WNavDS* model) {
    std::unique_ptr<WNavigatorTree> tree = ShownTree();
    model->SetChanged(true);
    IdlePassAndPaint(*tree);
    return tree;
}

// From an empty window to the whole tree painted.
void BM_TreeFirstWindow(benchmark::State& state) {
    WNavDS* model = ModelFor(Bench::PrepareCatalog(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        std::unique_ptr<WNavigatorTree> tree = FilledTree(model);
        state.PauseTiming();
        tree.reset();
        state.ResumeTiming();
    }
}

// One retitled note, then the idle pass and the repaint.
void BM_TreeRebuildAfterChange(benchmark::State& state) {
    const Bench::GeneratedCatalog& catalog =
        Bench::PrepareCatalog(static_cast<int>(state.range(0)));
    WNavDS* model = ModelFor(catalog);
    std::unique_ptr<WNavigatorTree> tree = FilledTree(model);
    const QString note = catalog.notes[catalog.notes.size() / 2];
    int turn = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ReleasePtr<DataExchange::IProperties> set(DataExchange::CreateProperties());
        set->SetProperty(QStringLiteral("title"), QStringLiteral("Title %1").arg(++turn));
        model->UpdateItem(note, set.get(), false);
        state.ResumeTiming();
        IdlePassAndPaint(*tree);
    }
    ReportPeakMemory(state);
}

// A note moved into another folder: items leave one parent and join another.
void BM_TreeRebuildAfterMove(benchmark::State& state) {
    const Bench::GeneratedCatalog& catalog =
        Bench::PrepareCatalog(static_cast<int>(state.range(0)));
    WNavDS* model = ModelFor(catalog);
    std::unique_ptr<WNavigatorTree> tree = FilledTree(model);
    NavListItemData* folders[] = {model->FindItem(catalog.folders[0]),
                                  model->FindItem(catalog.folders[1])};
    NavListItemData* note = model->FindItem(catalog.notes[catalog.notes.size() / 3]);
    std::size_t turn = 0;
    for (auto _ : state) {
        state.PauseTiming();
        model->MoveItemTo(note, folders[turn++ % 2]);
        state.ResumeTiming();
        IdlePassAndPaint(*tree);
    }
    ReportPeakMemory(state);
}

// The main thread's idle pass as the navigator runs it: a changed catalog (or one whose last
// write ended) is handed to the writer, then the tree follows. Counts the writes that ended.
class EditPass {
public:
    explicit EditPass(WNavigatorTree& tree) : m_tree(tree), m_service(GetDataStoreService()) {
        m_service->SetSaveFinishedHandler([this] {
            ++m_writes;
            m_due = true;
        });
    }
    ~EditPass() { m_service->SetSaveFinishedHandler({}); }

    void Run() {
        if (WNavDS::Instance()->IsChanged() || m_due)
            m_due = m_service->BeginSave() == S_FALSE;
        IdlePassAndPaint(m_tree);
    }
    // Passes until the file holds every change, as the event loop would run them.
    void Settle() {
        do {
            m_service->Save();
            Run();
        } while (m_due || WNavDS::Instance()->IsChanged());
    }
    int Writes() const { return m_writes; }

private:
    WNavigatorTree& m_tree;
    IDataStoreService* m_service;
    bool m_due = false;
    int m_writes = 0;
};

// The notebook of the benchmark's size in a shown tree, its catalog on disk as it stands.
struct EditBench {
    explicit EditBench(const benchmark::State& state)
        : catalog(Bench::PrepareCatalog(static_cast<int>(state.range(0)))),
          model(ModelFor(catalog)), tree(FilledTree(model)),
          pass(std::make_unique<EditPass>(*tree)) {
        pass->Settle();
    }
    const Bench::GeneratedCatalog& catalog;
    WNavDS* model;
    std::unique_ptr<WNavigatorTree> tree;
    std::unique_ptr<EditPass> pass;
};

using Edit = std::function<void(WNavDS*, const Bench::GeneratedCatalog&, int turn)>;

// One edit of a kind and the idle pass after it, timed together; the write runs meanwhile on
// its own thread and is waited for untimed.
void EditAndPass(benchmark::State& state, const Edit& edit) {
    const EditBench bench(state);
    WNavDS* model = bench.model;
    EditPass& pass = *bench.pass;
    int turn = 0;
    for (auto _ : state) {
        edit(model, bench.catalog, ++turn);
        pass.Run();
        state.PauseTiming();
        pass.Settle();
        state.ResumeTiming();
    }
    ReportPeakMemory(state);
}

void Rename(WNavDS* model, const Bench::GeneratedCatalog& catalog, int turn) {
    ReleasePtr<DataExchange::IProperties> set(DataExchange::CreateProperties());
    set->SetProperty(QStringLiteral("title"), QStringLiteral("Title %1").arg(turn));
    model->UpdateItem(catalog.notes[static_cast<std::size_t>(turn) % catalog.notes.size()],
                      set.get(), false);
}

const Edit kEdits[] = {
    Rename,
    [](WNavDS* model, const Bench::GeneratedCatalog&, int) { model->NewNote(nullptr, nullptr); },
    [](WNavDS* model, const Bench::GeneratedCatalog& catalog, int turn) {
        model->MoveItemTo(model->FindItem(catalog.notes[catalog.notes.size() / 3]),
                          model->FindItem(catalog.folders[static_cast<std::size_t>(turn % 2)]));
    },
    [](WNavDS* model, const Bench::GeneratedCatalog& catalog, int turn) {
        model->SelectById(catalog.notes[static_cast<std::size_t>(turn) * 7 % catalog.notes.size()]);
        model->DeleteSelected();
    },
    [](WNavDS* model, const Bench::GeneratedCatalog& catalog, int turn) {
        const QString path = catalog.appDataFolder + QStringLiteral("/linked %1.pdf").arg(turn);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write("%PDF-1.4\n%%EOF\n");
        file.close();
        model->LinkDocument(path, false);
    },
};
const char* const kEditNames[] = {"Rename", "NewNote", "Move", "Delete", "Link"};

// A thousand renames arriving one after another, each followed by an idle pass: the longest
// pass, how often the file was written, and how long until it held the last title.
void BM_RenameBurst(benchmark::State& state) {
    const EditBench bench(state);
    const Bench::GeneratedCatalog& catalog = bench.catalog;
    WNavDS* model = bench.model;
    EditPass& pass = *bench.pass;
    int turn = 0;
    double longestMs = 0;
    double settleMs = 0;
    const int writesBefore = pass.Writes();
    for (auto _ : state) {
        for (int rename = 0; rename < 1000; ++rename) {
            QElapsedTimer timer;
            timer.start();
            Rename(model, catalog, ++turn);
            pass.Run();
            longestMs = std::max(longestMs, static_cast<double>(timer.nsecsElapsed()) / 1e6);
        }
        QElapsedTimer settle;
        settle.start();
        pass.Settle();
        settleMs = static_cast<double>(settle.nsecsElapsed()) / 1e6;
    }
    state.counters["longest_pass_ms"] = longestMs;
    state.counters["writes_per_burst"] =
        static_cast<double>(pass.Writes() - writesBefore) / static_cast<double>(state.iterations());
    state.counters["on_disk_after_ms"] = settleMs;
}

BENCHMARK(BM_TreeFirstWindow)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TreeRebuildAfterChange)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TreeRebuildAfterMove)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

const bool kEditsRegistered = [] {
    for (std::size_t kind = 0; kind < std::size(kEdits); ++kind) {
        benchmark::RegisterBenchmark(
            (std::string("BM_EditAndPass/") + kEditNames[kind]).c_str(),
            [kind](benchmark::State& state) { EditAndPass(state, kEdits[kind]); })
            ->Arg(100000)
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();
BENCHMARK(BM_RenameBurst)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    RecordingProcessLauncher launcher; // opening a note or document starts nothing
    Platform::SetProcessLauncher(&launcher);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    WNavDS::DestroyInstance();
    if (IDataStoreService* service = GetDataStoreService())
        service->Release();
    benchmark::Shutdown();
    return 0;
}
