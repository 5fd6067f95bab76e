#include "NavigatorTreeFixture.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

#include <functional>
#include <utility>

namespace {

class NavigatorTreeTest : public NavigatorTreeFixture {};

// The tree's items, depth-first: depth, title, expansion and picture of each.
QStringList Picture(const QTreeWidget& tree) {
    QStringList lines;
    QList<std::pair<QTreeWidgetItem*, int>> pending;
    for (int index = tree.topLevelItemCount() - 1; index >= 0; --index)
        pending.append({tree.topLevelItem(index), 0});
    while (!pending.isEmpty()) {
        const auto [item, depth] = pending.takeLast();
        const QImage image = item->icon(0).pixmap(16).toImage();
        lines.append(
            u"%1%2 %3 %4"_s.arg(QString(depth, u' '), item->text(0))
                .arg(item->isExpanded())
                .arg(qHashBits(image.constBits(), static_cast<size_t>(image.sizeInBytes()))));
        for (int index = item->childCount() - 1; index >= 0; --index)
            pending.append({item->child(index), depth + 1});
    }
    return lines;
}

// After each change the tree that followed the model from one idle pass to the next must look
// exactly like a tree built afresh from the model.
TEST_F(NavigatorTreeTest, FollowingChangesGivesTheTreeAFullRebuildGives) {
    const QString folder = Folder();
    const QString inner = Folder(folder);
    const QString deep = Add(u"note"_s, inner, {{u"title"_s, u"Deep"_s}});
    const QString note = Add(u"note"_s, folder, {{u"title"_s, u"Note"_s}});
    const QString other = Add(u"note"_s, u"root"_s, {{u"title"_s, u"Other"_s}});
    const QString target = Folder();
    WNavDS* model = Show();
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"rename",
         [&] {
             Update(note, {{u"title"_s, u"Renamed"_s}});
         }},
        {"expand", [&] { model->SetExpanded(Item(inner), true); }},
        {"open", [&] { Update(other, kOpen); }},
        {"opened items only", [&] { model->ToggleOpenedItemsOnly(); }},
        {"open after the filter switch", [&] { Update(deep, kOpen); }},
        {"close under the filter",
         [&] {
             Update(other, {{u"open"_s, u"false"_s}});
         }},
        {"all items again", [&] { model->ToggleOpenedItemsOnly(); }},
        {"subtree moved", [&] { model->MoveItemTo(Item(inner), Item(target)); }},
        {"moved before a note", [&] { model->MoveItemTo(Item(other), Item(note)); }},
        {"new note in the moved subtree",
         [&] {
             model->SelectById(deep);
             model->NewNote(nullptr, nullptr);
         }},
        {"new folder", [&] { model->NewFolder(nullptr); }},
        {"linked", [&] { model->LinkDocument(WriteFile(u"report.pdf"_s, "%PDF-1.4"), false); }},
        {"subtree deleted and restored",
         [&] {
             model->SelectById(target);
             model->DeleteSelected();
             tree->OnIdle();
             model->SelectById(target);
             model->RestoreSelected();
         }},
        {"deleted",
         [&] {
             model->SelectById(folder);
             model->DeleteSelected();
         }},
        {"removed for good", [&] { model->EmptyDeletedItems(); }},
        // Last, as the list is then out of order and every later change walks.
        {"restored into its folder, which has moved past it in the list",
         [&] {
             model->SelectById(deep);
             model->DeleteSelected();
             model->MoveItemTo(Item(inner), Item(target));
             model->SetExpanded(Item(target), true);
             tree->OnIdle();
             model->SelectById(deep);
             model->RestoreSelected();
         }},
    };
    // The walk over every record sets each node from the model whatever state it found; a
    // second tree would take the changes from the first one and make it walk too.
    for (const auto& [what, change] : changes) {
        change();
        tree->OnIdle();
        const QStringList followed = Picture(*tree);
        const QString current = tree->currentItem()->text(0);
        model->GetChangeLog().StructureChanged();
        tree->Rebuild();
        EXPECT_EQ(followed, Picture(*tree)) << what;
        EXPECT_EQ(current, tree->currentItem()->text(0)) << what;
    }
    WNavigatorTree fresh;
    fresh.Rebuild();
    EXPECT_EQ(Picture(*tree), Picture(fresh));
}

