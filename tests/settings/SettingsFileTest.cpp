/*
 * Tests how the navigator settings read and write their file: UTF-16LE text of key|value| pairs,
 * keys in code-unit order, with a backslash escaping a bar or another backslash. WriteSettings
 * puts bytes at the settings path, Load reads them into the singleton, and Save writes every value
 * back so that FileBytes can be compared with an expected text. The tests also cover the window
 * position brought back onto the virtual screen, damaged input, leftovers of a killed save, failed
 * saves and the dirty flag.
 */
#include "settings/NavigatorSettings.h"
#include "support/AmbrelTest.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>

namespace {

// The text of a file the program writes with every option at its default, keys in code-unit
// order.
const char16_t* const kDefaultText =
    u"applicationposition|0,0,0,0|cleandeletedonclose|false|"
    u"defaultbackgroundcolor|255,255,255|defaultbackgroundimage||defaultfont|Times New Roman|"
    u"defaultfontsize|12|keepontop|false|lastselecteditemid||launchapponstart|false|"
    u"maxlinkeddocuments|100|showalltypes|true|showdoc|false|showframe|true|"
    u"showmessagecentre|true|shownotes|false|showopeneditemsonly|false|showpdf|false|"
    u"showqmd|false|showtrayicon|true|";

QByteArray Utf16Le(const char16_t* text) {
    // The encoder adds no byte-order mark. The damaged-content test prepends one by hand.
    return QStringEncoder(QStringConverter::Utf16LE).encode(QString::fromUtf16(text));
}

class SettingsFileTest : public AmbrelTest {
protected:
    // Must name the same file that WriteSettings writes, which is data/Brindle/Quillmark
    // Ambrel/NavSettings.dat under the home.
    QString FilePath() const { return AppDataFolder() + QStringLiteral("/NavSettings.dat"); }

    void WriteSettings(const QByteArray& bytes) const {
        WriteFile(QStringLiteral("data/Brindle/Quillmark Ambrel/NavSettings.dat"), bytes);
    }

    QByteArray FileBytes() const {
        QFile file(FilePath());
        // When the file is missing, the expectation fails and readAll gives empty bytes, so any
        // comparison that follows fails too.
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << "no settings file";
        return file.readAll();
    }

    static NavigatorSettings* Settings() { return NavigatorSettings::Instance(); }

    // Every value is at its default when saving writes the default file.
    void ExpectDefaults() {
        EXPECT_FALSE(Settings()->IsDirty());
        // ExpectDefaults relies on Save writing even when the settings are not dirty, so the file
        // shows every current value.
        ASSERT_TRUE(Settings()->Save());
        EXPECT_EQ(FileBytes(), Utf16Le(kDefaultText));
    }

    // Loads a file holding only "applicationposition" with the given value.
    WindowRect PositionAfterLoading(const char16_t* value) {
        // The given value goes between the key and the closing bar. An empty value gives the pair
        // with nothing between the bars.
        WriteSettings(Utf16Le(u"applicationposition|") + Utf16Le(value) + Utf16Le(u"|"));
        EXPECT_TRUE(Settings()->Load());
        return Settings()->GetApplicationPosition();
    }
};

} // namespace

// Round trip: every key is set away from its default, and two values hold escaped bars and
// backslashes. Loading and saving must give back identical bytes.
TEST_F(SettingsFileTest, LoadThenSaveKeepsEveryValueAndByte) {
    const char16_t* const text =
        u"applicationposition|-20,30,400,700|cleandeletedonclose|true|"
        u"defaultbackgroundcolor|0,128,255|defaultbackgroundimage|/pics/a\\|b\\\\c.png|"
        u"defaultfont|Noto \\\\ Sans|defaultfontsize|18|keepontop|true|"
        u"lastselecteditemid|0F8FAD5B-D9CB-469F-A165-70867728950E|launchapponstart|true|"
        u"maxlinkeddocuments|7|showalltypes|false|showdoc|false|showframe|false|"
        u"showmessagecentre|false|shownotes|false|showopeneditemsonly|true|showpdf|true|"
        u"showqmd|false|showtrayicon|false|";
    WriteSettings(Utf16Le(text));
    ASSERT_TRUE(Settings()->Load());

    // The escapes are read, not kept: the text written back is not simply the text read.
    NavigatorSettings* s = Settings();
    // The file holds left, top, width and height. So 400 and 700 become right 380 (-20 + 400) and
    // bottom 730 (30 + 700).
    EXPECT_EQ(s->GetApplicationPosition(), (WindowRect{-20, 30, 380, 730}));
    // The C++ literal a\\|b\\\\c is a\|b\\c in the file, which reads as a|b\c.
    EXPECT_EQ(s->GetDefaultBackgroundImage(), QStringLiteral("/pics/a|b\\c.png"));
    EXPECT_EQ(s->GetDefaultFont(), QStringLiteral("Noto \\ Sans"));
    EXPECT_FALSE(s->IsDirty()) << "loading is not a change";

    // Removing the file first proves the bytes come from Save and not from the loaded file.
    QFile::remove(FilePath());
    ASSERT_TRUE(s->Save());
    EXPECT_EQ(FileBytes(), Utf16Le(text));
}

