/*
 * Decides whether a stored window can still be grabbed by its title bar on some screen. When it
 * cannot, the window is slid, unresized, onto the screen nearest its centre.
 */
#include "app/WindowPlacement.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace {

// How far a point lies outside a rectangle, along the axes.
int Distance(const QPoint& point, const QRect& rect) {
    // QRect's right and bottom are inclusive. A point inside gives 0; the point (2000, 50) against
    // x 0..1919 gives 81.
    const int dx = std::max({rect.left() - point.x(), 0, point.x() - rect.right()});
    const int dy = std::max({rect.top() - point.y(), 0, point.y() - rect.bottom()});
    return dx + dy;
}

bool TitleBarOn(const QRect& window, const QRect& screen) {
    const QRect titleBar(window.left(), window.top(), window.width(),
                         std::min(window.height(), WindowPlacement::kTitleBarHeight));
    const QRect shown = titleBar.intersected(screen);
    // The strip's full height must be on this screen. A 60-pixel-wide window needs all 60 pixels
    // shown; a wider one needs 100.
    return shown.height() == titleBar.height() &&
           shown.width() >= std::min(window.width(), WindowPlacement::kReachableWidth);
}

} // namespace

QRect WindowPlacement::Reachable(const QRect& window, const QList<QRect>& screens) {
    if (screens.isEmpty() ||
        std::any_of(screens.begin(), screens.end(),
                    [&window](const QRect& screen) { return TitleBarOn(window, screen); }))
        return window;
    const QRect* nearest = &screens.first();
    int nearestDistance = std::numeric_limits<int>::max();
    for (const QRect& screen : screens) {
        const int distance = Distance(window.center(), screen);
        // Strict less-than keeps the earlier screen on a tie, so the primary wins.
        if (distance < nearestDistance) {
            nearest = &screen;
            nearestDistance = distance;
        }
    }
    const QRect& screen = *nearest;
    // With a screen spanning x 0..1919, an 800-wide window at 1800 is moved to 1120. A window
    // wider than the screen takes the screen's left edge.
    const int left = std::clamp(window.left(), screen.left(),
                                std::max(screen.left(), screen.right() + 1 - window.width()));
    const int top = std::clamp(window.top(), screen.top(),
                               std::max(screen.top(), screen.bottom() + 1 - window.height()));
    return QRect(QPoint(left, top), window.size());
}
