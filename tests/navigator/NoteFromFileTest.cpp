/*
 * Checks AddNoteFromFile. A text file becomes an open note in the selected folder, its text
 * escaped into the note file, its program started and the source removed; a file that cannot
 * become a note is kept and leaves the records, the selection and the store's item folders as they
 * were.
 */
#include "NavigatorModelFixture.h"

#include <QDir>
#include <QFile>

namespace {

class NoteFromFileTest : public NavigatorModelFixture {
protected:
    // One folder per item that has files, so comparing the list before and after shows whether a
    // failed import left one behind.
    QStringList ItemFolders() const {
        return QDir(AppDataFolder() + u"/Catalog"_s).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    }
};

TEST_F(NoteFromFileTest, ATextFileBecomesAnOpenNoteAndIsThenRemoved) {
    const QString folder = Folder();
    WNavDS* model = Load();
    model->SelectItem(Item(folder));
    const QString source = WriteFile(u"in/clip.txt"_s, "a<b & c");

    QString itemId;
    UnicodeStringPtr idSink(&itemId);
    ASSERT_EQ(model->AddNoteFromFile(source, &idSink), S_OK);
    EXPECT_FALSE(QFile::exists(source));
    EXPECT_EQ(Item(itemId)->GetParent(), Item(folder));
    EXPECT_EQ(CatalogValue(itemId, u"open"_s), u"true"_s);
    // Handed-over text is not preformatted.
    EXPECT_TRUE(ReadFile(ItemFile(itemId)).contains("<BODY><DIV>a&lt;b &amp; c</DIV></BODY>"));
    EXPECT_EQ(launcher.starts.value(0).arguments.value(0), ItemFile(itemId));
}

TEST_F(NoteFromFileTest, AFileThatCannotBecomeANoteIsKeptAndLeavesNothingBehind) {
    const QString folder = Folder();
    WNavDS* model = Load();
    model->SelectItem(Item(folder));
    // Snapshots taken before the failing imports, to compare against afterwards.
    const qsizetype records = model->GetItems().size();
    const QStringList itemFolders = ItemFolders();

    // Three bytes are too short to be a note.
    const QString source = WriteFile(u"in/abc.txt"_s, "abc");
    EXPECT_EQ(model->AddNoteFromFile(source, nullptr), E_FAIL);
    EXPECT_TRUE(QFile::exists(source)) << "the user's file is lost";
    EXPECT_EQ(model->GetItems().size(), records);
    EXPECT_EQ(model->GetSelected(), Item(folder));
    EXPECT_EQ(ItemFolders(), itemFolders);
    EXPECT_EQ(messages.shown.size(), 1);

    // A file no constructor takes makes no item and no message, and stays.
    const QString page = WriteFile(u"in/page.htm"_s, "<p>hello</p>");
    // No new message: the count stays at the one shown by the short file.
    EXPECT_EQ(model->AddNoteFromFile(page, nullptr), E_FAIL);
    EXPECT_TRUE(QFile::exists(page));
    EXPECT_EQ(messages.shown.size(), 1);
}

} // namespace
