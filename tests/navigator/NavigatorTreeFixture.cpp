/*
 * Drives a shown WNavigatorTree wired to a command router that has the navigator commands
 * registered. SetUp builds the catalog fixture first, then the router and tree; TearDown destroys
 * the tree before the router it was given. Show loads the model and runs one idle pass plus
 * pending events so the tree holds the items, and At, Press, MoveHeld, Release and Key send real
 * events to the viewport or tree.
 */
#include "NavigatorTreeFixture.h"

#include "app/CNavigatorCommands.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

void NavigatorTreeFixture::SetUp() {
    NavigatorModelFixture::SetUp();
    router = std::make_unique<CCommandRouter>();
    tree = std::make_unique<WNavigatorTree>();
    tree->SetCommandRouter(router.get());
    CNavigatorCommands::Register(*router, tree.get());
    tree->resize(240, 200);
    tree->show();
}

void NavigatorTreeFixture::TearDown() {
    // The tree holds the router's pointer, so it goes first.
    tree.reset();
    router.reset();
    NavigatorModelFixture::TearDown();
}

WNavDS* NavigatorTreeFixture::Show() {
    WNavDS* model = Load();
    tree->OnIdle();
    QApplication::processEvents();
    return model;
}

QPoint NavigatorTreeFixture::At(const QString& itemId) const {
    const QRect rect = tree->visualItemRect(TreeItem(itemId));
    // 20 pixels in from the row's left edge, at its vertical middle.
    return QPoint(rect.left() + 20, rect.center().y());
}

void NavigatorTreeFixture::Mouse(QEvent::Type type, const QPoint& at, Qt::MouseButton button,
                                 Qt::MouseButtons held) {
    QWidget* viewport = tree->viewport();
    QMouseEvent event(type, at, viewport->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(viewport, &event);
}

void NavigatorTreeFixture::Key(int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(tree.get(), &press);
}

QLineEdit* NavigatorTreeFixture::Editor() const {
    // The first visible line edit; hidden leftovers are passed over.
    for (auto* editor : tree->viewport()->findChildren<QLineEdit*>()) {
        if (editor->isVisible())
            return editor;
    }
    return nullptr;
}
