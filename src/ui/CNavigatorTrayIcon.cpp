#include "ui/CNavigatorTrayIcon.h"

#include "app/CCommandRouter.h"
#include "ui/WMainFrame.h"

#include <QAction>
#include <QGuiApplication>
#include <QIcon>

namespace {

constexpr int kNewNote = 32769;
constexpr int kSnapshotToNewNote = 32771;
constexpr int kOpenDocument = 32774;
constexpr int kStartPanel = 32793;

} // namespace

CNavigatorTrayIcon::CNavigatorTrayIcon(WMainFrame* frame) : QObject(frame), m_frame(frame) {
    AddCommand(QStringLiteral("New Note"), kNewNote);
    AddCommand(QStringLiteral("Take Snapshot to New Note"), kSnapshotToNewNote);
    AddCommand(QStringLiteral("Open Document"), kOpenDocument);
    AddCommand(QStringLiteral("Start Panel"), kStartPanel);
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

void CNavigatorTrayIcon::AddCommand(const QString& text, int commandId) {
    QAction* action = m_menu.addAction(text);
    // Queued, so that the menu (and a tray host waiting for the click's answer) is let go of
    // before a command opens its dialog.
    connect(action, &QAction::triggered, this, [this, commandId] {
        QMetaObject::invokeMethod(
            this, [this, commandId] { m_frame->CommandRouter()->Execute(commandId); },
            Qt::QueuedConnection);
    });
    connect(&m_menu, &QMenu::aboutToShow, action, [this, action, commandId] {
        action->setEnabled(m_frame->CommandRouter()->IsEnabled(commandId));
    });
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
