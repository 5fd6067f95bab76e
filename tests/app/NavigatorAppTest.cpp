/*
 * Tests the navigator application from start to end. The cases cover start-up when the utility
 * engine is not ready, where the window is placed and how that place is stored, and leaving a
 * broken catalog untouched. They also cover writing the catalog only after a change, overlapping
 * saves, a full disk and cleaning deleted items at shut-down. Closing the window is checked with
 * open items and under a nested message box. The fixture reads files from the application data
 * folder and decodes the settings as UTF-16LE. PassUntil stands in for the event loop by running
 * idle passes until a condition holds.
 */
#include "app/CNavigatorApp.h"
#include "app/WindowPlacement.h"
#include "catalog/IDataStoreService.h"
#include "dataexchange/WProperties.h"
#include "libs/toolwell/CHarborUtils.h"
#include "navigator/WNavDS.h"
#include "navigator/WNavigatorTree.h"
#include "settings/NavigatorSettings.h"
#include "support/AmbrelTest.h"
#include "support/FakeHarborUtils.h"
#include "support/FileSizeLimit.h"
#include "support/FileWatch.h"
#include "support/RecordingMessageBox.h"
#include "support/RecordingProcessLauncher.h"
#include "ui/WMainFrame.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTest>
#include <QTimer>

#include <functional>
#include <tuple>

namespace {

using namespace Qt::StringLiterals;

class NavigatorAppTest : public AmbrelTest {
protected:
    // A file in the application data folder.
    QByteArray Read(const QString& name) const { return ReadFile(AppDataFolder() + u'/' + name); }
    // The settings file is stored as UTF-16LE, so it is decoded before any text comparison.
    QString ReadSettings() const {
        return QStringDecoder(QStringConverter::Utf16LE).decode(Read(u"NavSettings.dat"_s));
    }

    // Runs idle passes as the event loop would, until `done` holds or the time is up.
    static bool PassUntil(CNavigatorApp& app, const std::function<bool()>& done,
                          int withinMs = 5000) {
        // qWaitFor processes events between tries. Each try first runs an idle pass, where saves
        // are started, and then tests the condition. The result is false once withinMs has passed
        // without the condition holding.
        return QTest::qWaitFor(
            [&] {
                app.OnIdle(0);
                return done();
            },
            withinMs);
    }
    // Waits for the catalog write that an idle pass began; writes what is still unsaved.
    static void FinishCatalogWrite() { GetDataStoreService()->Save(); }

    // One complete start: initialise, one idle pass, then drop the window before exiting. The exit
    // code must be 0.
    static void StartAndEnd() {
        CNavigatorApp app({u"ambrel-navigator"_s});
        ASSERT_TRUE(app.InitInstance());
        app.OnIdle(0);
        delete app.MainWindow();
        EXPECT_EQ(app.ExitInstance(), 0);
    }
};

TEST_F(NavigatorAppTest, StartUpStopsCleanlyWhenTheUtilityEngineIsNotReady) {
    // Covers an engine that is not ready and one that is ready but disabled. Both must stop
    // start-up the same way.
    for (const bool ready : {false, true}) {
        FakeHarborUtils utils;
        utils.ready = ready;
        utils.enabled = false; // also covers IsEnabled when ready
        SetHarborUtilsForTesting(&utils);

        CNavigatorApp app({u"ambrel-navigator"_s});
        // Run still returns 0 when start-up stops early.
        EXPECT_EQ(app.Run(), 0);
        EXPECT_EQ(app.MainWindow(), nullptr) << "no window may be left behind";
        EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty());
        // The engine is never told of a shut-down, because start-up never reached it.
        EXPECT_TRUE(utils.shuttingDownCalls.isEmpty());
        EXPECT_NE(GetHarborUtilsInterface(), &utils) << "the utility engine was not released";
        // The interface that replaced the fake is released, so the next round starts with none.
        ReleaseHarborUtilsInterface();
    }
}

