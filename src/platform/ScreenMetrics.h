#pragma once

#include <QList>
#include <QRect>

namespace Platform {

// The virtual screen: the union of every screen's geometry; empty without a GUI application.
QRect VirtualScreenRect();
// The usable part of each screen (without the desktop's panels), the primary first; empty
// without a GUI application.
QList<QRect> AvailableScreenRects();

} // namespace Platform
