#pragma once

#include <QMenu>
#include <QPoint>

#include <memory>

// Runs a menu in its own loop and answers the entry chosen. The menu's parent, and the menu with
// it, may be destroyed inside that loop (the window closed by SIGTERM or a hand-over while the
// menu is open): the answer is then null, and the menu is not freed a second time.
QAction* RunPopupMenu(std::unique_ptr<QMenu> menu, const QPoint& at);
