/*
 * Checks how the viewer service starts viewer processes, hands a file to a document window once
 * that window is reported, sends a document to a requesting viewer, holds back early activation
 * and counts references. A recording process launcher and item window hub keep each start and hub
 * call for the tests to inspect. SetUp resets the singleton, installs both recorders and only then
 * fetches the service, and TearDown releases it and resets again, so no window or pending file
 * carries over between tests. The last test checks that the viewer file search compares normalised
 * absolute paths with letter case.
 */
#include "dataexchange/WProperties.h"
#include "libs/toolwell/IItemWindowHub.h"
#include "messaging/CViewerService.h"
#include "messaging/SearchForViewerFile.h"
#include "support/AmbrelTest.h"
#include "support/RecordingItemWindowHub.h"
#include "support/RecordingProcessLauncher.h"

#include <QDir>

namespace {

// Upper-case identifier; kItemLower is its lower-case form, so tests that mix the two show that
// the service matches item ids regardless of case.
const QString kItem = QStringLiteral("0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9");
const QString kItemLower = kItem.toLower();

class ViewerServiceTest : public AmbrelTest {
protected:
    void SetUp() override {
        AmbrelTest::SetUp();
        CViewerService::ResetInstance();
        Platform::SetProcessLauncher(&launcher);
        SetItemWindowHub(&hub);
        service = CViewerService::GetInstance();
        // A folder holding a space shows in the first launch test that the program is this folder
        // plus /AmbrelViewer, with no quoting added.
        service->SetProgramFolder(QStringLiteral("/opt/Ambrel Bin"));
    }
    void TearDown() override {
        SetItemWindowHub(nullptr);
        // Releases the last fetched instance, which the reference-count test replaces after its
        // own releases.
        service->Release();
        CViewerService::ResetInstance();
        AmbrelTest::TearDown();
    }

