/*
 * A QPointer sees the menu destroyed during exec, so the pointer is released instead of freed.
 */
#include "ui/PopupMenu.h"

#include <QPointer>

QAction* RunPopupMenu(std::unique_ptr<QMenu>& menu, const QPoint& at) {
    const QPointer<QMenu> open = menu.get();
    QAction* chosen = menu->exec(at);
    if (!open) {
        // Its parent took it along.
        (void)menu.release();
        return nullptr;
    }
    return chosen;
}
