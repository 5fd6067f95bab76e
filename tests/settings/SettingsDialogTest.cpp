/*
 * Drives the navigator settings dialog as a user would. Run queues an action for the next
 * event-loop pass and opens the modal dialog on a page. Once the dialog runs, the action finds it
 * as the active modal widget, works its controls and clicks a standard button. Controls are found
 * by the name a screen reader announces, so a changed label breaks the lookup. The checks then
 * read back the shared settings record, the user registry file, the autostart entry and the other
 * holders of outside options.
 */
#include "support/AmbrelTest.h"
#include "support/FileWatch.h"
#include "support/RecordingMessageBox.h"

#include "app/SystemIntegration.h"
#include "common/ReleasePtr.h"
#include "libs/lustre/CVisualStyleManager.h"
#include "libs/toolwell/IQmBridge.h"
#include "libs/toolwell/WordProcessor.h"
#include "navigator/WNavDS.h"
#include "platform/Registry.h"
#include "settings/CNavigatorSettingsDlg.h"
#include "settings/NavigatorSettings.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

using namespace Qt::StringLiterals;

QString AccessibleName(QWidget* widget) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    // A widget without an accessible interface gives an empty name, which matches no control name
    // used here.
    return accessible != nullptr ? accessible->text(QAccessible::Name) : QString();
}

class SettingsDialogTest : public AmbrelTest {
protected:
    void SetUp() override {
        AmbrelTest::SetUp();
        CreateVisualStyleManager()->Register(QString::fromUtf16(Lustre::kVisualStylesKey));
    }

    // Opens the dialog on the page, acts on it once it runs and then presses its button.
    // Answers the dialog's result.
    static int Run(int firstPage, std::function<void(QDialog*)> act,
                   QDialogButtonBox::StandardButton press) {
        // The timer fires only once OpenSettingsDialog has entered the dialog's own event loop.
        // That is why the dialog is found through activeModalWidget rather than held as a pointer.
        QTimer::singleShot(0, [act = std::move(act), press] {
            auto* dialog = qobject_cast<CNavigatorSettingsDlg*>(QApplication::activeModalWidget());
            if (dialog == nullptr) {
                ADD_FAILURE() << "no settings dialog";
                return;
            }
            act(dialog);
            // Pressing the button ends the modal loop, so OpenSettingsDialog returns the result
            // for that button.
            QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(press),
                              Qt::LeftButton);
        });
        return OpenSettingsDialog(nullptr, firstPage);
    }

    // The control that a screen reader announces under that name: its label's, or its own.
    template <class Widget> static Widget* Control(QWidget* dialog, const QString& name) {
        // Labels are tried first, because a label's text names its buddy. The cast check keeps a
        // label whose buddy has another type from matching.
        for (QLabel* label : dialog->findChildren<QLabel*>()) {
            if (label->text() == name && qobject_cast<Widget*>(label->buddy()))
                return qobject_cast<Widget*>(label->buddy());
        }
        for (Widget* widget : dialog->findChildren<Widget*>()) {
            if (AccessibleName(widget) == name)
                return widget;
        }
        // Records a non-fatal failure, and the caller gets null.
        ADD_FAILURE() << "no control " << name.toStdString();
        return nullptr;
    }

    // Clicks a check box or radio button on its indicator: the button may be wider than what
    // reacts to a click.
    static void Tick(QAbstractButton* button) {
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
    }

    static void ClickRow(QListWidget* list, int row) {
        // Clicks the centre of the row's rectangle in viewport coordinates, the way a mouse
        // selects the row.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(row)).center());
    }

    // The Cancel check expects these bytes to be empty when no outside option was written.
    static QByteArray RegistryBytes() { return ReadFile(Platform::Registry::UserFile()); }

    static NavigatorSettingsRecord* Record() { return NavigatorSettings::Instance()->GetRecord(); }
};