// Each axis is checked on its own. An axis off the screen starts at 0 with a length of 280 across
// or 650 down. For example, 90000,40,300,200 keeps top 40 and bottom 240 but gives left 0 and
// right 280.
TEST_F(SettingsFileTest, PositionIsPutBackOnTheVirtualScreen) {
    EXPECT_EQ(PositionAfterLoading(u"100,50,400,300"), (WindowRect{100, 50, 500, 350}));
    EXPECT_EQ(PositionAfterLoading(u"-5000,-5000,10,10"), (WindowRect{0, 0, 280, 650}));
    // Only the axis that is off the screen is reset; partly off the screen stays.
    EXPECT_EQ(PositionAfterLoading(u"90000,40,300,200"), (WindowRect{0, 40, 280, 240}));
    EXPECT_EQ(PositionAfterLoading(u"60,90000,300,200"), (WindowRect{60, 0, 360, 650}));
    EXPECT_EQ(PositionAfterLoading(u"-100,-20,300,200"), (WindowRect{-100, -20, 200, 180}));
    // Edges beyond the range of numbers are off the screen too.
    EXPECT_EQ(PositionAfterLoading(u"2147483647,40,400,300"), (WindowRect{0, 40, 280, 340}));
    // Here the top edge plus a height of -400 falls below the range of int, so the vertical axis
    // counts as off the screen and becomes 0 to 650.
    EXPECT_EQ(PositionAfterLoading(u"60,-2147483648,300,-400"), (WindowRect{60, 0, 360, 650}));

    // A rectangle is not built from missing numbers: the current one stays.
    Settings()->SetApplicationPosition({10, 20, 300, 400});
    EXPECT_EQ(PositionAfterLoading(u"100,50,400"), (WindowRect{10, 20, 300, 400}));
    // An empty value gives an all-zero rectangle rather than keeping the one set above.
    EXPECT_EQ(PositionAfterLoading(u""), WindowRect{});
}

TEST_F(SettingsFileTest, DamagedContentAndUnknownKeys) {
    // A byte-order mark becomes part of the first key, so that key is not recognised; text
    // after a zero unit and an unterminated pair are ignored; numbers read like the C library.
    QByteArray bytes = QByteArray("\xFF\xFE", 2) + Utf16Le(u"applicationposition|100,50,400,300|");
    bytes += Utf16Le(u"keepontop|TRUE|showframe|yes|zzunknown|1|defaultfont|Arial|"
                     u"defaultfontsize| +24pt|maxlinkeddocuments|99999999999|"
                     u"defaultbackgroundcolor||");
    bytes += QByteArray("\0\0", 2) + Utf16Le(u"launchapponstart|true|");
    WriteSettings(bytes);
    ASSERT_TRUE(Settings()->Load());

    ASSERT_TRUE(Settings()->Save());
    // The byte-order mark hides the position key, so the position stays 0,0,0,0. TRUE reads as
    // true but yes as false, " +24pt" gives 24, and 99999999999 becomes 2147483647. The empty
    // colour stays empty, launchapponstart after the zero unit stays false, and zzunknown is not
    // written.
    EXPECT_EQ(FileBytes(),
              Utf16Le(u"applicationposition|0,0,0,0|cleandeletedonclose|false|"
                      u"defaultbackgroundcolor||defaultbackgroundimage||"
                      u"defaultfont|Arial|defaultfontsize|24|keepontop|true|lastselecteditemid||"
                      u"launchapponstart|false|maxlinkeddocuments|2147483647|showalltypes|true|"
                      u"showdoc|false|showframe|false|showmessagecentre|true|shownotes|false|"
                      u"showopeneditemsonly|false|showpdf|false|showqmd|false|showtrayicon|true|"));
}

