#include "NavigatorModelFixture.h"

namespace {

class ItemModelTest : public NavigatorModelFixture {};

const Props kDeletedLinked{{u"linked"_s, u"TRUE"_s}, {u"deleted"_s, u"true"_s}};

TEST_F(ItemModelTest, DeletedAndLinkedItemsHangUnderTheirFoldersAndRememberTheWayBack) {
    const QString folder = Folder();
    const QString deletedNote = Add(u"note"_s, folder, kDeleted);
    const QString deletedAtRoot = Add(u"note"_s, u"root"_s, kDeleted);
    const QString linked = Add(u"document"_s, u"root"_s, kLinked);
    const QString deletedLinked = Add(u"document"_s, folder, kDeletedLinked);
    const QString plain = Add(u"note"_s, folder);

    WNavDS* model = Load();
    EXPECT_EQ(Item(plain)->GetParent(), Item(folder));
    EXPECT_EQ(Item(deletedNote)->GetParent(), model->GetDeletedItems());
    EXPECT_EQ(Item(deletedNote)->GetRestoreParent(), Item(folder));
    EXPECT_EQ(Item(deletedAtRoot)->GetRestoreParent(), model->GetNotebook());
    EXPECT_EQ(Item(linked)->GetParent(), model->GetLinkedDocuments());
    EXPECT_EQ(Item(linked)->GetRestoreParent(), nullptr);
    EXPECT_EQ(Item(deletedLinked)->GetParent(), model->GetDeletedItems());
    EXPECT_EQ(Item(deletedLinked)->GetRestoreParent(), model->GetLinkedDocuments());

    // The special folders first, then the catalog depth-first in catalog order.
    QStringList order;
    for (const auto& item : model->GetItems())
        order << item->GetItemId();
    EXPECT_EQ(order, QStringList({u"Linked Documents"_s, u"Deleted Items"_s, u"root"_s, folder,
                                  deletedNote, deletedLinked, plain, deletedAtRoot, linked}));
}

TEST(ItemFilterTest, EachTypeOptionShowsItsOwnItemsAndFoldersAlways) {
    auto item = [](ItemKind kind, DocumentSubtype subtype, bool open = false) {
        return NavListItemData(kind, {}, {}, nullptr, false, false, open, subtype, 0);
    };
    const NavListItemData folder = item(ItemKindFolder, DocumentSubtypeUnknown);
    const NavListItemData note = item(ItemKindNote, DocumentSubtypeUnknown);
    const NavListItemData qmd = item(ItemKindDocument, DocumentSubtypeQmd);
    const NavListItemData pdf = item(ItemKindDocument, DocumentSubtypePdf, true);
    const NavListItemData doc = item(ItemKindDocument, DocumentSubtypeDoc);
    const NavListItemData other = item(ItemKindDocument, DocumentSubtypeUnknown);
    const NavListItemData unknown = item(ItemKindUnknown, DocumentSubtypeUnknown, true);
    using List = QList<const NavListItemData*>;
    const struct {
        ItemFilter filter;
        List shown;
    } cases[] = {
        {{}, {&folder, &note, &qmd, &pdf, &doc, &other}},
        {{false, false, false, false, true, true}, {&folder, &pdf}}, // opened items only
        {{true, false, false, false, false, false}, {&folder, &note}},
        {{false, false, false, true, false, true}, {&folder, &pdf}},
    };
    for (const auto& expected : cases) {
        List shown;
        for (const NavListItemData* candidate :
             {&folder, &note, &qmd, &pdf, &doc, &other, &unknown})
            if (IsItemVisible(candidate, expected.filter))
                shown << candidate;
        EXPECT_EQ(shown, expected.shown) << "case " << &expected - cases;
    }
}

TEST_F(ItemModelTest, DropsRefuseCyclesSpecialFoldersAndClosedDocumentsIntoLinkedDocuments) {
    const QString outer = Folder();
    const QString inner = Folder(outer);
    const QString note = Add(u"note"_s, inner);
    const QString linked = Add(u"document"_s, u"root"_s, kLinked);
    const QString stored = Add(u"document"_s);
    const QString sibling = Add(u"document"_s, u"root"_s, kLinked);
    const QString deleted = Add(u"note"_s, outer, kDeleted);
    WNavDS* model = Load();

    EXPECT_FALSE(model->CanDrop(Item(outer), Item(outer)));
    EXPECT_FALSE(model->CanDrop(Item(outer), Item(note)));
    EXPECT_TRUE(model->CanDrop(Item(note), Item(outer)));
    EXPECT_TRUE(model->CanDrop(Item(inner), model->GetDeletedItems()));
    for (NavListItemData* special :
         {model->GetNotebook(), model->GetDeletedItems(), model->GetLinkedDocuments()})
        EXPECT_FALSE(model->CanDrop(special, Item(outer)));
    EXPECT_FALSE(model->CanDrop(Item(linked), model->GetLinkedDocuments()));
    EXPECT_TRUE(model->CanDrop(Item(linked), Item(sibling)));
    EXPECT_FALSE(model->CanDrop(Item(note), Item(sibling)));
    EXPECT_FALSE(model->CanDrop(Item(stored), Item(sibling)));

    // Dropped files go into folders only, and never into Linked Documents.
    model->SetDropTargetById(outer);
    EXPECT_TRUE(model->DropTargetAccepts(true));
    model->SetDropTargetById(deleted);
    EXPECT_FALSE(model->DropTargetAccepts(true));
    EXPECT_TRUE(model->DropTargetAccepts(false));
    model->SetDropTargetById(linked);
    EXPECT_FALSE(model->DropTargetAccepts(false));
}

} // namespace