// The nested timer runs inside whichever dialog loop is innermost and rejects every visible
// settings dialog. Finding exactly one shows that the second request opened no new dialog, and the
// second request itself returns Rejected.
TEST_F(SettingsDialogTest, ASecondRequestBringsTheOpenDialogForward) {
    int open = 0;
    int second = -1;
    // Runs once the first dialog's loop has started, and makes the second request from inside it.
    QTimer::singleShot(0, [&] {
        // Runs in whichever dialog is innermost, and closes them all.
        QTimer::singleShot(0, [&] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (auto* dialog = qobject_cast<CNavigatorSettingsDlg*>(widget);
                    dialog != nullptr && dialog->isVisible()) {
                    ++open;
                    dialog->reject();
                }
            }
        });
        second = OpenSettingsDialog(nullptr, CNavigatorSettingsDlg::BloggingPage);
    });
    OpenSettingsDialog(nullptr, CNavigatorSettingsDlg::GeneralPage);
    EXPECT_EQ(open, 1);
    EXPECT_EQ(second, QDialog::Rejected);
}

// Values missing from the dialog's lists, such as size 14 or an unknown font family, must survive
// an OK with no edits, while edited values are written back.
TEST_F(SettingsDialogTest, OkWritesTheCopiesBackAndKeepsValuesTheListsLack) {
    // Neither this size nor (on a machine without it) this font is one of the choices.
    Record()->defaultFontSize = 14;
    Record()->defaultFont.SetValue(u"No Such Font Family"_s);
    Record()->maxLinkedDocuments = 40;
    ASSERT_FALSE(NavigatorSettings::Instance()->IsDirty());

    // Unchanged, OK still marks the settings dirty and refreshes the tree.
    EXPECT_EQ(Run(
                  CNavigatorSettingsDlg::NotesPage, [](QDialog*) {}, QDialogButtonBox::Ok),
              QDialog::Accepted);
    EXPECT_TRUE(NavigatorSettings::Instance()->IsDirty());
    EXPECT_TRUE(WNavDS::Instance()->IsChanged());
    EXPECT_EQ(Record()->defaultFontSize, 14);
    EXPECT_EQ(Record()->defaultFont.Value(), u"No Such Font Family"_s);
    EXPECT_EQ(Record()->maxLinkedDocuments, 40);

    // Chosen values come back as the user left them.
    Run(
        CNavigatorSettingsDlg::NotesPage,
        [](QDialog* dialog) {
            auto* size = Control<QComboBox>(dialog, u"Default font size for Notes"_s);
            size->setFocus();
            // Home picks the first entry of the size list, which the later check expects to be 10.
            QTest::keyClick(size, Qt::Key_Home);
            auto* image = Control<QLineEdit>(dialog, u"Background image:"_s);
            QTest::keyClicks(image, u"/pictures/paper.png"_s);
            auto* limit = Control<QAbstractSpinBox>(dialog, u"Maximum number of items in "
                                                            "Linked Documents folder:"_s);
            // Selecting everything first makes the typed 250 replace 40 rather than be added to
            // it.
            limit->selectAll();
            QTest::keyClicks(limit, u"250"_s);
        },
        QDialogButtonBox::Ok);
    EXPECT_EQ(Record()->defaultFontSize, 10);
    EXPECT_EQ(Record()->defaultBackgroundImage.Value(), u"/pictures/paper.png"_s);
    EXPECT_EQ(Record()->maxLinkedDocuments, 250);
}

