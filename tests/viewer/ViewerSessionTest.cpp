/*
 * Checks how the viewer reads its command line and how a CViewerSession talks with a navigator
 * over the D-Bus session bus. A table of argument lists drives ViewerCommandLine::Parse through
 * valid and invalid forms. The session tests pair a FakeNavigatorBroker, which records what the
 * viewer posts and sends it notifications, with a CompanionBus on its own connection and a
 * CViewerWindow. Each test builds a session, starts it in one of its three ways, plays navigator
 * messages, and checks the window and the numbered reports in the order they were posted.
 */
#include "SamplePdf.h"
#include "companion/CompanionBus.h"
#include "support/AmbrelTest.h"
#include "support/FakeNavigatorBroker.h"
#include "viewer/CViewerSession.h"
#include "viewer/CViewerWindow.h"
#include "viewer/ViewerCommandLine.h"

#include <QDBusConnection>
#include <QFileDialog>
#include <QPointer>

namespace {

using Props = QMap<QString, QString>;
using namespace Qt::StringLiterals;

// Two fixed identifiers, so the tests can tell the viewer's own item from the item a handed-over
// document belongs to.
const QString kViewerId = u"0A1B2C3D-4E5F-6789-ABCD-EF0123456789"_s;
const QString kLinkedId = u"11111111-2222-3333-4444-555555555555"_s;

TEST(ViewerCommandLineTest, ReadsTheOpenSwitchTheFileAndTheItemId) {
    struct Case {
        QStringList arguments;
        bool valid;
        bool openSwitch;
        QString file;
    };
    // Switches may begin with '/' or '-' in any letter case, and a later argument is the file only
    // after /o, even one that begins with '-'. Without a well-formed /id: the line is invalid,
    // although the open switch and the file are still read.
    const Case cases[] = {
        {{u"/o"_s, u"/home/me/My Papers/a report.pdf"_s, u"/id:"_s + kViewerId},
         true,
         true,
         u"/home/me/My Papers/a report.pdf"_s},
        // The navigator's form: the file comes later, over the bus.
        {{u"/o"_s, u"/id:"_s + kViewerId}, true, true, {}},
        {{u"-ID:"_s + kViewerId.toLower(), u"-O"_s, u"-odd name.doc"_s},
         true,
         true,
         u"-odd name.doc"_s},
        {{u"/id:"_s + kViewerId}, true, false, {}},
        {{u"/o"_s, u"/tmp/a.pdf"_s}, false, true, u"/tmp/a.pdf"_s},
        {{u"/id:"_s}, false, false, {}},
        {{u"/id:not-an-identifier"_s}, false, false, {}},
        {{u"/id:"_s + kViewerId, u"stray.pdf"_s}, false, false, {}},
    };
    for (const Case& c : cases) {
        const ViewerCommandLine line = ViewerCommandLine::Parse(c.arguments);
        // The joined arguments label each failed expectation, so the failing case can be named.
        const std::string where = c.arguments.join(u' ').toStdString();
        EXPECT_EQ(line.IsValid(), c.valid) << where;
        EXPECT_EQ(line.HasOpenSwitch(), c.openSwitch) << where;
        EXPECT_EQ(line.File(), c.file) << where;
        // The id is upper-cased before comparing because one case passes it in lower case; an
        // invalid line must carry a reason.
        if (c.valid)
            EXPECT_EQ(line.ItemId().toUpper(), kViewerId) << where;
        else
            EXPECT_FALSE(line.Problem().isEmpty()) << where;
    }
}

class ViewerSessionTest : public AmbrelTest {
protected:
    void SetUp() override {
        AmbrelTest::SetUp();
        // Skips rather than fails where no session bus runs, since every test of this fixture
        // needs one.
        if (!QDBusConnection::sessionBus().isConnected())
            GTEST_SKIP() << "no session bus";
        ASSERT_TRUE(navigator.registered);
    }

