#pragma once

#include <QMenu>
#include <QObject>
#include <QSystemTrayIcon>

class WMainFrame;

// The navigator's icon in the panel's tray: a click brings the window to the front, or hides it
// when it is in front already, and its menu runs the everyday commands through the window's
// command router. Where the desktop has no tray, it shows nowhere and changes nothing.
class CNavigatorTrayIcon final : public QObject {
    Q_OBJECT
public:
    explicit CNavigatorTrayIcon(WMainFrame* frame);

    QMenu* Menu() { return &m_menu; }
    // What a click on the icon does.
    void ToggleWindow();

private:
    void ShowWindow();

    WMainFrame* m_frame;
    QMenu m_menu;
    QSystemTrayIcon m_icon;
};
