/*
 * Accepts drags from outside the program onto a tree viewport. An event filter on the viewport
 * catches drag and drop events, picks a drop operation by MIME format and asks IDropFeedback
 * whether the place under the cursor takes a drop. The state goes from Idle to Examining on entry,
 * to Accepted when the data and action pass, and back to Idle on drop or leave. m_current points
 * at an operation only while a drag is being judged or dropped. The operations are owned by
 * m_operations and keyed by format, and the rest of the code only borrows pointers into it.
 */
#include "drop/CDropTarget.h"

#include "drop/CNavigatorClipboardDropOperation.h"
#include "drop/CNavigatorFileDropOperation.h"
#include "drop/IDropFeedback.h"

#include <QDropEvent>
#include <QMimeData>
#include <QWidget>

namespace {

// A drop only ever copies or links: a source that deletes what it moved would lose the file.
// Qt::IgnoreAction when the source offers neither.
Qt::DropAction DropActionFor(const QDropEvent* event) {
    // Copy wins over link when both are offered: a source offering Move|Link gets LinkAction, and
    // one offering only Move gets IgnoreAction, which refuses the drag.
    const Qt::DropActions offered = event->possibleActions();
    if (offered.testFlag(Qt::CopyAction))
        return Qt::CopyAction;
    if (offered.testFlag(Qt::LinkAction))
        return Qt::LinkAction;
    return Qt::IgnoreAction;
}

} // namespace

// Parented to the viewport, so it is destroyed with it. A null feedback makes the filter pass
// every event on.
CDropTarget::CDropTarget(QWidget* viewport, IDropFeedback* feedback)
    : QObject(viewport), m_viewport(viewport), m_feedback(feedback) {
    RegisterDropOperations();
    if (viewport != nullptr) {
        viewport->setAcceptDrops(true);
        viewport->installEventFilter(this);
    }
}

CDropTarget::~CDropTarget() = default;

void CDropTarget::RegisterDropOperations() {
    // Filling only an empty table keeps a repeated call from changing the registered operations.
    if (!m_operations.empty())
        return;
    m_operations.emplace(QStringLiteral("text/uri-list"),
                         std::make_unique<CNavigatorFileDropOperation>());
    m_operations.emplace(QStringLiteral("text/plain"),
                         std::make_unique<CNavigatorClipboardDropOperation>());
}

CBasicOperationHandler* CDropTarget::ChooseOperation(const QMimeData* data) const {
    if (data == nullptr)
        return nullptr;
    const QStringList formats = data->formats();
    // Formats are tried in the order the data lists them, so the first format with an operation
    // wins. For example, data listing text/uri-list before text/plain goes to the file operation.
    for (const QString& format : formats) {
        const auto found = m_operations.find(format);
        if (found != m_operations.end())
            return found->second.get();
    }
    return nullptr;
}

bool CDropTarget::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_viewport || m_feedback == nullptr)
        return false;
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: {
        // All three event types arrive as QDropEvent, because QDragEnterEvent and QDragMoveEvent
        // derive from it.
        auto* drop = static_cast<QDropEvent*>(event);
        // A drag of the program's own (an item moved inside the tree) is the tree's.
        if (drop->source() != nullptr)
            return false;
        if (event->type() == QEvent::DragEnter)
            OnDragEnter(drop);
        else if (event->type() == QEvent::DragMove)
            OnDragMove(drop);
        else
            OnDrop(drop);
        // Returning true keeps the viewport's own drag handling away from every outside drag,
        // whether accepted or not.
        return true;
    }
    case QEvent::DragLeave:
        // A refused entry leaves the state at Examining, not Idle, so its leave still runs the
        // cleanup. Only a drag the filter never entered goes on to the tree.
        if (m_state == DragState::Idle)
            return false;
        OnDragLeave();
        return true;
    default:
        return false;
    }
}

void CDropTarget::OnDragEnter(QDropEvent* event) {
    m_state = DragState::Examining;
    m_current = ChooseOperation(event->mimeData());
    const Qt::DropAction action = DropActionFor(event);
    // CanAccept must return exactly 1; any other value refuses. An ignored entry means Qt sends
    // this target no moves or drop for that drag.
    if (action == Qt::IgnoreAction || m_current == nullptr ||
        m_current->CanAccept(event->mimeData()) != 1) {
        event->ignore();
        return;
    }
    m_state = DragState::Accepted;
    event->setDropAction(action);
    event->accept();
}

void CDropTarget::OnDragMove(QDropEvent* event) {
    const Qt::DropAction action = DropActionFor(event);
    // Short-circuit order matters: DragOverFromOutside, which draws marks and scrolls, only runs
    // once the state and action have passed.
    if (m_state == DragState::Accepted && action != Qt::IgnoreAction &&
        m_feedback->DragOverFromOutside(event->position().toPoint())) {
        event->setDropAction(action);
        event->accept();
    } else {
        event->ignore();
    }
}

void CDropTarget::OnDrop(QDropEvent* event) {
    // Qt delivers a drop only after an accepted entry, so the data was found acceptable; the
    // place is checked again, because the rows may have scrolled under a resting cursor.
    const Qt::DropAction action = DropActionFor(event);
    const bool accepted = m_state == DragState::Accepted && action != Qt::IgnoreAction &&
                          m_feedback->DropTargetAt(event->position().toPoint());
    // The state and insertion mark are cleared before Perform runs, while the model's drop target
    // set by DropTargetAt stays for the operation to use.
    m_state = DragState::Idle;
    m_feedback->RemoveInsertionMark();
    // The operation is chosen again from the drop's own data rather than reusing the pointer
    // picked at entry.
    m_current = accepted ? ChooseOperation(event->mimeData()) : nullptr;
    // Only a result of 1 accepts the drop with the chosen action. A refused drop, which gives 0
    // here, and any other result both ignore it.
    const int result = m_current != nullptr ? m_current->Perform(event->mimeData()) : 0;
    m_current = nullptr;
    m_feedback->EndExternalDrag();
    if (result == 1) {
        event->setDropAction(action);
        event->accept();
    } else {
        event->ignore();
    }
}

// The same cleanup as the end of a drop, without an operation: remove the mark, reset the state
// and pointer, then end the outside drag.
void CDropTarget::OnDragLeave() {
    m_feedback->RemoveInsertionMark();
    m_state = DragState::Idle;
    m_current = nullptr;
    m_feedback->EndExternalDrag();
}