TEST_F(NavigatorAppTest, TheWindowStartsAtItsStoredPlaceOrTheDefaultOneAndKeepsIt) {
    // The rectangle is the window's outer one, decorations included.
    const std::tuple<const char16_t*, QRect, const char16_t*> cases[] = {
        {nullptr, {0, 0, 280, 650}, u"applicationposition|0,0,280,650|"},
        // Half off the test's 800 by 800 screen: moved back, and stored as it was.
        {u"applicationposition|750,100,280,650|",
         {520, 100, 280, 650},
         u"applicationposition|750,100,280,650|"},
    };
    for (const auto& [stored, expected, written] : cases) {
        // The first case writes no settings, so the default rectangle is used and then stored.
        if (stored)
            WriteFile(u"data/Brindle/Quillmark Ambrel/NavSettings.dat"_s,
                      QStringEncoder(QStringConverter::Utf16LE).encode(QString::fromUtf16(stored)));
        CNavigatorApp app({u"ambrel-navigator"_s});
        ASSERT_TRUE(app.InitInstance());
        QWidget* window = app.MainWindow();
        EXPECT_EQ(window->frameGeometry(), expected);
        // Guards the comparison above: if outer and inner rectangles were equal, the test could
        // not tell which one is placed and stored.
        EXPECT_NE(window->geometry(), expected) << "the window has no decorations to include";
        delete window;
        app.ExitInstance();
        // In the second case the stored rectangle stays at x 750, not the 520 the window was moved
        // to.
        EXPECT_TRUE(ReadSettings().startsWith(QString::fromUtf16(written)));
        // Singletons are cleared so that the next case starts as a fresh process would.
        ResetSingletons();
    }
}

TEST(WindowPlacementTest, AWindowKeepsItsSizeAndItsPlaceWhileItsTitleBarCanBeReached) {
    const QRect wide(0, 0, 1920, 1080);
    const QRect right(1920, 0, 1280, 720);
    // With the 1920 by 1080 screen, x 1820 leaves exactly 100 pixels of title bar on screen and is
    // kept. At x 1821 only 99 pixels remain, so the window moves to 1640, that is 1920 minus 280.
    // A window at y 1049 moves to 430, that is 1080 minus 650. On the right-hand screen, which
    // ends at y 720, a window at y 800 moves to 420, that is 720 minus 300.
    const struct {
        QRect window;
        QList<QRect> screens;
        QRect placed;
    } cases[] = {
        // 100 pixels of the title bar are enough.
        {{1820, 200, 280, 650}, {wide}, {1820, 200, 280, 650}},
        {{1821, 200, 280, 650}, {wide}, {1640, 200, 280, 650}},
        // The title bar above the screen, or below it.
        {{100, -1, 280, 650}, {wide}, {100, 0, 280, 650}},
        {{100, 1049, 280, 650}, {wide}, {100, 430, 280, 650}},
        // A second screen, back but smaller than it was.
        {{2000, 800, 400, 300}, {wide, right}, {2000, 420, 400, 300}},
        // Larger than the screen: its top left corner on the screen's.
        {{3000, 3000, 2000, 1200}, {wide}, {0, 0, 2000, 1200}},
        // A screen's panel is not part of it; without screens nothing moves.
        {{100, 10, 280, 650}, {{0, 30, 1920, 1050}}, {100, 30, 280, 650}},
        {{5000, 5000, 280, 650}, {}, {5000, 5000, 280, 650}},
    };
    for (const auto& [window, screens, placed] : cases) {
        EXPECT_EQ(WindowPlacement::Reachable(window, screens), placed)
            << window.x() << "," << window.y();
    }
}

TEST_F(NavigatorAppTest, ABrokenCatalogIsLeftAloneByAStartAndItsEnd) {
    // A catalog cut off in the middle of an element, which cannot be read as a whole document.
    const QByteArray broken = "<?xml version=\"1.0\"?><archive><items><item uuid=\"root\"";
    WriteFile(u"data/Brindle/Quillmark Ambrel/Catalog/catalog.xml"_s, broken);
    StartAndEnd();
    // Compared byte for byte: neither the start nor the end may rewrite a catalog it could not
    // read.
    EXPECT_EQ(Read(u"Catalog/catalog.xml"_s), broken);
}

