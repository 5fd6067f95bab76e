#pragma once

#include <QList>
#include <QRect>

// Where the navigator's window opens: at its stored place while enough of it can be reached
// there, else moved back onto a screen.
class WindowPlacement {
public:
    // The part of a window's outer rectangle taken to be its title bar.
    static constexpr int kTitleBarHeight = 32;
    // How much of the title bar's width must lie on one screen.
    static constexpr int kReachableWidth = 100;

    // The outer rectangle as it is while its title bar lies on one of the screens (their
    // usable rectangles, the primary first) with at least 100 pixels of its width; otherwise
    // the same size moved the least way onto the screen nearest to it, its top left corner on
    // the screen's when it is larger. Without screens the rectangle is kept.
    static QRect Reachable(const QRect& window, const QList<QRect>& screens);
};
