/*
 * Reads screen geometry from Qt; both functions return empty unless the application object is a
 * QGuiApplication.
 */
#include "platform/ScreenMetrics.h"

#include <QGuiApplication>
#include <QScreen>

namespace Platform {

QRect VirtualScreenRect() {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
        return {};
    // A null rectangle united with another gives the other, so the union starts from the first
    // screen.
    QRect all;
    for (const QScreen* screen : QGuiApplication::screens())
        all = all.united(screen->geometry());
    return all;
}

QList<QRect> AvailableScreenRects() {
    QList<QRect> rects;
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
        return rects;
    for (const QScreen* screen : QGuiApplication::screens())
        rects.append(screen->availableGeometry());
    return rects;
}

} // namespace Platform
