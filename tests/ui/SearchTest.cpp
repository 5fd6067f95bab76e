/*
 * Tests the search field and result list of a shown main frame against a fake search service with
 * fixed hits. SetUp builds a folder holding one note, a root note and a deleted root note, and
 * gives the service a hit for each. It loads the model with Groceries selected, then shows and
 * activates the frame with focus in the tree. The tests type into the field, act on the list, and
 * check which record opens and which tree row is current afterwards.
 */
#include "navigator/NavigatorModelFixture.h"

#include "libs/toolwell/CHarborUtils.h"
#include "navigator/WNavigatorTree.h"
#include "settings/NavigatorSettings.h"
#include "support/FakeHarborUtils.h"
#include "support/FakeSearchService.h"
#include "ui/CSearchField.h"
#include "ui/CSearchResultList.h"
#include "ui/WMainFrame.h"

#include <QAction>
#include <QApplication>
#include <QTest>

#include <memory>

namespace {

class SearchTest : public NavigatorModelFixture {
protected:
    void SetUp() override {
        NavigatorModelFixture::SetUp();
        // Installed before the frame is built; TearDown destroys the frame before releasing it.
        SetHarborUtilsForTesting(&utils);
        folder = Folder();
        budget = Add(u"note"_s, folder,
                     {{u"title"_s, u"Budget 2027"_s}, {u"filename"_s, u"note.htm"_s}});
        // Gives the Budget note the note.htm file its filename value names, so opening it finds a
        // file.
        WriteFile(u"data/Brindle/Quillmark Ambrel/Catalog/"_s + budget + u"/note.htm"_s, "<p/>");
        groceries = Add(u"note"_s, u"root"_s, {{u"title"_s, u"Groceries"_s}});
        oldBudget =
            Add(u"note"_s, u"root"_s, {{u"title"_s, u"Old budget"_s}, {u"deleted"_s, u"true"_s}});
        // The fourth value is true only for the deleted note's hit.
        search.hits = {{budget, u"Budget 2027"_s, u"the <b>budget</b> for next year"_s, false},
                       {oldBudget, u"Old budget"_s, {}, true},
                       {groceries, u"Groceries"_s, u"milk, bread"_s, false}};
        model = Load();
        // Groceries is the tree's selection that Escape is expected to bring back.
        model->SelectById(groceries);

        frame = std::make_unique<WMainFrame>();
        NavigatorSettings::Instance()->SetFrame(frame.get());
        frame->SetSearchService(&search);
        frame->resize(268, 400);
        frame->show();
        frame->activateWindow();
        // The window must be active before key clicks can reach the field.
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
        frame->OnIdleWork();
        frame->Tree()->setFocus();
        field = frame->SearchField();
        results = frame->SearchResults();
    }
    void TearDown() override {
        frame.reset();
        ReleaseHarborUtilsInterface();
        NavigatorModelFixture::TearDown();
    }

    // Types into the field and waits for the list that follows the pause.
    void Type(const QString& text) {
        QTest::keyClicks(field, text);
        // QTRY_VERIFY polls with the event loop running until the list shows or its timeout
        // passes.
        QTRY_VERIFY(results->isVisible());
    }
    QStringList Titles() const {
        QStringList titles;
        for (int row = 0; row < results->count(); ++row)
            titles.append(results->item(row)->data(Qt::AccessibleTextRole).toString());
        return titles;
    }
    QPoint RowCentre(int row) const { return results->visualItemRect(results->item(row)).center(); }
    FakeHarborUtils utils;
    FakeSearchService search;
    WNavDS* model = nullptr;
    std::unique_ptr<WMainFrame> frame;
    CSearchField* field = nullptr;
    CSearchResultList* results = nullptr;
    QString folder, budget, groceries, oldBudget;
};

TEST_F(SearchTest, TypingListsTheHitsEnterOpensAndEscapeBringsTheTreeBackAsItWas) {
    QTest::keyClicks(field, u"budget"_s);
    // No query is sent while the keys arrive; the query waits for typing to pause.
    EXPECT_TRUE(search.queries.isEmpty()) << "asked before typing paused";
    QTRY_VERIFY(results->isVisible());
    // Exactly one query, with the whole word.
    EXPECT_EQ(search.queries, QStringList{u"budget"_s});
    // The deleted Old budget hit is not listed without the menu's option.
    EXPECT_EQ(Titles(), QStringList{u"Budget 2027"_s});

    // Down moves focus from the field into the list.
    QTest::keyClick(field, Qt::Key_Down);
    ASSERT_TRUE(results->hasFocus());
    // Return opens the current hit.
    QTest::keyClick(results, Qt::Key_Return);
    EXPECT_TRUE(Item(budget)->IsOpen());

    // Escape leaves the list and brings the tree back.
    QTest::keyClick(results, Qt::Key_Escape);
    EXPECT_TRUE(frame->Tree()->isVisible());
    // Idle work runs before the current row is checked.
    frame->OnIdleWork();
    // The current row is back on Groceries, as it was before the search.
    EXPECT_EQ(frame->Tree()->currentItem(), frame->Tree()->ItemOf(groceries));
}

TEST_F(SearchTest, ADoubleClickedFolderHitIsShownInTheTree) {
    // A folder hit is shown in the tree, where opening it would only fold it out of sight.
    search.hits.append({folder, u"Plans"_s, {}, false});
    Type(u"plans"_s);
    // Row 0 is the folder's hit, Plans.
    QTest::mouseDClick(results->viewport(), Qt::LeftButton, {}, RowCentre(0));
    EXPECT_TRUE(frame->Tree()->isVisible());
    frame->OnIdleWork();
    // The folder's row becomes current instead of being opened.
    EXPECT_EQ(frame->Tree()->currentItem(), frame->Tree()->ItemOf(folder));
}

TEST_F(SearchTest, DeletedItemsAreListedOnlyWhenTheMenuAsks) {
    Type(u"budget"_s);
    // The list refreshes at once, with the deleted hit after Budget 2027.
    field->IncludeDeletedAction()->trigger();
    EXPECT_EQ(Titles(), (QStringList{u"Budget 2027"_s, u"Old budget"_s}));
}

} // namespace
