/*
 * Tests the search index through a probe. Each test builds a list of notebook items and writes a
 * note file for every item that has content. It then opens the probe on a cache database and a
 * notes folder, synchronises it with the item list and checks which item ids a query returns. Open
 * must come before Sync and Ids, since both go through the probe that Open creates. Ids are
 * numbered in the order items were added, so each expected list names ids in the ranking order the
 * index should give.
 */
#include "NoteGenerator.h"
#include "SearchIndexProbe.h"
#include "search/NoteTextReader.h"
#include "search/SearchQuery.h"
#include "search/SqliteConnection.h"
#include "support/AmbrelTest.h"

#include <QDir>
#include <QFile>

#include <memory>

namespace {

using namespace Qt::StringLiterals;

class SearchIndexTest : public AmbrelTest {
protected:
    // The probe is released before the base class's teardown runs, so nothing of the index is
    // still alive when the base test ends.
    void TearDown() override {
        probe.reset();
        AmbrelTest::TearDown();
    }
    void Open() {
        // The database sits under cache/ and the notes under notes/<id>/note.htm, the layout
        // NoteFile writes. Opening again after a reset reuses the same database file, which the
        // edit test relies on.
        probe = std::make_unique<SearchIndexProbe>(Home() + u"/cache/search.sqlite"_s,
                                                   Home() + u"/notes"_s);
    }
    // Hands the index the whole current item list. Items taken out of m_items since the last sync
    // are expected to drop out of the results.
    void Sync() { probe->Synchronise(m_items); }
    // With includeDeleted set, items marked deleted can appear too, as the CAFÉ case shows.
    QStringList Ids(const QString& query, bool includeDeleted = false) {
        return probe->Ids(query, includeDeleted);
    }

