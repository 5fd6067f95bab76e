#pragma once

#include <QMenu>
#include <QPoint>

#include <memory>

// Runs a menu in its own loop and answers the entry chosen, which lives as long as the caller
// keeps the menu. The menu's parent, and the menu with it, may be destroyed inside that loop (the
// window closed by SIGTERM or a hand-over while the menu is open): the answer is then null, and
// the caller's pointer is let go without freeing the menu a second time.
QAction* RunPopupMenu(std::unique_ptr<QMenu>& menu, const QPoint& at);