// Where the tree cannot follow the changes it walks every record: a model read again from the
// catalog, which has new records throughout, or any change once the log overflowed.
TEST_F(NavigatorTreeTest, AWalkOverEveryRecordShowsWhatTheModelNowHolds) {
    const QString first = Add(u"note"_s, u"root"_s, {{u"title"_s, u"First"_s}});
    const QString gone = Add(u"note"_s, u"root"_s, {{u"title"_s, u"Gone"_s}});
    const QString last = Add(u"note"_s, u"root"_s, {{u"title"_s, u"Last"_s}});
    WNavDS* model = Show();
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"moved within its folder",
         [&] {
             model->MoveItemTo(Item(last), Item(first));
             model->GetChangeLog().StructureChanged();
         }},
        {"read again",
         [&] {
             ASSERT_EQ(service->DeleteItem(gone), S_OK);
             Add(u"note"_s, u"root"_s, {{u"title"_s, u"New"_s}});
             model->Load();
         }},
    };
    for (const auto& [what, change] : changes) {
        change();
        tree->OnIdle();
        WNavigatorTree fresh;
        fresh.Rebuild();
        EXPECT_EQ(Picture(*tree), Picture(fresh)) << what;
    }
}

TEST_F(NavigatorTreeTest, RenameKeepsTheTitleForEmptyText) {
    const QString note = Add(u"note"_s, u"root"_s, {{u"title"_s, u"Kept"_s}});
    WNavDS* model = Show();
    auto renameTo = [&](const QString& text) {
        model->SelectById(note);
        tree->OnIdle();
        EXPECT_TRUE(router->Execute(32893)); // the rename entry of the note's menu
        QLineEdit* editor = Editor();
        ASSERT_NE(editor, nullptr);
        editor->setText(text);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(editor, &enter);
        QApplication::processEvents();
        tree->OnIdle();
    };
    renameTo(QString());
    EXPECT_EQ(Item(note)->GetTitle(), u"Kept"_s);
    renameTo(u"Minutes"_s);
    EXPECT_EQ(Item(note)->GetTitle(), u"Minutes"_s);
    EXPECT_EQ(CatalogValue(note, u"title"_s), u"Minutes"_s);
    EXPECT_EQ(TreeItem(note)->text(0), u"Minutes"_s);
}

// A close or SIGTERM while the menu is open destroys the tree, and its menu with it, inside the
// menu's own loop.
TEST_F(NavigatorTreeTest, TheTreeDestroyedWhileItsMenuIsOpenTakesTheMenuAlongOnce) {
    const QString note = Add(u"note"_s);
    Show();
    const QPoint at = At(note);
    QWidget* viewport = tree->viewport();
    QTimer::singleShot(0, [this] { tree.release()->deleteLater(); });
    Press(at, Qt::RightButton);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &event);
    EXPECT_EQ(tree, nullptr);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

TEST_F(NavigatorTreeTest, ACancelledDragStaysCancelledUntilTheNextPress) {
    const QString folder = Folder();
    const QString dragged = Add(u"note"_s);
    const QString other = Add(u"note"_s);
    WNavDS* model = Show();
    const std::pair<const char*, std::function<void()>> cancels[] = {
        {"Escape", [&] { Key(Qt::Key_Escape); }},
        // The menu's commands act on the item right-clicked.
        {"right click",
         [&] {
             Press(At(other), Qt::RightButton);
             EXPECT_EQ(model->GetSelected(), Item(other));
         }},
        {"modal box",
         [&] {
             QDialog box(tree.get());
             box.setWindowModality(Qt::ApplicationModal);
             box.show();
             QApplication::processEvents();
             EXPECT_FALSE(tree->IsDragging()) << "while the box is open";
         }},
    };
    for (const auto& [name, cancel] : cancels) {
        SCOPED_TRACE(name);
        model->SelectById(dragged);
        tree->OnIdle();
        Press(At(dragged));
        MoveHeld(At(folder));
        ASSERT_TRUE(tree->IsDragging());
        cancel();
        EXPECT_FALSE(tree->IsDragging());
        MoveHeld(At(folder) + QPoint(0, 3));
        EXPECT_FALSE(tree->IsDragging());
        Release(At(folder));
        EXPECT_EQ(Item(dragged)->GetParent(), model->GetNotebook());
        EXPECT_EQ(Item(other)->GetParent(), model->GetNotebook());
    }

    // The item pressed is the one that moves, whatever selects another one meanwhile.
    model->SelectById(dragged);
    tree->OnIdle();
    Press(At(dragged));
    MoveHeld(At(folder));
    model->SelectById(other);
    Release(At(folder));
    EXPECT_EQ(Item(dragged)->GetParent(), Item(folder));
    EXPECT_EQ(Item(other)->GetParent(), model->GetNotebook());

    // A press on empty space drags nothing, not the item pressed before it.
    const QPoint below(40, tree->viewport()->height() - 5);
    ASSERT_EQ(tree->itemAt(below), nullptr);
    Press(below);
    MoveHeld(At(other));
    EXPECT_FALSE(tree->IsDragging());
    Release(At(other));
}

} // namespace