// A trailing odd byte is dropped and the pairs before it still load. A directory at the file's
// path cannot be read, so Load reports false and the values stay at their defaults.
TEST_F(SettingsFileTest, AStrayLastByteIsDroppedAndAnUnreadableFileKeepsTheDefaults) {
    WriteSettings(Utf16Le(u"keepontop|true|maxlinkeddocuments|5|") + QByteArray("x"));
    ASSERT_TRUE(Settings()->Load()) << "half a code unit at the end";
    EXPECT_TRUE(Settings()->GetKeepOnTop());
    EXPECT_EQ(Settings()->GetMaxLinkedDocuments(), 5);
    // Fresh singletons, so the defaults check is not spoiled by the values just loaded.
    ResetSingletons();

    QFile::remove(FilePath());
    // A directory now stands where the settings file belongs.
    ASSERT_TRUE(QDir().mkpath(FilePath()));
    EXPECT_FALSE(Settings()->Load());
    ASSERT_TRUE(QDir().rmdir(FilePath()));
    ExpectDefaults();
}

// A file named like a save's leftover beside the settings file is deleted by Load. Load still
// returns false because the settings file itself is absent.
TEST_F(SettingsFileTest, WhatAKilledSaveLeftBesideTheFileIsRemovedAtLoad) {
    const QString left = WriteFile(
        QStringLiteral("data/Brindle/Quillmark Ambrel/NavSettings.dat.Xq3vK9"), "keepontop|");
    EXPECT_FALSE(Settings()->Load());
    EXPECT_FALSE(QFile::exists(left));
}

TEST_F(SettingsFileTest, SaveIfDirtyKeepsAChangeThatFailedToSaveUntilASaveWorks) {
    // With nothing dirty, SaveIfDirty reports success without creating the file.
    EXPECT_TRUE(Settings()->SaveIfDirty());
    EXPECT_FALSE(QFile::exists(FilePath())) << "nothing to save";

    Settings()->SetKeepOnTop(true);
    EXPECT_TRUE(Settings()->IsDirty());
    EXPECT_TRUE(Settings()->SaveIfDirty());
    EXPECT_FALSE(Settings()->IsDirty());
    EXPECT_TRUE(FileBytes().contains(Utf16Le(u"keepontop|true|")));

    // A file where the folder belongs: every save fails, and the change waits.
    ASSERT_TRUE(QDir(DataHome() + QStringLiteral("/Brindle")).removeRecursively());
    // A plain file at data/Brindle blocks the folder path, so every save fails.
    WriteFile(QStringLiteral("data/Brindle"), "blocks the folder");
    Settings()->SetShowFrame(false);
    for (int pass = 0; pass < 3; ++pass) {
        EXPECT_FALSE(Settings()->SaveIfDirty());
        EXPECT_TRUE(Settings()->IsDirty()) << "the change was dropped";
        // The error text stays set while saves fail and is cleared once a save works.
        EXPECT_FALSE(Settings()->SaveError().isEmpty());
    }

    ASSERT_TRUE(QFile::remove(DataHome() + QStringLiteral("/Brindle")));
    EXPECT_TRUE(Settings()->SaveIfDirty());
    EXPECT_FALSE(Settings()->IsDirty());
    EXPECT_TRUE(Settings()->SaveError().isEmpty());
    EXPECT_TRUE(FileBytes().contains(Utf16Le(u"showframe|false|")));
}

// When the size limit stops a save, the old file keeps its bytes, and the folder holds no other
// file afterwards.
TEST_F(SettingsFileTest, AFailedSaveLeavesTheOldFileWhole) {
    ASSERT_TRUE(Settings()->Save());
    const QByteArray old = FileBytes();
    Settings()->SetDefaultFont(QStringLiteral("A font name far too long to fit in the file"));
    {
        // Limits file size to 8 bytes above the old file while in scope. The longer font name
        // needs more, so Save fails, and the test expects the text File too large.
        const FileSizeLimit full(old.size() + 8);
        EXPECT_FALSE(Settings()->Save());
        EXPECT_EQ(Settings()->SaveError(), QStringLiteral("File too large"));
    }
    EXPECT_EQ(FileBytes(), old);
    EXPECT_EQ(QDir(AppDataFolder()).entryList(QDir::Files),
              QStringList{QStringLiteral("NavSettings.dat")});
}