TEST_F(NavigatorAppTest, TheStartedWindowShowsTheNotebookAndWritesTheCatalogOnlyAfterItChanged) {
    const QString folder = u"0F8FAD5B-D9CB-469F-A165-70867728950E"_s;
    const QString note = u"7C9E6679-7425-40DE-944B-E07FC1F90AE7"_s;
    // A folder holding one note titled "Old", stored as UTF-8. FileWatch then records the file's
    // state before the application touches it.
    const QString catalog = WriteFile(
        u"data/Brindle/Quillmark Ambrel/Catalog/catalog.xml"_s,
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><archive><organization>"
                       "<root><child uuidref=\"%1\"><child uuidref=\"%2\"/></child></root>"
                       "</organization><items><folder uuid=\"%1\"><properties><type>folder"
                       "</type><expanded>true</expanded></properties></folder><note uuid=\"%2\">"
                       "<properties><type>note</type><open>false</open><title>Old</title>"
                       "</properties></note></items></archive>")
            .arg(folder, note)
            .toUtf8());
    const FileWatch start(catalog);
    CNavigatorApp app({u"ambrel-navigator"_s});
    ASSERT_TRUE(app.InitInstance());
    app.OnIdle(0);
    // Waits for any write the idle pass began, so Untouched is not checked while a write is still
    // running.
    FinishCatalogWrite();
    EXPECT_TRUE(start.Untouched()) << "a start that changed nothing wrote the catalog";
    WNavigatorTree* tree = app.MainWindow()->Tree();
    QApplication::processEvents();
    EXPECT_TRUE(tree->isVisible()) << "the tree's place shows something else";
    ASSERT_NE(tree->ItemOf(note), nullptr);
    EXPECT_EQ(tree->ItemOf(note)->text(0), u"Old"_s);

    const FileWatch select(catalog);
    WNavDS::Instance()->SelectById(note);
    app.OnIdle(0);
    FinishCatalogWrite();
    EXPECT_TRUE(select.Untouched()) << "a selection is not a change";

    const auto rename = [&](const QString& to) {
        ReleasePtr<DataExchange::IProperties> title(DataExchange::CreateProperties());
        title->SetProperty(u"title"_s, to);
        WNavDS::Instance()->UpdateItem(note, title.get(), false);
    };
    const auto written = [&](const QString& title) {
        // The application's own writes are UTF-16LE, so the catalog is decoded that way before the
        // title is searched for.
        return QString(
                   QStringDecoder(QStringConverter::Utf16LE).decode(Read(u"Catalog/catalog.xml"_s)))
            .contains(u"<title>"_s + title + u"</title>"_s);
    };
    // A change made while a write is under way goes with the next write, which starts as
    // soon as this one ended: the file lags the model by less than two seconds.
    rename(u"Renamed"_s);
    // The second rename must land while this save is still running.
    ASSERT_TRUE(PassUntil(app, [] { return GetDataStoreService()->IsSaving(); }));
    rename(u"Renamed during the write"_s);
    // The 1500 ms limit makes sure the second write followed the first at once instead of waiting
    // for a later scheduled pass.
    EXPECT_TRUE(PassUntil(
        app, [&] { return written(u"Renamed during the write"_s); }, 1500))
        << "the change made during the write waited";

    // The settings name the selected item, so they wait for the catalog write under way.
    const QByteArray settings = Read(u"NavSettings.dat"_s);
    rename(u"Renamed once more"_s);
    // Moving the window changes the settings, so both files now have changes waiting.
    app.MainWindow()->move(app.MainWindow()->x() + 10, 40);
    app.OnIdle(0);
    ASSERT_TRUE(GetDataStoreService()->IsSaving());
    // While the catalog is still being written, the settings file keeps its old bytes.
    EXPECT_EQ(Read(u"NavSettings.dat"_s), settings) << "the settings went first";
    EXPECT_TRUE(PassUntil(app, [&] { return Read(u"NavSettings.dat"_s) != settings; }));
    delete app.MainWindow();
    app.ExitInstance();
}