    FakeNavigatorBroker navigator;
    // The viewer side gets its own connection named "viewer"; its UniqueName addresses the window
    // commands below.
    CompanionBus bus{QDBusConnection::connectToBus(QDBusConnection::SessionBus, u"viewer"_s)};
    CViewerWindow window;
};

// The navigator starts a viewer with "/o" and no file: the viewer reports its window, is handed
// the file under the item it belongs to, reports again, obeys requests for that item and its own
// window only, and reports its close.
TEST_F(ViewerSessionTest, TakesTheHandedOverFileAndFollowsTheNavigatorsRequestsForIt) {
    CViewerSession session(&bus, &window, kViewerId);
    // While awaiting a file, the viewer reports at once with its own id and window handle 1.
    session.StartAwaitingFile();
    const Props firstReport{{u"itemid"_s, kViewerId}, {u"openwindowhandle"_s, u"1"_s}};
    EXPECT_EQ(navigator.Posted(1), std::pair(u"DocumentOpenNotification"_s, firstReport));

    const QString pdf = Home() + u"/handed over.pdf"_s;
    ASSERT_TRUE(WriteSamplePdf(pdf, 2));
    // The first request names another viewer and is ignored. The second names this viewer in lower
    // case, so ids match regardless of case, and the report that follows carries the linked item's
    // id.
    navigator.Notify({}, u"OpenDocumentInViewer"_s,
                     {{u"itemid"_s, kLinkedId}, {u"viewerid"_s, kLinkedId}, {u"path"_s, pdf}});
    navigator.Notify(
        {}, u"OpenDocumentInViewer"_s,
        {{u"itemid"_s, kLinkedId}, {u"viewerid"_s, kViewerId.toLower()}, {u"path"_s, pdf}});
    const Props secondReport{{u"itemid"_s, kLinkedId}, {u"openwindowhandle"_s, u"1"_s}};
    EXPECT_EQ(navigator.Posted(2), std::pair(u"DocumentOpenNotification"_s, secondReport));
    EXPECT_EQ(window.CurrentlyShowing(), CViewerWindow::Showing::Pdf);
    EXPECT_EQ(window.FilePath(), pdf);

    // Once a file is handed over, only updates for the linked item count, so the title sent under
    // the viewer's own id never reaches the window.
    navigator.Notify({}, u"UpdateDocumentProperties"_s,
                     {{u"itemid"_s, kViewerId}, {u"title"_s, u"Not mine"_s}});
    navigator.Notify({}, u"UpdateDocumentProperties"_s,
                     {{u"itemid"_s, kLinkedId}, {u"title"_s, u"Quarterly figures"_s}});
    EXPECT_TRUE(WaitForEvents([&] {
        return window.windowTitle().startsWith(u"Quarterly figures - "_s);
    })) << window.windowTitle().toStdString();

    // Handle 2 is not this window's, so that close is ignored; the show command that follows
    // leaves the window minimized, as the wait checks.
    navigator.Notify(bus.UniqueName(), u"WindowCommand"_s,
                     {{u"handle"_s, u"2"_s}, {u"command"_s, u"close"_s}});
    navigator.Notify(
        bus.UniqueName(), u"WindowCommand"_s,
        {{u"handle"_s, u"1"_s}, {u"command"_s, u"show"_s}, {u"showcommand"_s, u"6"_s}});
    EXPECT_TRUE(WaitForEvents([&] { return window.isMinimized(); }));
    navigator.Notify(bus.UniqueName(), u"WindowCommand"_s,
                     {{u"handle"_s, u"1"_s}, {u"command"_s, u"close"_s}});
    // Closing reports open=false for the linked item, and the count check shows that only three
    // posts were made in all.
    const Props closed{{u"itemid"_s, kLinkedId}, {u"open"_s, u"false"_s}};
    EXPECT_EQ(navigator.Posted(3), std::pair(u"UpdateMetadata"_s, closed));
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(navigator.posted.size(), 3);
    // Activations are recorded apart from posts and carry the viewer's own id, not the linked one.
    ASSERT_FALSE(navigator.activations.isEmpty());
    const Props activated{{u"itemid"_s, kViewerId}, {u"event"_s, u"WindowOnActivate"_s}};
    EXPECT_EQ(navigator.activations.first().second, activated);
}

// Closing the document in the navigator closes its viewer, which has nothing to report.
TEST_F(ViewerSessionTest, ClosesWhenTheNavigatorClosesItsDocument) {
    CViewerSession session(&bus, &window, kLinkedId);
    const QString pdf = Home() + u"/shown.pdf"_s;
    ASSERT_TRUE(WriteSamplePdf(pdf, 1));
    session.StartWithFile(pdf);
    ASSERT_EQ(navigator.Posted(1).first, u"DocumentOpenNotification"_s);

    // The id arrives lower-cased and the flag as "FALSE", so both are compared regardless of case;
    // the window hides and nothing further is posted.
    navigator.Notify({}, u"UpdateDocumentProperties"_s,
                     {{u"itemid"_s, kLinkedId.toLower()}, {u"open"_s, u"FALSE"_s}});
    EXPECT_TRUE(WaitForEvents([&] { return !window.isVisible(); }));
    EXPECT_EQ(navigator.posted.size(), 1);
}

// The empty viewer takes only the documents the navigator links, and asks again for another.
TEST_F(ViewerSessionTest, AsksAgainWhenTheChosenFileIsNoDocument) {
    CViewerSession session(&bus, &window, kViewerId);
    // Asking for a file opens a QFileDialog as a child of the window, which is found by type.
    session.StartAskingForFile();
    ASSERT_EQ(navigator.Posted(1).first, u"DocumentOpenNotification"_s);
    const QPointer<QFileDialog> first = window.findChild<QFileDialog*>();
    ASSERT_NE(first, nullptr);

    const QString text = Home() + u"/notes.txt"_s;
    // The contents are a valid PDF, so the refusal that follows rests on the .txt name; the
    // upper-case .PDF name later is accepted.
    ASSERT_TRUE(WriteSamplePdf(text, 1));
    // What the Open button does.
    Q_EMIT first->fileSelected(text);
    // The QPointer turns null if the first dialog is deleted, so the search below can still skip
    // it safely.
    static_cast<QDialog*>(first)->done(QDialog::Accepted);
    QFileDialog* again = nullptr;
    // Waits for a visible dialog other than the first one, which means the viewer is asking again.
    ASSERT_TRUE(WaitForEvents([&] {
        for (QFileDialog* dialog : window.findChildren<QFileDialog*>()) {
            if (dialog != first.data() && dialog->isVisible())
                again = dialog;
        }
        return again != nullptr;
    }));
    EXPECT_FALSE(window.MessageText().isEmpty()) << "the refusal is not said";
    const QString pdf = Home() + u"/report.PDF"_s;
    ASSERT_TRUE(WriteSamplePdf(pdf, 1));
    Q_EMIT again->fileSelected(pdf);
    // An accepted file is not shown in this window; instead the viewer asks the navigator for a
    // viewer for it, under its own id.
    const Props request{{u"filename"_s, pdf}, {u"itemid"_s, kViewerId}};
    EXPECT_EQ(navigator.Posted(2), std::pair(u"RequestViewerFromFile"_s, request));
}

} // namespace
