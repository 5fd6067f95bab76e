#include "ui/CNavigatorTrayIcon.h"

#include "app/CCommandRouter.h"
#include "common/StringTable.h"
#include "ui/WMainFrame.h"

#include <QAction>
#include <QGuiApplication>
#include <QIcon>

CNavigatorTrayIcon::CNavigatorTrayIcon(WMainFrame* frame) : QObject(frame), m_frame(frame) {
    // The window's own entries: they run from the event loop once the menu has closed, and
    // follow the command table's enabled state.
    CCommandRouter* router = m_frame->CommandRouter();
    for (const int id : {StringId::NewNote, StringId::SnapshotToNewNote, StringId::OpenDocument,
                         StringId::StartPanel})
        m_menu.addAction(router->Action(id));
    router->WatchMenu(&m_menu);
    m_menu.addSeparator();
    connect(m_menu.addAction(QStringLiteral("Show Navigator")), &QAction::triggered, this,
            &CNavigatorTrayIcon::ShowWindow);
    // As the window's own close does: the other programs' windows close, then the navigator.
    connect(m_menu.addAction(QStringLiteral("Quit")), &QAction::triggered, m_frame,
            &QWidget::close);

    m_icon.setIcon(QIcon::fromTheme(QStringLiteral("quillmark-ambrel"),
                                    QIcon(QStringLiteral(":/desktop/quillmark-ambrel.svg"))));
    m_icon.setToolTip(QStringLiteral("Quillmark Ambrel"));
    m_icon.setContextMenu(&m_menu);
    connect(&m_icon, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::Trigger)
                    ToggleWindow();
            });
    // Without a windowing system (offscreen) there is no panel to show it in.
    if (QGuiApplication::platformName() != u"offscreen")
        m_icon.show();
}

void CNavigatorTrayIcon::ToggleWindow() {
    if (m_frame->isVisible() && m_frame->isActiveWindow() && !m_frame->isMinimized())
        m_frame->hide();
    else
        ShowWindow();
}

void CNavigatorTrayIcon::ShowWindow() {
    m_frame->showNormal();
    m_frame->raise();
    m_frame->activateWindow();
}
