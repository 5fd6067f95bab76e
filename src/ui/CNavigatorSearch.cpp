/*
 * Couples the search field, progress label, result list and page stack to the search service and
 * the navigator data source. The first query that replaces the tree with results snapshots the
 * tree's selection and its closed ancestor folders. An emptied field swaps the tree back and
 * restores that snapshot only if a hit was selected meanwhile. Every action on a hit goes through
 * SelectHit. SetService and the destructor install and remove the service's change callback.
 */
#include "ui/CNavigatorSearch.h"

#include "navigator/WNavDS.h"
#include "navigator/WNavigatorTree.h"
#include "search/ISearchService.h"
#include "ui/CSearchField.h"
#include "ui/CSearchResultList.h"
#include "ui/PopupMenu.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QStackedWidget>

#include <utility>

namespace {

// The Rename entries of the folder, document and note menus.
const QList<int> kRenameCommands{32857, 32874, 32893};

// A negative total means the count is not known yet; otherwise, for example, 1200 of 5000 gives
// "Indexing 1,200 of 5,000 notes".
QString ProgressText(const SearchProgress& progress) {
    if (progress.total < 0)
        return QStringLiteral("Indexing\u2026");
    // The product's texts are English, and so are their numbers.
    const QLocale english(QLocale::English);
    return QStringLiteral("Indexing %1 of %2 notes")
        .arg(english.toString(progress.indexed), english.toString(progress.total));
}

// Notes the closed folders above the item, which selecting it opens.
void NoteClosedAbove(const NavListItemData* item, QSet<QString>* closed) {
    // Starts at the parent, so the item itself is never noted; a null item notes nothing.
    for (const NavListItemData* folder = item != nullptr ? item->GetParent() : nullptr;
         folder != nullptr; folder = folder->GetParent()) {
        if (!folder->IsExpanded())
            closed->insert(folder->GetItemId());
    }
}

} // namespace

CNavigatorSearch::CNavigatorSearch(CSearchField* field, QLabel* progress,
                                   CSearchResultList* results, QStackedWidget* pages,
                                   WNavigatorTree* tree)
    : QObject(field), m_field(field), m_progress(progress), m_results(results), m_pages(pages),
      m_tree(tree) {
    connect(field, &CSearchField::QueryChanged, this, &CNavigatorSearch::RunQuery);
    connect(field, &CSearchField::Left, this, &CNavigatorSearch::LeaveToTree);
    // Down moves focus into the list and Enter opens the current hit; both do nothing while the
    // tree is shown or the list is empty.
    connect(field, &CSearchField::ResultsWanted, this, [this](bool open) {
        if (!ShowsResults() || m_results->count() == 0)
            return;
        if (open)
            Open(m_results->CurrentItemId());
        else
            m_results->setFocus();
    });
    connect(results, &CSearchResultList::OpenRequested, this, &CNavigatorSearch::Open);
    connect(results, &CSearchResultList::MenuRequested, this, &CNavigatorSearch::ShowMenu);
    // Clearing a non-empty field emits QueryChanged at once, which brings the tree back before
    // focus moves to it.
    connect(results, &CSearchResultList::Left, this, [this] {
        m_field->clear();
        LeaveToTree();
    });
    // Lets eventFilter catch the Find shortcut pressed in the tree.
    tree->installEventFilter(this);
    SetService(nullptr);
}

CNavigatorSearch::~CNavigatorSearch() {
    if (m_service != nullptr)
        m_service->SetChangeCallback({});
}

void CNavigatorSearch::SetService(ISearchService* service) {
    if (m_service != nullptr)
        m_service->SetChangeCallback({});
    m_service = service;
    m_field->clear();
    m_field->setVisible(service != nullptr);
    if (service != nullptr)
        service->SetChangeCallback([this] { OnServiceChanged(); });
    ShowProgress();
}

bool CNavigatorSearch::ShowsResults() const {
    return m_pages->currentWidget() == m_results;
}

void CNavigatorSearch::RunQuery(const QString& query) {
    m_query = query;
    // No service, or a blank query, returns to the tree and restores its earlier state.
    if (m_service == nullptr || query.trimmed().isEmpty()) {
        ShowTree(true);
        return;
    }
    // The snapshot is taken only on the change from tree to results, so later keystrokes don't
    // overwrite it with selections made from hits.
    if (!ShowsResults()) {
        TreeState state;
        if (const NavListItemData* selected = WNavDS::Instance()->GetSelected()) {
            state.selectedId = selected->GetItemId();
            NoteClosedAbove(selected, &state.closed);
        }
        m_treeState = std::move(state);
    }
    // Replaces the list's hits with at most kHitLimit new ones, following the field's Include
    // Deleted Items choice.
    m_results->ShowHits(m_service->Find(query, m_field->IncludesDeleted(), kHitLimit));
    m_pages->setCurrentWidget(m_results);
}

