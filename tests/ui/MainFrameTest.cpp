#include "app/CCommandRouter.h"
#include "common/StringTable.h"
#include "libs/sheen/ThemedToolbar.h"
#include "libs/toolwell/CHarborUtils.h"
#include "navigator/WNavigatorTree.h"
#include "settings/NavigatorSettings.h"
#include "support/AmbrelTest.h"
#include "support/FakeHarborUtils.h"
#include "support/FakeSearchService.h"
#include "ui/CMsgCenterDlgBar.h"
#include "ui/CNavigatorCustomToolbar.h"
#include "ui/CNavigatorTrayIcon.h"
#include "ui/CSearchField.h"
#include "ui/WMainFrame.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QToolButton>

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
        frame.reset();
        ReleaseHarborUtilsInterface();
        AmbrelTest::TearDown();
    }

    WMainFrame* Show(int width = 280, int height = 650) {
        frame = std::make_unique<WMainFrame>();
        frame->resize(width, height);
        frame->show();
        NavigatorSettings::Instance()->SetFrame(frame.get());
        QApplication::processEvents();
        return frame.get();
    }

    // The button of a command in a toolbar, in frame coordinates.
    QRect Button(QToolBar* toolbar, int commandId) const {
        QWidget* button = toolbar->widgetForAction(frame->CommandRouter()->Action(commandId));
        if (button == nullptr) {
            for (auto* child : toolbar->findChildren<QToolButton*>()) {
                if (child->defaultAction() && child->defaultAction()->data() == commandId)
                    button = child;
            }
        }
        if (button == nullptr || !button->isVisible())
            return {};
        return QRect(button->mapTo(frame.get(), QPoint()), button->size());
    }

    // Clicks the button of a drop-down command as a user would; answers the menu that opened
    // and the command ids of its entries.
    std::pair<QMenu*, QList<int>> ClickDropDown(int commandId) {
        QToolButton* button = nullptr;
        for (auto* child : frame->MainToolbar()->findChildren<QToolButton*>()) {
            if (child->defaultAction() && child->defaultAction()->data() == commandId)
                button = child;
        }
        if (button == nullptr) {
            ADD_FAILURE() << "no button " << commandId;
            return {};
        }
        std::pair<QMenu*, QList<int>> shown{nullptr, {}};
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                shown.first = popup;
                for (QAction* action : popup->actions()) {
                    if (!action->isSeparator())
                        shown.second.append(action->data().toInt());
                }
                popup->close();
            }
        });
        closer.start(10);
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, button->height() / 2));
        EXPECT_TRUE(QTest::qWaitFor([&] { return shown.first != nullptr; }));
        return shown;
    }

    FakeHarborUtils utils;
    FakeSearchService search;
    std::unique_ptr<WMainFrame> frame;
};

TEST_F(MainFrameTest, BarsStackInOrderWithTheRightHandGroupsAtTheRightEdgeAtAnyWidth) {
    Show();
    EXPECT_FALSE(frame->SearchField()->isVisible()) << "a search field without a search";
    frame->SetSearchService(&search);
    const auto top = [this](const QWidget* widget) {
        return widget->mapTo(frame.get(), QPoint()).y();
    };
    // Neither the user nor the layout makes the client area smaller than its minimum.
    frame->resize(100, 100);
    QApplication::processEvents();
    EXPECT_EQ(frame->size(), QSize(268, 292));

    for (const int width : {268, 280, 900}) {
        SCOPED_TRACE(width);
        frame->resize(width, 650);
        QApplication::processEvents();
        const int mainY = frame->MainToolbar()->y();
        EXPECT_LT(mainY, frame->CustomToolbar()->y());
        EXPECT_LT(frame->CustomToolbar()->y(), top(frame->SearchField()));
        EXPECT_LT(top(frame->SearchField()), top(frame->Tree()));
        EXPECT_LT(top(frame->Tree()), frame->DocumentToolbar()->y());
        const QRect field(frame->SearchField()->mapTo(frame.get(), QPoint()),
                          frame->SearchField()->size());
        EXPECT_TRUE(frame->rect().contains(field)) << "the search field does not fit";
        EXPECT_EQ(frame->DocumentToolbar()->geometry().bottom(), frame->rect().bottom())
            << "something lies below the document toolbar";
        EXPECT_EQ(frame->MessageCentreBar(), nullptr);

        const std::pair<QToolBar*, QList<int>> bars[] = {
            {frame->MainToolbar(), {32769, 32774, 32771, 32775, 57670, 32783}},
            {frame->DocumentToolbar(), {32825, 32826, 32834, 32829, 32830, 32831}},
        };
        for (const auto& [toolbar, commands] : bars) {
            int right = -1;
            for (int command : commands) {
                const QRect button = Button(toolbar, command);
                // A button pushed into the overflow menu is hidden.
                ASSERT_FALSE(button.isEmpty()) << command << " is not shown";
                EXPECT_GT(button.left(), right) << command << " is out of order";
                right = button.right();
            }
            EXPECT_GE(right, width - 12) << "the last button is not at the right edge";
        }
    }
    // Every button is named for screen readers, also where it shows a picture alone.
    frame->resize(280, 650);
    QApplication::processEvents();
    for (auto* button : frame->findChildren<QToolButton*>()) {
        if (button->isVisible() && button->defaultAction()) {
            EXPECT_FALSE(button->accessibleName().isEmpty());
        }
    }
}

