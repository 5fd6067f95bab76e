/*
 * Checks that a search feed keeps the search index in step with the navigator model through
 * renames, deletes, restores, saves made outside the model and the emptying of deleted items. The
 * fixture writes each note's text to its file, opens the index before the model loads, and waits
 * on queries to give the expected ids, since changes reach the index through the event loop.
 */
#include "NavigatorModelFixture.h"
#include "NoteGenerator.h"
#include "SearchIndexProbe.h"
#include "search/CSearchFeed.h"

#include <memory>

namespace {

class SearchFeedTest : public NavigatorModelFixture {
protected:
    // The feed holds a pointer to the probe's index, so it is destroyed first and never outlives
    // it.
    void TearDown() override {
        feed.reset();
        probe.reset();
        NavigatorModelFixture::TearDown();
    }

    QString Note(const QString& title, const QString& text, const QString& parentId = u"root"_s) {
        const QString id = Add(u"note"_s, parentId, {{u"title"_s, title}});
        WriteText(id, title, text);
        return id;
    }
    void WriteText(const QString& id, const QString& title, const QString& text) {
        EXPECT_TRUE(Bench::NoteGenerator::WriteFile(ItemFile(id),
                                                    Bench::NoteGenerator::NoteHtml(title, text)));
    }
    // The index and its feed, there before the model loads, as at the program's start.
    WNavDS* Start() {
        // The probe's constructor waits until the index reports its first change.
        probe = std::make_unique<SearchIndexProbe>(Home() + u"/cache/search.sqlite"_s,
                                                   AppDataFolder() + u"/Catalog"_s);
        WNavDS* model = nullptr;
        // The feed is made and the model loaded inside Settle, so Start returns only once the
        // index has read every note the load handed over.
        probe->Settle([&] {
            feed = std::make_unique<CSearchFeed>(WNavDS::Instance(), &probe->index);
            model = Load();
        });
        return model;
    }
    // Polls for up to 15 seconds; on a timeout it records a failure showing what the query found
    // instead.
    bool Finds(const QString& query, const QStringList& expected, bool includeDeleted = false) {
        if (WaitForEvents([&] { return probe->Ids(query, includeDeleted) == expected; }, 15000))
            return true;
        ADD_FAILURE() << query.toStdString() << " finds "
                      << probe->Ids(query, includeDeleted).join(u' ').toStdString();
        return false;
    }

    std::unique_ptr<SearchIndexProbe> probe;
    std::unique_ptr<CSearchFeed> feed;
};

TEST_F(SearchFeedTest, TheIndexFollowsRenamesDeletesRestoresSavesAndEmptying) {
    const QString folder = Folder();
    const QString walnut = Note(u"Walnuts"_s, u"Crack the shells."_s, folder);
    const QString pears = Note(u"Pears"_s, u"Ripe in autumn."_s);
    const QString budget = Linked(Home() + u"/Papers/Annual-Budget.pdf"_s, 1000);
    WNavDS* model = Start();
    ASSERT_NE(model, nullptr);
    // No wait is needed here, since Start already settled the index.
    EXPECT_EQ(probe->Ids(u"shells"_s), QStringList{walnut});
    EXPECT_EQ(probe->Ids(u"annual budget"_s), QStringList{budget});

    Update(pears, {{u"title"_s, u"Quince jam"_s}});
    EXPECT_TRUE(Finds(u"quince"_s, {pears}));
    EXPECT_TRUE(Finds(u"pears"_s, {}));

    // What lies in a folder is deleted and restored with it.
    model->MoveItemTo(Item(folder), model->GetDeletedItems());
    // A deleted folder's notes are hidden from plain queries but still found when deleted items
    // are included.
    EXPECT_TRUE(Finds(u"shells"_s, {}));
    EXPECT_TRUE(Finds(u"shells"_s, {walnut}, true));
    model->SelectItem(Item(folder));
    model->RestoreSelected();
    EXPECT_TRUE(Finds(u"shells"_s, {walnut}));

    // The note tool saved the note and told the navigator so.
    WriteText(pears, u"Quince jam"_s, u"Add a plum or two."_s);
    // A new access date is the outside update that makes the feed read the rewritten note text.
    model->UpdateItemFromOutside(pears, Set({{u"dateaccessed"_s, Time(1000)}}).get());
    EXPECT_TRUE(Finds(u"plum"_s, {pears}));

    model->MoveItemTo(Item(walnut), model->GetDeletedItems());
    model->EmptyDeletedItems();
    // Emptying removes the note from the index, so even a query that includes deleted items finds
    // nothing.
    EXPECT_TRUE(Finds(u"walnuts"_s, {}, true));
}

} // namespace