void CNavigatorSearch::OnServiceChanged() {
    ShowProgress();
    if (ShowsResults())
        RunQuery(m_query);
}

void CNavigatorSearch::ShowProgress() {
    const bool busy = m_service != nullptr && m_service->Progress().Busy();
    if (busy)
        m_progress->setText(ProgressText(m_service->Progress()));
    m_progress->setVisible(busy);
}

void CNavigatorSearch::ShowTree(bool restore) {
    // Takes the snapshot out first, so it is used at most once whether or not it is restored.
    std::optional<TreeState> state = std::exchange(m_treeState, std::nullopt);
    if (ShowsResults()) {
        const bool hadFocus = m_results->hasFocus();
        m_pages->setCurrentWidget(m_tree);
        m_results->clear();
        if (hadFocus)
            m_tree->setFocus();
    }
    // Nothing to undo unless a hit was selected since the snapshot; otherwise the tree is as the
    // user left it.
    if (!restore || !state || !state->touched)
        return;
    WNavDS* model = WNavDS::Instance();
    // The earlier item may have been removed meanwhile; then the selection stays where the hits
    // left it.
    if (!state->selectedId.isEmpty() && model->FindItem(state->selectedId) != nullptr)
        model->SelectById(state->selectedId);
    // Folds back the folders that were closed before, including those above hits, skipping any
    // that were removed or are already closed.
    for (const QString& folderId : std::as_const(state->closed)) {
        if (NavListItemData* folder = model->FindItem(folderId); folder && folder->IsExpanded())
            model->SetExpanded(folder, false);
    }
}

void CNavigatorSearch::SelectHit(const QString& itemId) {
    WNavDS* model = WNavDS::Instance();
    if (m_treeState) {
        m_treeState->touched = true;
        // Records the closed folders above the hit before selecting it, because selecting opens
        // them.
        NoteClosedAbove(model->FindItem(itemId), &m_treeState->closed);
    }
    model->SelectById(itemId);
}

void CNavigatorSearch::Open(const QString& itemId) {
    const NavListItemData* record = WNavDS::Instance()->FindItem(itemId);
    if (record == nullptr)
        return;
    // Opening a folder would only fold it in the hidden tree: the user sees it there instead.
    if (record->GetKind() == ItemKindFolder) {
        ShowInTree(itemId);
        return;
    }
    SelectHit(itemId);
    WNavDS::Instance()->OpenSelected();
}

void CNavigatorSearch::ShowInTree(const QString& itemId) {
    if (WNavDS::Instance()->FindItem(itemId) == nullptr)
        return;
    SelectHit(itemId);
    // Drops the snapshot, so the field's clearing returns to the tree but leaves the hit selected
    // and its folders open.
    m_treeState.reset();
    m_field->clear();
    m_tree->setFocus();
}

void CNavigatorSearch::ShowMenu(const QString& itemId, const QPoint& globalPos) {
    if (WNavDS::Instance()->FindItem(itemId) == nullptr)
        return;
    // The tree's entries act on the selection.
    SelectHit(itemId);
    // Uses the tree's menu for the item; when there is none, an empty menu parented to the list
    // holds only the Show in tree entry.
    std::unique_ptr<QMenu> menu = m_tree->MenuFor(itemId);
    if (!menu)
        menu = std::make_unique<QMenu>(m_results);
    else
        menu->addSeparator();
    QAction* show = menu->addAction(QStringLiteral("Show in tree"));
    QAction* chosen = RunPopupMenu(menu, globalPos);
    // Rename edits the title in place, in the tree; the command runs once the menu is gone.
    if (chosen == show || (chosen != nullptr && kRenameCommands.contains(chosen->data().toInt())))
        ShowInTree(itemId);
}

void CNavigatorSearch::LeaveToTree() {
    m_tree->setFocus();
}

bool CNavigatorSearch::eventFilter(QObject* watched, QEvent* event) {
    // Find pressed in the tree, and only while a service exists, focuses the field, selects its
    // text and consumes the key.
    if (watched == m_tree && event->type() == QEvent::KeyPress && m_service != nullptr &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Find)) {
        m_field->setFocus(Qt::ShortcutFocusReason);
        m_field->selectAll();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