TEST_F(NavigatorAppTest, AFullDiskIsToldOncePerFileAndTheSavesAreTriedAgainUntilTheyWork) {
    CNavigatorApp app({u"ambrel-navigator"_s});
    ASSERT_TRUE(app.InitInstance());
    // The recorder is installed after InitInstance, so only the messages from the failing saves
    // are counted.
    RecordingMessageBox box;
    Platform::SetMessageBox(&box);
    app.OnIdle(0);
    FinishCatalogWrite();
    const QByteArray catalog = Read(u"Catalog/catalog.xml"_s);
    const QByteArray settings = Read(u"NavSettings.dat"_s);
    ASSERT_FALSE(catalog.isEmpty());
    ASSERT_FALSE(settings.isEmpty());
    WNavDS* navigator = WNavDS::Instance();

    // Both files change at every pass, and every save fails.
    const auto changeAndPass = [&](int round) {
        navigator->NewFolder(nullptr);
        app.MainWindow()->move(10 + round, 20);
        app.OnIdle(0);
        QCoreApplication::processEvents(); // the posted messages
    };
    {
        // The process may not write a file larger than half the current settings, so every save of
        // either file fails.
        const FileSizeLimit full(static_cast<rlim_t>(settings.size() / 2));
        for (int round = 0; round < 5; ++round)
            changeAndPass(round);
        // Five rounds of failures for two files must give exactly two messages, one for each file.
        EXPECT_TRUE(PassUntil(app, [&] { return box.shown.size() == 2; }));
        FinishCatalogWrite();
    }
    // How each file is told of is pinned at length by the reliability suite; here, that the
    // failed saves leave the files whole and nothing beside them, and are tried again.
    EXPECT_EQ(Read(u"Catalog/catalog.xml"_s), catalog);
    EXPECT_EQ(Read(u"NavSettings.dat"_s), settings);
    // The failed saves leave no partial or temporary file next to the settings.
    EXPECT_EQ(QDir(AppDataFolder()).entryList(QDir::Files), QStringList{u"NavSettings.dat"_s});
    ASSERT_EQ(box.shown.size(), 2) << "one message for each file";
    // The change stays marked as unsaved, which is what lets a later pass try the save again.
    EXPECT_TRUE(NavigatorSettings::Instance()->IsDirty()) << "the settings change was dropped";

    // With room again, a later pass writes both without a new change.
    EXPECT_TRUE(PassUntil(app, [&] { return Read(u"Catalog/catalog.xml"_s) != catalog; }))
        << "the catalog was not tried again";
    FinishCatalogWrite();
    EXPECT_TRUE(PassUntil(app, [&] {
        // The last round was 4, so the window stood at 10 plus 4 by 20. That is the position the
        // retried settings must begin with.
        return ReadSettings().startsWith(u"applicationposition|14,20,"_s);
    })) << "the settings were not tried again";

    // A save that worked lets the next failure be told again.
    {
        const FileSizeLimit full(static_cast<rlim_t>(settings.size() / 2));
        changeAndPass(9);
        changeAndPass(10);
        // Two more messages, because each file had been saved once between the two periods of
        // failure.
        EXPECT_TRUE(PassUntil(app, [&] { return box.shown.size() == 4; }));
        FinishCatalogWrite();
    }
    EXPECT_EQ(box.shown.size(), 4);
    delete app.MainWindow();
    app.ExitInstance();
}