// The autostart file follows the launch option only when the option changes in the dialog. An OK
// with no change neither rewrites the entry nor restores it after the user deleted it.
TEST_F(SettingsDialogTest, AutostartEntryFollowsOnlyAChangedLaunchOption) {
    const auto toggleLaunch = [](QDialog* dialog) {
        Tick(Control<QAbstractButton>(dialog, u"Launch Quillmark Ambrel on start-up"_s));
    };
    Run(CNavigatorSettingsDlg::GeneralPage, toggleLaunch, QDialogButtonBox::Ok);
    ASSERT_TRUE(QFile::exists(AutostartFile()));
    EXPECT_TRUE(Record()->launchAppOnStart.Value());

    // Unchanged, the entry is not written again, nor put back once the user removed it.
    const FileWatch watch(AutostartFile());
    Run(
        CNavigatorSettingsDlg::GeneralPage, [](QDialog*) {}, QDialogButtonBox::Ok);
    EXPECT_TRUE(watch.Untouched());
    QFile::remove(AutostartFile());
    Run(
        CNavigatorSettingsDlg::GeneralPage, [](QDialog*) {}, QDialogButtonBox::Ok);
    EXPECT_FALSE(QFile::exists(AutostartFile()));

    // After AddToRun, the toggle below turns the option off, and the entry must then be gone.
    AddToRun();
    Run(CNavigatorSettingsDlg::GeneralPage, toggleLaunch, QDialogButtonBox::Ok);
    EXPECT_FALSE(QFile::exists(AutostartFile()));

    // An entry that cannot be written is said, and the option stays off.
    RecordingMessageBox boxes;
    Platform::SetMessageBox(&boxes);
    const QString folder = QFileInfo(AutostartFile()).absolutePath();
    QDir(folder).removeRecursively();
    // WriteFile takes paths relative to the home, hence the prefix and slash cut from the folder
    // path. A plain file now stands where the autostart folder goes, so writing the entry fails.
    WriteFile(folder.mid(Home().size() + 1), "a file where the folder goes");
    Run(CNavigatorSettingsDlg::GeneralPage, toggleLaunch, QDialogButtonBox::Ok);
    EXPECT_FALSE(Record()->launchAppOnStart.Value());
    // Pending events are run before counting, so a box posted to the event queue is counted too.
    QCoreApplication::processEvents();
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_TRUE(boxes.shown[0].text.contains(AutostartFile())) << boxes.shown[0].text.toStdString();
}

// Options stored outside the settings file (the start panel launch flag, the send-to choice, the
// word processor command) change only on OK. Cancel leaves the registry, the settings and the
// autostart entry untouched.
TEST_F(SettingsDialogTest, OkHandsTheOutsideOptionsToTheirOwnersAndCancelNothing) {
    ASSERT_TRUE(IsStartPanelLaunchOnStart());
    // Changes every option that lives outside the settings file.
    const auto changeAll = [](QDialog* dialog) {
        Tick(Control<QAbstractButton>(dialog, u"Launch Start Panel when Quillmark Ambrel "
                                              "Launches"_s));
        auto* list = dialog->findChild<QListWidget*>();
        // Picks the last row of the list. After OK, the bridge's send-to choice is expected to
        // read 2.
        ClickRow(list, list->count() - 1);
        Tick(Control<QAbstractButton>(dialog, u"Let me choose each time"_s));
        QTest::keyClicks(Control<QLineEdit>(dialog, u"Word processor command:"_s), u"abiword"_s);
    };

    EXPECT_EQ(Run(CNavigatorSettingsDlg::GeneralPage, changeAll, QDialogButtonBox::Cancel),
              QDialog::Rejected);
    EXPECT_EQ(RegistryBytes(), QByteArray());
    EXPECT_FALSE(NavigatorSettings::Instance()->IsDirty());
    EXPECT_FALSE(QFile::exists(AutostartFile()));

    Run(CNavigatorSettingsDlg::GeneralPage, changeAll, QDialogButtonBox::Ok);
    EXPECT_FALSE(IsStartPanelLaunchOnStart());
    const ReleasePtr<IQmBridge> bridge{GetQmBridge()};
    EXPECT_EQ(bridge->GetSendToChoice(), 2);
    EXPECT_EQ(Platform::Registry::UserValue(WordProcessor::KeyPath, WordProcessor::CommandValue),
              u"abiword"_s);
}

} // namespace
