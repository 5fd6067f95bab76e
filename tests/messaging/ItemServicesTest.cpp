/*
 * Tests the note tool's and the viewer's services through recorders. It checks the command lines
 * they start and the activations they hold until a window is reported. It checks the refusal of
 * identifiers that climb out of the notebook and the viewer's one-time reuse of a requesting
 * viewer. Each test gets a new service instance whose program folder holds a space. The launcher,
 * foreign windows and item window hub are replaced by recorders. The file also checks the
 * recent-item lists.
 */
#include "common/ReleasePtr.h"
#include "libs/toolwell/CItemLink.h"
#include "libs/toolwell/IDataStoreHost.h"
#include "messaging/CNoteToolService.h"
#include "messaging/CViewerService.h"
#include "support/AmbrelTest.h"
#include "support/RecordingForeignWindows.h"
#include "support/RecordingItemWindowHub.h"
#include "support/RecordingProcessLauncher.h"

namespace {

const QString kNote = QStringLiteral("11111111-2222-3333-4444-555555555555");
const QString kItem = QStringLiteral("0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9");
// Upper-case identifiers and a lower-case copy let tests show that the services match item
// identifiers without regard to case.
const QString kItemLower = kItem.toLower();

// The note tool's or the viewer's service, fresh for each test, starting programs and reaching
// windows and the hub through recorders.
template <class Service> class ServiceTest : public AmbrelTest {
protected:
    void SetUp() override {
        AmbrelTest::SetUp();
        // Resetting before GetInstance gives each test a new instance instead of one an earlier
        // test left behind.
        Service::ResetInstance();
        Platform::SetProcessLauncher(&launcher);
        Platform::SetForeignWindows(&windows);
        SetItemWindowHub(&hub);
        service = Service::GetInstance();
        // The space in the folder name shows that the program path is passed whole.
        service->SetProgramFolder(QStringLiteral("/opt/Ambrel Bin"));
    }
    void TearDown() override {
        // The hub and foreign windows are set back to null because the recorders are fixture
        // members that are destroyed after TearDown.
        SetItemWindowHub(nullptr);
        Platform::SetForeignWindows(nullptr);
        service->Release();
        Service::ResetInstance();
        AmbrelTest::TearDown();
    }

    RecordingProcessLauncher launcher;
    RecordingForeignWindows windows;
    RecordingItemWindowHub hub;
    // Typed after whatever GetInstance returns, so one fixture serves both services; SetUp fills
    // it and TearDown releases it.
    decltype(Service::GetInstance()) service = nullptr;
};

using NoteToolServiceTest = ServiceTest<CNoteToolService>;
using ViewerServiceTest = ServiceTest<CViewerService>;

TEST_F(NoteToolServiceTest, NotePathAndPropertyTextAreSeparateArguments) {
    const QString path = QStringLiteral("/home/a b/Catalog/") + kNote + QStringLiteral("/note.htm");
    // Quotes and bars in the property text must reach the note tool as one argument after
    // /PROPERTY.
    const QString properties = QStringLiteral("title|My \"first\" note|type|note|");

    EXPECT_EQ(service->OpenNote(path, properties), S_OK);
    EXPECT_EQ(service->OpenNote(path, QString()), S_OK);
    ASSERT_EQ(launcher.starts.size(), 2);
    EXPECT_EQ(launcher.starts[0].program, QStringLiteral("/opt/Ambrel Bin/AmbrelNoteTool"));
    EXPECT_EQ(launcher.starts[0].arguments,
              QStringList({path, QStringLiteral("/PROPERTY"), properties}));
    // With empty property text, only the note's path is passed and /PROPERTY is left out.
    EXPECT_EQ(launcher.starts[1].arguments, QStringList({path}));
    launcher.succeed = false;
    // With the recorder set to fail, OpenNote answers E_FAIL.
    EXPECT_EQ(service->OpenNote(path, properties), E_FAIL);
}

TEST_F(NoteToolServiceTest, ActivationWaitsForTheWindowReport) {
    // No window has been reported yet, so the activation is held and the hub is not called.
    EXPECT_EQ(service->ActivateNote(kNote.toLower()), S_OK);
    EXPECT_TRUE(hub.calls.isEmpty());

    // The report, which uses the identifier in the other case, hands the held activation to the
    // hub.
    service->OnNoteWindowOpened(kNote, 77);
    ASSERT_EQ(hub.calls.size(), 1);
    EXPECT_EQ(hub.calls[0].operation, QStringLiteral("ActivateNote"));

    // Reported again later (the note reopened): nothing is waiting any more.
    service->RemoveWindow(kNote.toLower(), 0);
    service->OnNoteWindowOpened(kNote, 78);
    // After RemoveWindow a second report makes no new call, so the held request was used only
    // once.
    EXPECT_EQ(hub.calls.size(), 1);
}

// An identifier from outside never becomes a path that leaves the notebook.
TEST_F(NoteToolServiceTest, AnIdentifierThatClimbsOutGivesNoNoteFolder) {
    ReleasePtr<IDataStoreHost> host(GetDataStoreHost());
    QString path;
    AppendUnicodeStringPtr sink(&path);
    // For ../x, GetNoteFolder answers E_INVALIDARG and writes nothing through the sink.
    EXPECT_EQ(service->GetNoteFolder(host.get(), QStringLiteral("../x"), &sink), E_INVALIDARG);
    EXPECT_TRUE(path.isEmpty());
}

TEST_F(ViewerServiceTest, CommandLineHasOpenSwitchOnlyForAnExistingFile) {
    const QString existing = WriteFile(QStringLiteral("My Files/report one.pdf"), "%PDF");
    const QString missing = Home() + QStringLiteral("/gone.pdf");

    EXPECT_EQ(service->OpenDocument(kItem, existing), S_OK);
    EXPECT_EQ(service->OpenDocument(QStringLiteral("B"), missing), S_OK);

    ASSERT_EQ(launcher.starts.size(), 2);
    EXPECT_EQ(launcher.starts[0].program, QStringLiteral("/opt/Ambrel Bin/AmbrelViewer"));
    // An existing file puts /o before the /id: switch, and the file path itself is not on the
    // command line; a missing file gives /id: alone.
    EXPECT_EQ(launcher.starts[0].arguments,
              QStringList({QStringLiteral("/o"), QStringLiteral("/id:") + kItem}));
    EXPECT_EQ(launcher.starts[1].arguments, QStringList({QStringLiteral("/id:B")}));

    // A start that fails leaves no file waiting for the item's window.
    launcher.succeed = false;
    EXPECT_EQ(service->OpenDocument(QStringLiteral("D"), existing), E_FAIL);
    service->OnDocumentWindowOpened(QStringLiteral("D"), 9);
    // D's failed start left nothing pending, so its later window report makes no hub call.
    EXPECT_TRUE(hub.calls.isEmpty());
}

TEST_F(ViewerServiceTest, RequestingViewerShowsTheFileWithoutANewProcessOnce) {
    const QString path = WriteFile(QStringLiteral("b.qmd"), "x");
    service->OnDocumentWindowOpened(kItem, 12);
    // The item is shown in window 12, and a viewer known as VIEWER-1 in window 13.
    service->OnDocumentWindowOpened(QStringLiteral("VIEWER-1"), 13);
    EXPECT_EQ(service->SetRequestingViewer(QString()), E_FAIL);
    EXPECT_EQ(service->SetRequestingViewer(QStringLiteral("VIEWER-2")), S_FALSE);
    // An empty identifier gives E_FAIL and a viewer with no reported window gives S_FALSE; only
    // VIEWER-1, whose window was reported, is accepted.
    EXPECT_EQ(service->SetRequestingViewer(QStringLiteral("VIEWER-1")), S_OK);

    service->OpenDocument(kItem, path);
    // With a requesting viewer set, opening starts no process; the hub is asked to show the path
    // in that viewer.
    EXPECT_TRUE(launcher.starts.isEmpty());
    ASSERT_EQ(hub.calls.size(), 1);
    EXPECT_EQ(hub.calls[0].viewerId, QStringLiteral("VIEWER-1"));
    EXPECT_EQ(hub.calls[0].path, path);
    // The old window of the item no longer shows it.
    EXPECT_EQ(service->FindWindow(kItem, nullptr), S_FALSE);

    EXPECT_EQ(service->OpenDocument(kItem, path), S_OK);
    // The requesting viewer is used once: the next open of the same item starts the viewer
    // program.
    EXPECT_EQ(launcher.starts.size(), 1);
}

TEST_F(ViewerServiceTest, ActivationBeforeTheWindowHappensWhenItIsReported) {
    // The lower-case activation is held until the upper-case report arrives.
    service->ActivateDocument(kItemLower);
    EXPECT_TRUE(hub.calls.isEmpty());

    service->OnDocumentWindowOpened(kItem, 3);
    ASSERT_EQ(hub.calls.size(), 1);
    EXPECT_EQ(hub.calls[0].operation, QStringLiteral("ActivateDocument"));

    // Once shown, activation goes straight to the hub and nothing waits any more.
    service->ActivateDocument(kItem);
    service->RemoveWindow(kItemLower, 0);
    service->OnDocumentWindowOpened(kItem, 4);
    // There are two calls: the held activation and the direct one. The later report added nothing
    // because nothing was waiting.
    EXPECT_EQ(hub.calls.size(), 2);
}

// Collects identifiers in the order Items returns them.
QStringList Ids(IItemLink* link) {
    QStringList ids;
    for (const ItemLinkEntry& entry : link->Items())
        ids << entry.itemId;
    return ids;
}

class ItemLinkTest : public AmbrelTest {};

TEST_F(ItemLinkTest, ListsAreMostRecentFirstBoundedAndApart) {
    ReleasePtr<IDataStoreHost> host(GetDataStoreHost());
    ReleasePtr<IItemLink> notes(GetNoteToolLink(host.get()));
    ReleasePtr<IItemLink> documents(GetViewerLink(host.get()));
    notes->AnnounceItem(QStringLiteral("N1"), QStringLiteral("one"));
    notes->AnnounceItem(QStringLiteral("N2"), QStringLiteral("two"));
    notes->AnnounceItem(QStringLiteral("n1"), QStringLiteral("one again")); // the same item
    documents->AnnounceItem(QStringLiteral("D1"), QStringLiteral("doc"));
    // The same item announced as N1 and then n1 appears once, at the front, and the viewer's D1 is
    // not in the note list.
    EXPECT_EQ(Ids(notes.get()), QStringList({QStringLiteral("n1"), QStringLiteral("N2")}));

    const QString title = QStringLiteral("a, \"quoted\" | title\\ with ; everything=1");
    EXPECT_EQ(notes->SetTitle(QStringLiteral("N2"), title), S_OK);
    // A fresh link object reads what the registry holds.
    ReleasePtr<IItemLink> again(GetNoteToolLink(host.get()));
    ASSERT_EQ(again->Items().size(), 2);
    // The fresh link object reads the stored title of N2, which is second in the list.
    EXPECT_EQ(again->Items()[1].title, title);

    // Forgetting n2 through the fresh object also removes N2 from the list seen by the first
    // object, while the viewer's list keeps D1.
    EXPECT_EQ(again->ForgetItem(QStringLiteral("n2")), S_OK);
    EXPECT_EQ(Ids(notes.get()), QStringList({QStringLiteral("n1")}));
    EXPECT_EQ(Ids(documents.get()), QStringList({QStringLiteral("D1")}));

    for (int i = 0; i < CItemLink::MaxEntries + 3; ++i)
        notes->AnnounceItem(QString::number(i), QString());
    const QStringList ids = Ids(notes.get());
    EXPECT_EQ(ids.size(), CItemLink::MaxEntries);
    // Only MaxEntries items are kept, with the newest, numbered MaxEntries + 2, first.
    EXPECT_EQ(ids.first(), QString::number(CItemLink::MaxEntries + 2));
}

} // namespace