    // A note in the notebook whose file holds the text in the note tool's HTML.
    QString Note(const QString& title, const QString& text, bool deleted = false,
                 std::int64_t accessed = 0) {
        // The text is wrapped in the note generator's HTML, so the index reads it the way it would
        // read a real note file.
        return NoteFile(title, Bench::NoteGenerator::NoteHtml(title, text), deleted, accessed);
    }
    QString NoteFile(const QString& title, const QByteArray& content, bool deleted = false,
                     std::int64_t accessed = 0) {
        // The id is the item's position, zero-padded to eight digits, followed by a fixed tail.
        // For example, the third item added gets 00000002-0000-0000-0000-000000000000. The usedAt
        // lambda in the ranking test reads this prefix back.
        const QString id =
            u"%1-0000-0000-0000-000000000000"_s.arg(m_items.size(), 8, 10, QChar(u'0'));
        // A null content writes no file. That gives an item whose note file is missing, yet its
        // title is still expected to be found, as the heron case checks.
        if (!content.isNull())
            WriteFile(u"notes/"_s + id + u"/note.htm"_s, content);
        // After the id and title come the number 3, the parent "root", the deleted flag, the
        // access time and an empty last member.
        m_items.append({id, title, 3, u"root"_s, deleted, accessed, {}});
        return id;
    }
    // Created by Open and null until then. Tests reset it to close the index between two openings.
    std::unique_ptr<SearchIndexProbe> probe;
    // Filled by Note and NoteFile. Its size gives the next item's id.
    SearchItems m_items;
};

// Titles rank ahead of body matches: for tomato, the item titled Tomato comes before Recipes,
// whose text repeats the word three times. Accents and case fold both ways, so cafe finds Café and
// CAFÉ finds café.
TEST_F(SearchIndexTest, FindsItemsByTheirWordsTitlesFirst) {
    const QString menu = Note(u"Café menu"_s, u"We serve croissants and chocolate."_s, false, 100);
    // Holds quick, brown, lazy and fox, but not next to each other, so the quoted phrase finds
    // only the fable while the unquoted words find this note.
    const QString eggs = Note(u"Shopping"_s, u"Buy brown eggs, a quick toy and a lazy fox."_s);
    const QString fable = Note(u"Fables"_s, u"The quick brown fox jumps over the lazy dog."_s);
    const QString recipe = Note(u"Recipes"_s, u"Tomato soup, tomato salad, tomato café au lait."_s);
    // Its access time of 200 is above menu's 100, and both have café in their titles, so the
    // expected CAFÉ list puts it first once deleted items are included.
    const QString old = Note(u"Old café"_s, u"Deleted chocolate"_s, true, 200);
    const QString tomato = Note(u"Tomato"_s, u"Seeds from the market."_s);
    Open();
    Sync();

    struct Case {
        QString query;
        bool includeDeleted;
        QStringList expected;
    };
    // A last word without a following blank is read as a prefix, so croiss finds croissants but
    // "croiss " does not. In an unclosed quote the last word is a prefix: the fable has "brown
    // fox", so "brown fo matches it. Neither note has brown followed by a word starting with qu,
    // so "brown qu matches nothing.
    const Case cases[] = {
        {u"cafe"_s, false, {menu, recipe}},
        {u"CAFÉ"_s, true, {old, menu, recipe}},
        {u"croiss"_s, false, {menu}},
        {u"croiss "_s, false, {}},
        {u"\"quick brown fox\""_s, false, {fable}},
        {u"\"brown qu"_s, false, {}},
        {u"\"brown fo"_s, false, {fable}},
        {u"brown lazy eggs"_s, false, {eggs}},
        {u"tomato"_s, false, {tomato, recipe}},
    };
    // The query is streamed with each failure so the failing case can be told apart.
    for (const Case& c : cases)
        EXPECT_EQ(Ids(c.query, c.includeDeleted), c.expected) << c.query.toStdString();
}

// Every item shares the word report. The test expects exactly 100 ids, ordered by access time with
// the newest first and the deleted item left out.
TEST_F(SearchIndexTest, AWordInVeryManyItemsListsTheMostRecentlyUsedFirst) {
    const int count = CSearchIndex::kMostRanked + 1;
    // As long as count and 7919 share no factor, each value from 0 to count - 1 occurs exactly
    // once. So exactly one item, the one whose value is count - 1, is deleted, and all access
    // times are distinct and out of insertion order.
    for (int i = 0; i < count; ++i)
        m_items.append({u"%1-0000-0000-0000-000000000000"_s.arg(i, 8, 10, QChar(u'0')),
                        u"Weekly report"_s,
                        1,
                        u"root"_s,
                        (i * 7919) % count == count - 1,
                        (i * 7919) % count,
                        {}});
    Open();
    Sync();
    const QStringList ids = Ids(u"report"_s);
    ASSERT_EQ(ids.size(), 100);
    // Last used first; the deleted one is left out.
    const auto usedAt = [&](const QString& id) { return (id.left(8).toInt() * 7919) % count; };
    // The newest value, count - 1, belongs to the deleted item, so the first result should carry
    // count - 2.
    EXPECT_EQ(usedAt(ids[0]), count - 2);
    // Strictly decreasing: no result is out of order and no two share an access time.
    for (int i = 1; i < ids.size(); ++i)
        EXPECT_GT(usedAt(ids[i - 1]), usedAt(ids[i]));
}

// Queries never reach the index as its own syntax. Quotes, stars, parentheses, operators, column
// filters and SQL text are either dropped or matched as plain words.
TEST_F(SearchIndexTest, WhateverIsTypedIsReadAsWords) {
    const QString fable =
        Note(u"Fables"_s, u"The quick brown fox jumps over the lazy dog and not near the end."_s);
    Open();
    Sync();
    // A query far longer than SearchQuery keeps. It still finds the fable because every word it
    // keeps is jumps.
    QString many;
    for (int i = 0; i < 500; ++i)
        many += u"jumps "_s;
    // Index syntax is read as words or blanks: alone, or as a word the notes lack, it finds
    // nothing.
    for (const QString& query :
         {u"\""_s, u"\"\"\"\""_s, u"*"_s, u"("_s, u"-"_s, u"jumps OR nothing"_s,
          u"{title}: fables"_s, u"jumps\u0000'; DROP TABLE items; --"_s, QString(100000, u'j')})
        EXPECT_EQ(Ids(query), QStringList()) << query.left(40).toStdString();
    // Here the stray syntax is stripped or read as a word the fable has. Its text contains "and
    // not near", so AND, NOT and NEAR match as words, and fables matches its title.
    for (const QString& query :
         {u"jumps\""_s, u"\"jumps"_s, u"(jumps"_s, u"-jumps"_s, u"jumps*"_s, u"^jumps"_s,
          u"jumps AND"_s, u"NOT jumps"_s, u"NEAR(jumps dog)"_s, u"fables:jumps"_s, many})
        EXPECT_EQ(Ids(query), QStringList{fable}) << query.left(40).toStdString();
    // A pasted page keeps its first words: the index's time grows with every word asked for.
    EXPECT_EQ(SearchQuery(many).Expression().count(u"jumps"_s), SearchQuery::kMaxWords);
}

// Files that are not clean HTML still yield the words that can be read: binary bytes, text that is
// not UTF-8, a file past the reader's byte limit, a missing file (which gives its title only) and
// markup.
TEST_F(SearchIndexTest, NoteFilesIndexAsFarAsTheyCanBeRead) {
    QByteArray huge = "<P>okapi ";
    // okapi sits before kMaxBytes of filler and ibex after it. So okapi starts inside the limit
    // and must be found, while ibex starts past it and must not be.
    huge.append(QByteArray(NoteTextReader::kMaxBytes, 'x'));
    huge.append(" ibex</P>");
    // The length 12 is passed so that the embedded zero bytes are kept rather than ending the
    // literal.
    const QString binary = NoteFile(u"Binary"_s, QByteArray("\x00\x01\xff zebra \x00\x7f", 12));
    // The word is surrounded by bytes that are not valid UTF-8, including a lone lead byte at the
    // end.
    const QString latin = NoteFile(u"Latin"_s, "\xe9t\xe9 gazelle \xc3");
    const QString big = NoteFile(u"Huge"_s, huge);
    const QString missing = NoteFile(u"Lonely heron"_s, QByteArray());
    // bold is split by a <b> tag and should join into one word. creme comes from a numeric entity
    // with its accent folded away. walrus inside STYLE and narwhal inside a comment are not
    // indexed. The two paragraphs still read as adjacent words for the phrase "bold line".
    const QString markup = NoteFile(
        u"Markup"_s, "<HTML><HEAD><STYLE>walrus</STYLE></HEAD><BODY><P>caf&eacute; &amp; "
                     "cr&#232;me<!-- narwhal --> b<b>ol</b>d</P><P>line</P></BODY></HTML>");
    Open();
    Sync();
    const std::pair<QString, QStringList> cases[] = {
        {u"zebra"_s, {binary}},  {u"gazelle"_s, {latin}},
        {u"okapi"_s, {big}},     {u"ibex"_s, {}},
        {u"heron"_s, {missing}}, {u"creme"_s, {markup}},
        {u"bold"_s, {markup}},   {u"walrus"_s, {}},
        {u"narwhal"_s, {}},      {u"\"bold line\""_s, {markup}},
    };
    for (const auto& [query, expected] : cases)
        EXPECT_EQ(Ids(query), expected) << query.toStdString();
}

// After a restart, a note whose file changed in place is read again and loses its old words, and
// an item no longer in the list loses all of its words.
TEST_F(SearchIndexTest, ANoteEditedWhileTheProgramWasClosedIsFoundByItsNewWords) {
    const QString plain = Note(u"Plain"_s, u"Nothing to see."_s);
    const QString edited = Note(u"Diary"_s, u"Rain all day."_s);
    Open();
    Sync();
    // Closes the index, so the second Open starts from the saved database as a new run of the
    // program would.
    probe.reset();
    // The same length as before, so that only the file's time tells the edit.
    WriteFile(u"notes/"_s + edited + u"/note.htm"_s,
              Bench::NoteGenerator::NoteHtml(u"Diary"_s, u"Kumquat tree."_s));
    // Removing plain from the item list checks that the next sync drops it. Its file stays on
    // disk.
    m_items.removeIf([&](const SearchItem& item) { return item.itemId == plain; });

    Open();
    Sync();
    EXPECT_EQ(Ids(u"kumquat"_s), QStringList{edited});
    // Only the edited note was read again.
    EXPECT_EQ(probe->index.Progress().total, 1);
    // The edited note's old words are gone, not merely outranked.
    EXPECT_EQ(Ids(u"rain"_s), QStringList());
    EXPECT_EQ(Ids(u"nothing"_s), QStringList());
}

// Runs two passes on the same home. One puts a file of non-database bytes at the index path; the
// other has a second connection holding an exclusive transaction on it. Either way, Open and Sync
// must still give a working index.
TEST_F(SearchIndexTest, ADamagedOrLockedIndexFileIsMadeAgain) {
    const QString fable = Note(u"Fables"_s, u"The quick brown fox."_s);
    const QString path = Home() + u"/cache/search.sqlite"_s;
    for (const bool locked : {false, true}) {
        // The previous pass's probe must be gone before its file is removed and made again.
        probe.reset();
        QFile::remove(path);
        // Declared inside the loop, so its lock ends with each pass. In the damaged pass it is
        // never opened.
        SqliteConnection holder;
        if (locked) {
            ASSERT_TRUE(QDir().mkpath(Home() + u"/cache"_s));
            ASSERT_TRUE(holder.Open(path));
            // BEGIN EXCLUSIVE followed by writes keeps the database locked for as long as the
            // transaction stays open, which spans the Open and Sync below.
            ASSERT_TRUE(holder.Execute("BEGIN EXCLUSIVE; CREATE TABLE held(x); INSERT INTO held "
                                       "VALUES(1)"));
        } else {
            // 8192 bytes of x, with no valid SQLite header.
            WriteFile(u"cache/search.sqlite"_s, QByteArray(8192, 'x'));
        }
        Open();
        Sync();
        EXPECT_EQ(Ids(u"fox"_s), QStringList{fable}) << (locked ? "locked" : "damaged");
    }
}

// The damage comes after opening, and no Sync call follows it. The snapshot source lets the index
// fetch the item list by itself when it rebuilds.
TEST_F(SearchIndexTest, AnIndexDamagedWhileInUseIsMadeAgainFromTheNotebook) {
    const QString fable = Note(u"Fables"_s, u"The quick brown fox."_s);
    Open();
    probe->index.SetSnapshotSource([this] { return m_items; });
    Sync();
    ASSERT_EQ(Ids(u"fox"_s), QStringList{fable});
    // The file, its journal and the journal's index, all overwritten where they lie.
    for (const QString& suffix : {u""_s, u"-wal"_s, u"-shm"_s}) {
        QFile file(Home() + u"/cache/search.sqlite"_s + suffix);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite)) << suffix.toStdString();
        // The -shm file is filled with zero bytes, the others with x. Each write keeps the file's
        // size, so the comparison checks that all of it was overwritten.
        ASSERT_EQ(file.write(QByteArray(file.size(), suffix == u"-shm" ? '\0' : 'x')), file.size());
    }
    // The search that meets the damage finds nothing; the index is made again behind it.
    EXPECT_EQ(Ids(u"fox"_s), QStringList());
    // Processes events for up to 15 seconds until the rebuilt index finds the fable again.
    EXPECT_TRUE(WaitForEvents([&] { return Ids(u"fox"_s) == QStringList{fable}; }, 15000));
}

} // namespace