TEST_F(NavigatorAppTest, ClosingTheWindowLeavesNothingRecordedOpen) {
    RecordingProcessLauncher launcher;
    Platform::SetProcessLauncher(&launcher);
    FakeHarborUtils utils;
    SetHarborUtilsForTesting(&utils);
    CNavigatorApp app({u"ambrel-navigator"_s});
    ASSERT_TRUE(app.InitInstance());
    QString text;
    UnicodeStringPtr sink(&text);
    // NewNote writes the new note's id into the sink, which is bound to text.
    WNavDS::Instance()->NewNote(nullptr, &sink);
    const QString noteId = text;
    ASSERT_TRUE(WNavDS::Instance()->FindItem(noteId)->IsOpen());
    ASSERT_EQ(launcher.starts.size(), 1) << "the note tool was not started";

    const QPointer<WMainFrame> window = app.MainWindow();
    window->close();
    // The QPointer becomes null once the closed window has been deleted, which marks the end of
    // closing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.isNull(); }, 5000));
    EXPECT_FALSE(WNavDS::Instance()->FindItem(noteId)->IsOpen());
    ReleasePtr<DataExchange::IProperties> properties(DataExchange::CreateProperties());
    ASSERT_EQ(GetDataStoreService()->GetProperties(noteId, properties.get()), S_OK);
    properties->GetProperty(u"open"_s, &sink);
    EXPECT_EQ(text, u"false"_s) << "the catalog still has the note open";
    // Two shut-down calls must reach the engine, with false first and then true.
    EXPECT_EQ(utils.shuttingDownCalls, (QList<bool>{false, true}));
    app.ExitInstance();
}

TEST_F(NavigatorAppTest, ShutDownEmptiesDeletedItemsOnlyWhenAsked) {
    for (const bool clean : {false, true}) {
        CNavigatorApp app({u"ambrel-navigator"_s});
        ASSERT_TRUE(app.InitInstance());
        app.OnIdle(0);
        NavigatorSettings::Instance()->SetCleanDeletedOnClose(clean);
        WNavDS* navigator = WNavDS::Instance();
        QString folderId;
        UnicodeStringPtr sink(&folderId);
        navigator->NewFolder(&sink);
        // The new folder is selected after it is created, so deleting the selection moves it to
        // the deleted items.
        navigator->DeleteSelected();
        ASSERT_TRUE(navigator->IsInDeletedItems(navigator->FindItem(folderId)));

        delete app.MainWindow();
        app.ExitInstance();
        const QString catalog =
            QStringDecoder(QStringConverter::Utf16LE).decode(Read(u"Catalog/catalog.xml"_s));
        // The folder's id is left in the catalog only when cleaning on close is off.
        EXPECT_EQ(catalog.contains(folderId), !clean) << catalog.toStdString();
        // The settings written at the end still hold the choice.
        EXPECT_TRUE(ReadSettings().contains(clean ? u"|cleandeletedonclose|true|"_s
                                                  : u"|cleandeletedonclose|false|"_s));
        ResetSingletons();
    }
}

TEST_F(NavigatorAppTest, ClosingTheWindowUnderAnOpenMessageBoxEndsCleanly) {
    // Two bytes are refused with a message box over the window, in a nested event loop.
    const QString source = WriteFile(u"in/ab.txt"_s, "ab");
    CNavigatorApp app({u"ambrel-navigator"_s, u"/NewNoteFromFile"_s, source});
    QPointer<QWidget> box;
    bool boxWasOpen = false;
    QTimer closer;
    // Polls every 10 ms for a modal widget while the main window still exists. When it finds one,
    // it closes the window from inside the box's nested event loop.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (QWidget* modal = QApplication::activeModalWidget(); modal && app.MainWindow()) {
            box = modal;
            boxWasOpen = true;
            closer.stop();
            app.MainWindow()->close();
        }
    });
    closer.start(10);

    EXPECT_EQ(app.Run(), 0);
    EXPECT_TRUE(boxWasOpen);
    // The box must be destroyed together with the window it was shown over.
    EXPECT_TRUE(box.isNull()) << "the message box outlived the window";
    EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty());
    // The data store service being gone shows that the shut-down ran in full.
    EXPECT_EQ(GetDataStoreService(), nullptr) << "the shut-down did not run";
    EXPECT_TRUE(QFile::exists(source));
    // The refused import leaves no item folder behind in the catalog folder.
    EXPECT_TRUE(QDir(AppDataFolder() + u"/Catalog"_s)
                    .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
                    .isEmpty());
}

} // namespace
