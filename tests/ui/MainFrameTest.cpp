/*
 * Tests the main frame in a shown window with fake harbor utilities. Presses that a screen reader
 * makes on toolbar buttons must return before their commands run. The tray icon's toggle must
 * raise a window left behind another before it hides one in front. SetUp installs the fake before
 * any frame exists, each test builds the frame through Show, and TearDown destroys the frame
 * before the interface is released.
 */
#include "app/CCommandRouter.h"
#include "libs/toolwell/CHarborUtils.h"
#include "settings/NavigatorSettings.h"
#include "support/AmbrelTest.h"
#include "support/FakeHarborUtils.h"
#include "ui/CNavigatorCustomToolbar.h"
#include "ui/CNavigatorTrayIcon.h"
#include "ui/WMainFrame.h"

#include <QAccessible>
#include <QApplication>
#include <QTest>

#include <memory>

namespace {

using namespace Qt::StringLiterals;

class MainFrameTest : public AmbrelTest {
protected:
    void SetUp() override {
        AmbrelTest::SetUp();
        SetHarborUtilsForTesting(&utils);
    }
    void TearDown() override {
        // The frame goes first, while the harbor utilities interface is still held.
        frame.reset();
        ReleaseHarborUtilsInterface();
        AmbrelTest::TearDown();
    }

    void Show() {
        frame = std::make_unique<WMainFrame>();
        frame->resize(280, 650);
        frame->show();
        // The settings are told about the frame only after it is shown.
        NavigatorSettings::Instance()->SetFrame(frame.get());
        // Lets the pending events from showing run before the test acts.
        QApplication::processEvents();
    }

    FakeHarborUtils utils;
    std::unique_ptr<WMainFrame> frame;
};

TEST_F(MainFrameTest, AScreenReadersPressIsAnsweredBeforeTheCommandRuns) {
    Show();
    CCommandRouter* router = frame->CommandRouter();
    QList<int> runs;
    // Each id gets a handler that records the id; the other two slots stay null.
    for (const int id : {32775, 32824})
        router->Register({id}, {[&runs, id] { runs.append(id); }, nullptr, nullptr});
    CNavigatorCustomToolbar* custom = frame->CustomToolbar();
    const auto accessible = [](QWidget* button) {
        return QAccessible::queryAccessibleInterface(button)->actionInterface();
    };
    // Settings opens a dialog, which must not hold up the caller's press.
    for (QWidget* button : {frame->MainToolbar()->widgetForAction(router->Action(32775)),
                            custom->widgetForAction(custom->ButtonAction(32824))}) {
        // Presses each button through its accessibility action interface, as a screen reader does.
        accessible(button)->doAction(QAccessibleActionInterface::pressAction());
    }
    // Both presses have returned, and neither command has run yet.
    EXPECT_TRUE(runs.isEmpty()) << "a command ran inside the press";
    // qWaitFor keeps the event loop spinning until both commands ran or its default timeout
    // passes.
    ASSERT_TRUE(QTest::qWaitFor([&] { return runs.size() == 2; }));
    // The commands run in the order they were pressed.
    EXPECT_EQ(runs, (QList<int>{32775, 32824}));
}

// A click on the tray icon hides the window only when it is in front; one behind another
// window comes to the front instead.
TEST_F(MainFrameTest, ATrayClickHidesTheWindowInFrontAndRaisesOneBehindAnother) {
    Show();
    frame->ShowTrayIcon(true);
    ASSERT_NE(frame->TrayIcon(), nullptr);
    QWidget other;
    other.show();
    other.activateWindow();
    // The frame is now behind the other window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));

    // The first toggle raises and activates the frame rather than hiding it.
    frame->TrayIcon()->ToggleWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get())) << "left behind the other window";
    EXPECT_TRUE(frame->isVisible());
    // The second toggle finds the frame in front and hides it.
    frame->TrayIcon()->ToggleWindow();
    EXPECT_FALSE(frame->isVisible());
}

} // namespace