    RecordingProcessLauncher launcher;
    RecordingItemWindowHub hub;
    IViewerService* service = nullptr;
};

// The item id is always passed as /id:<item>, and /o comes first only when the given path names a
// file that exists; a missing or null path still launches and returns S_OK.
TEST_F(ViewerServiceTest, CommandLineHasOpenSwitchOnlyForAnExistingFile) {
    const QString existing = WriteFile(QStringLiteral("My Files/report one.pdf"), "%PDF");
    const QString missing = Home() + QStringLiteral("/gone.pdf");

    EXPECT_EQ(service->OpenDocument(kItem, existing), S_OK);
    EXPECT_EQ(service->OpenDocument(QStringLiteral("B"), missing), S_OK);
    EXPECT_EQ(service->OpenDocument(QStringLiteral("C"), QString()), S_OK);

    ASSERT_EQ(launcher.starts.size(), 3);
    EXPECT_EQ(launcher.starts[0].program, QStringLiteral("/opt/Ambrel Bin/AmbrelViewer"));
    EXPECT_EQ(launcher.starts[0].arguments,
              QStringList({QStringLiteral("/o"), QStringLiteral("/id:") + kItem}));
    EXPECT_EQ(launcher.starts[1].arguments, QStringList({QStringLiteral("/id:B")}));
    EXPECT_EQ(launcher.starts[2].arguments, QStringList({QStringLiteral("/id:C")}));

    // A start that fails leaves no file waiting for the item's window.
    launcher.succeed = false;
    EXPECT_EQ(service->OpenDocument(QStringLiteral("D"), existing), E_FAIL);
    // Had the failed start kept the file for D, this report would have produced a hub call.
    service->OnDocumentWindowOpened(QStringLiteral("D"), 9);
    EXPECT_TRUE(hub.calls.isEmpty());
}

// The first report for an item passes its waiting file to the hub and records no window; only a
// later report records the window handle, without a second hub call.
TEST_F(ViewerServiceTest, FirstWindowReportHandsTheFileOverAndTheNextOneRecordsTheWindow) {
    const QString path = WriteFile(QStringLiteral("a.pdf"), "%PDF");
    ASSERT_EQ(service->OpenDocument(kItem, path), S_OK);

    EXPECT_EQ(service->OnDocumentWindowOpened(kItemLower, 41), S_OK);
    ASSERT_EQ(hub.calls.size(), 1);
    EXPECT_EQ(hub.calls[0].operation, QStringLiteral("OpenDocumentInViewer"));
    EXPECT_EQ(hub.calls[0].path, path);
    // A null out-parameter is accepted, so the return value alone says whether a window is
    // recorded.
    EXPECT_EQ(service->FindWindow(kItem, nullptr), S_FALSE);

    service->OnDocumentWindowOpened(kItem, 41);
    Platform::WindowHandle window = 0;
    EXPECT_EQ(service->FindWindow(kItemLower, &window), S_OK);
    EXPECT_EQ(window, 41);
    EXPECT_EQ(hub.calls.size(), 1);
}

// Window 12 belongs to the item and 13 to VIEWER-1; an empty id fails, an id with no recorded
// window gives S_FALSE, and a known one gives S_OK.
TEST_F(ViewerServiceTest, RequestingViewerShowsTheFileWithoutANewProcessOnce) {
    const QString path = WriteFile(QStringLiteral("b.qmd"), "x");
    service->OnDocumentWindowOpened(kItem, 12);
    service->OnDocumentWindowOpened(QStringLiteral("VIEWER-1"), 13);
    EXPECT_EQ(service->SetRequestingViewer(QString()), E_FAIL);
    EXPECT_EQ(service->SetRequestingViewer(QStringLiteral("VIEWER-2")), S_FALSE);
    EXPECT_EQ(service->SetRequestingViewer(QStringLiteral("VIEWER-1")), S_OK);

    service->OpenDocument(kItem, path);
    EXPECT_TRUE(launcher.starts.isEmpty());
    ASSERT_EQ(hub.calls.size(), 1);
    EXPECT_EQ(hub.calls[0].viewerId, QStringLiteral("VIEWER-1"));
    EXPECT_EQ(hub.calls[0].path, path);
    // The old window of the item no longer shows it.
    EXPECT_EQ(service->FindWindow(kItem, nullptr), S_FALSE);

    // The request is used up by one opening, so opening again launches a process.
    EXPECT_EQ(service->OpenDocument(kItem, path), S_OK);
    EXPECT_EQ(launcher.starts.size(), 1);
}

TEST_F(ViewerServiceTest, ActivationBeforeTheWindowHappensWhenItIsReported) {
    // The lower-case id still matches when the window is reported under kItem.
    service->ActivateDocument(kItemLower);
    EXPECT_TRUE(hub.calls.isEmpty());

    service->OnDocumentWindowOpened(kItem, 3);
    ASSERT_EQ(hub.calls.size(), 1);
    EXPECT_EQ(hub.calls[0].operation, QStringLiteral("ActivateDocument"));

    // Once shown, activation goes straight to the hub and nothing waits any more.
    service->ActivateDocument(kItem);
    // Any activation still waiting would fire on the next report; the count staying at 2 shows
    // that the call above went straight to the hub.
    service->RemoveWindow(kItemLower, 0);
    service->OnDocumentWindowOpened(kItem, 4);
    EXPECT_EQ(hub.calls.size(), 2);
}

// Each GetInstance adds a reference: releasing one of two returns 1 and keeps the recorded window,
// and releasing the last returns 0.
TEST_F(ViewerServiceTest, EveryAccessorCallHoldsAReference) {
    IViewerService* second = CViewerService::GetInstance();
    service->OnDocumentWindowOpened(kItem, 1);
    EXPECT_EQ(second->Release(), 1u);
    EXPECT_EQ(service->FindWindow(kItem, nullptr), S_OK);
    EXPECT_EQ(service->Release(), 0u);

    // After the count reached zero this is a fresh instance with no recorded windows.
    service = CViewerService::GetInstance();
    EXPECT_EQ(service->FindWindow(kItem, nullptr), S_FALSE);
}

// SetTarget cleans the path, removing . and .. segments; Visit reads the set's "path" property,
// cleans it and makes it absolute against the current directory, then compares with case.
TEST(SearchForViewerFileTest, ComparesAbsoluteCleanPathsCaseSensitively) {
    SearchForViewerFile search;
    search.SetTarget(QStringLiteral("/data/docs/../docs/Plan.pdf"));
    EXPECT_EQ(search.Target(), QStringLiteral("/data/docs/Plan.pdf"));

    auto visit = [&search](const QString& path) {
        DataExchange::IProperties* set = DataExchange::CreateProperties();
        // Leaving the property unset checks that a set without a path never matches.
        if (!path.isNull())
            set->SetProperty(QStringLiteral("path"), path);
        const bool found = search.Visit(set);
        set->Release();
        return found;
    };
    EXPECT_TRUE(visit(QStringLiteral("/data//docs/./Plan.pdf")));
    EXPECT_FALSE(visit(QStringLiteral("/data/docs/plan.pdf")));
    EXPECT_FALSE(visit(QString()));

    search.SetTarget(QDir::current().absoluteFilePath(QStringLiteral("x.pdf")));
    EXPECT_TRUE(visit(QStringLiteral("x.pdf")));
}

} // namespace