TEST_F(MainFrameTest, ButtonsAndMenuEntriesRunTheirCommandOnce) {
    Show();
    CCommandRouter* router = frame->CommandRouter();
    QList<int> runs;
    for (const int id : {32824, 32794})
        router->Register({id}, {[&runs, id] { runs.append(id); }, nullptr, nullptr});
    CNavigatorCustomToolbar* custom = frame->CustomToolbar();
    QTest::mouseClick(custom->widgetForAction(custom->ButtonAction(32824)), Qt::LeftButton);
    // The first entry of the "Show" drop-down, picked with the keyboard in its open menu.
    QTimer::singleShot(0, [] {
        QWidget* popup = QApplication::activePopupWidget();
        ASSERT_NE(popup, nullptr);
        QTest::keyClick(popup, Qt::Key_Down);
        QTest::keyClick(popup, Qt::Key_Return);
    });
    QTest::mousePress(custom->widgetForAction(custom->ButtonAction(32833)), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(runs, (QList<int>{32824, 32794}));
}

TEST_F(MainFrameTest, AScreenReadersPressIsAnsweredBeforeTheCommandRunsAndItsToggleRunsIt) {
    Show();
    CCommandRouter* router = frame->CommandRouter();
    QList<int> runs;
    for (const int id : {32775, 32824})
        router->Register({id}, {[&runs, id] { runs.append(id); }, nullptr, nullptr});
    CNavigatorCustomToolbar* custom = frame->CustomToolbar();
    const auto accessible = [](QWidget* button) {
        return QAccessible::queryAccessibleInterface(button)->actionInterface();
    };
    // Settings opens a dialog, which must not hold up the caller's press.
    for (QWidget* button : {frame->MainToolbar()->widgetForAction(router->Action(32775)),
                            custom->widgetForAction(custom->ButtonAction(32824))}) {
        accessible(button)->doAction(QAccessibleActionInterface::pressAction());
    }
    EXPECT_TRUE(runs.isEmpty()) << "a command ran inside the press";
    ASSERT_TRUE(QTest::qWaitFor([&] { return runs.size() == 2; }));
    EXPECT_EQ(runs, (QList<int>{32775, 32824}));

    QWidget* keepOnTop = frame->MainToolbar()->widgetForAction(router->Action(32783));
    accessible(keepOnTop)->doAction(QAccessibleActionInterface::toggleAction());
    ASSERT_TRUE(
        QTest::qWaitFor([] { return NavigatorSettings::Instance()->GetKeepOnTop(); }, 1000));
    EXPECT_TRUE(frame->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    frame->OnIdleWork();
    EXPECT_TRUE(qobject_cast<QToolButton*>(keepOnTop)->isChecked());
    // Keep on Top follows the setting whichever way it changes.
    NavigatorSettings::Instance()->SetKeepOnTop(false);
    frame->OnIdleWork();
    EXPECT_FALSE(qobject_cast<QToolButton*>(keepOnTop)->isChecked());
}

// Without the user guide the help button opens its menu instead of the guide.
TEST_F(MainFrameTest, TheHelpMenuOffersTheMessageCentreEntriesOnlyWithTheMessageCentre) {
    for (const bool available : {false, true}) {
        SCOPED_TRACE(available);
        utils.messageCentre = available;
        utils.messageCentreSize = QSize(100, 30);
        Show();
        const auto [menu, entries] = ClickDropDown(57670);
        EXPECT_EQ(menu, frame->DropDownMenu(57670));
        EXPECT_TRUE(entries.contains(32776));
        // No user guide lies beside the test program.
        EXPECT_FALSE(entries.contains(32862));
        for (const int id : {32851, 32924, 32800})
            EXPECT_EQ(entries.contains(id), available) << id;
    }
}

TEST_F(MainFrameTest, TheMessageCentreSitsCentredBelowTheDocumentToolbarAndFollowsItsSetting) {
    utils.messageCentre = true;
    utils.messageCentreSize = QSize(101, 30);
    Show(301, 500);
    CMsgCenterDlgBar* bar = frame->MessageCentreBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_GT(bar->y(), frame->DocumentToolbar()->y());
    EXPECT_EQ(bar->geometry().bottom(), frame->rect().bottom());
    EXPECT_EQ(bar->MessageCentreWindow()->geometry(), QRect(100, 0, 101, 30));

    NavigatorSettings::Instance()->SetShowMessageCentre(false);
    EXPECT_FALSE(bar->isVisible());
    NavigatorSettings::Instance()->SetShowMessageCentre(true);
    EXPECT_TRUE(bar->isVisible());
}

TEST_F(MainFrameTest, TheStartupBubbleWaitsForTheWindowToBeActivated) {
    Show();
    NavigatorSettings::Instance()->SetApplicationPosition({10, 20, 290, 670});
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));

    frame->StartBubbleTimer(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame->IsBubblePending(); }));
    EXPECT_TRUE(utils.bubbleRects.isEmpty()) << "shown while another window was active";

    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    EXPECT_EQ(utils.bubbleRects, (QList<QRect>{QRect(10, 20, 280, 650)}));
    EXPECT_FALSE(frame->IsBubblePending());

    // Once only.
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    EXPECT_EQ(utils.bubbleRects.size(), 1);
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
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));

    frame->TrayIcon()->ToggleWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get())) << "left behind the other window";
    EXPECT_TRUE(frame->isVisible());
    frame->TrayIcon()->ToggleWindow();
    EXPECT_FALSE(frame->isVisible());
    frame->TrayIcon()->ToggleWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(frame.get()));
}

} // namespace
