/*
 * A line edit that delays queries while the user types, using a single-shot timer, and emits at
 * once when the text becomes blank. It turns Escape, Down and Enter into Left and ResultsWanted.
 * The Include Deleted Items action is shared by the options button's menu and the context menu.
 */
#include "ui/CSearchField.h"

#include "ui/AmbrelIcons.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QToolButton>

namespace {

// Sets the tooltip and gives each tool button showing the action the same accessible name; a null
// action is ignored.
void NameButtons(QAction* action, const QString& name) {
    if (action == nullptr)
        return;
    action->setToolTip(name);
    for (QObject* shown : action->associatedObjects()) {
        if (auto* button = qobject_cast<QToolButton*>(shown))
            button->setAccessibleName(name);
    }
}

} // namespace

CSearchField::CSearchField(QWidget* parent) : QLineEdit(parent), m_menu(new QMenu(this)) {
    setObjectName(QStringLiteral("SearchField"));
    setAccessibleName(QStringLiteral("Search notes"));
    setPlaceholderText(QStringLiteral("Search notes and documents"));
    setClearButtonEnabled(true);

    m_menu->setAccessibleName(QStringLiteral("Search options"));
    m_includeDeleted = m_menu->addAction(QStringLiteral("Include Deleted Items"));
    m_includeDeleted->setCheckable(true);
    // Toggling cancels any pending pause and reruns the current text at once, so the hits follow
    // the option.
    connect(m_includeDeleted, &QAction::toggled, this, [this] {
        m_pause.stop();
        Q_EMIT QueryChanged(text());
    });
    QAction* options = addAction(AmbrelIcons::SearchImage(), QLineEdit::LeadingPosition);
    options->setText(QStringLiteral("Search options"));
    connect(options, &QAction::triggered, this,
            [this] { m_menu->popup(mapToGlobal(rect().bottomLeft())); });
    // The field's buttons are named for screen readers as their tooltips name them.
    NameButtons(options, QStringLiteral("Search options"));
    // Looks up the line edit's built-in clear action by object name; if it isn't found, nothing is
    // named.
    NameButtons(findChild<QAction*>(QStringLiteral("_q_qlineeditclearaction")),
                QStringLiteral("Clear search"));

    m_pause.setSingleShot(true);
    m_pause.setInterval(kPauseMs);
    connect(&m_pause, &QTimer::timeout, this, [this] { Q_EMIT QueryChanged(text()); });
    connect(this, &QLineEdit::textChanged, this, &CSearchField::OnTextChanged);
}

bool CSearchField::IncludesDeleted() const {
    return m_includeDeleted->isChecked();
}

void CSearchField::OnTextChanged(const QString& text) {
    // Each non-blank change restarts the pause, so only the text after the last keystroke within
    // kPauseMs is sent.
    if (!text.trimmed().isEmpty()) {
        m_pause.start();
        return;
    }
    m_pause.stop();
    Q_EMIT QueryChanged(text);
}

void CSearchField::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Escape:
        clear();
        Q_EMIT Left();
        return;
    case Qt::Key_Down:
        Q_EMIT ResultsWanted(false);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The results of the text as it stands, not as it was before the pause.
        if (m_pause.isActive()) {
            m_pause.stop();
            Q_EMIT QueryChanged(text());
        }
        Q_EMIT ResultsWanted(true);
        return;
    default:
        QLineEdit::keyPressEvent(event);
    }
}

void CSearchField::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = createStandardContextMenu();
    // The standard menu deletes itself once closed; the shared action belongs to m_menu and
    // outlives it.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addSeparator();
    menu->addAction(m_includeDeleted);
    menu->popup(event->globalPos());
}
