/*
 * Checks where the navigator model places loaded items and which drops it allows. Deleted and
 * linked items are placed under the special folders and keep a restore parent, and the item list
 * puts the special folders first, then the catalog depth-first. CanDrop takes the dragged item
 * first and the target second, and rejects cycles, moving special folders, and moving into or
 * within Linked Documents by anything but a linked sibling.
 */
#include "NavigatorModelFixture.h"

namespace {

class ItemModelTest : public NavigatorModelFixture {};

// Upper- and lower-case flag values are mixed; the item below still lands in Deleted Items with
// Linked Documents as its way back, so both flags are honoured.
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
    // A note deleted from root would return to the Notebook, which stands for root.
    EXPECT_EQ(Item(deletedAtRoot)->GetRestoreParent(), model->GetNotebook());
    EXPECT_EQ(Item(linked)->GetParent(), model->GetLinkedDocuments());
    // A linked document outside Deleted Items has no restore parent.
    EXPECT_EQ(Item(linked)->GetRestoreParent(), nullptr);
    EXPECT_EQ(Item(deletedLinked)->GetParent(), model->GetDeletedItems());
    // For a deleted linked document the folder given when adding is ignored, and the way back is
    // Linked Documents.
    EXPECT_EQ(Item(deletedLinked)->GetRestoreParent(), model->GetLinkedDocuments());

    // The special folders first, then the catalog depth-first in catalog order.
    QStringList order;
    for (const auto& item : model->GetItems())
        order << item->GetItemId();
    // Deleted items appear here at their catalog position under their folders, not under Deleted
    // Items.
    EXPECT_EQ(order, QStringList({u"Linked Documents"_s, u"Deleted Items"_s, u"root"_s, folder,
                                  deletedNote, deletedLinked, plain, deletedAtRoot, linked}));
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
    // The note lies inside outer, so this drop would create a cycle.
    EXPECT_FALSE(model->CanDrop(Item(outer), Item(note)));
    for (NavListItemData* special :
         {model->GetNotebook(), model->GetDeletedItems(), model->GetLinkedDocuments()})
        EXPECT_FALSE(model->CanDrop(special, Item(outer)));
    // A linked document may be dropped on a linked sibling but not on the Linked Documents folder
    // itself, and a note or a stored document may not join that way.
    EXPECT_FALSE(model->CanDrop(Item(linked), model->GetLinkedDocuments()));
    EXPECT_TRUE(model->CanDrop(Item(linked), Item(sibling)));
    EXPECT_FALSE(model->CanDrop(Item(note), Item(sibling)));
    EXPECT_FALSE(model->CanDrop(Item(stored), Item(sibling)));

    // Dropped files go into folders only, and never into Linked Documents.
    model->SetDropTargetById(deleted);
    EXPECT_FALSE(model->DropTargetAccepts(true));
    EXPECT_TRUE(model->DropTargetAccepts(false));
    // A linked document as target refuses even in the case the deleted note accepted.
    model->SetDropTargetById(linked);
    EXPECT_FALSE(model->DropTargetAccepts(false));
}

} // namespace
