/*
 * Opens, closes, prints and sends the notebook's notes and documents by driving the note tool, the
 * viewer, the bridge and the blog library from WNavDS. Folder-wide actions go through Walk, which
 * has the data store report a folder's descendants into a FolderWalk and returns the records found
 * in catalog order. Opening an item first marks it open in the catalog through UpdateItem and only
 * then shows its window. The blog service is built once, on first use, from a factory that
 * SetBlogServiceFactory stores for the whole process. CloseAllWindowsAndWait asks every window to
 * close, then keeps events and the idle hook running until the windows have gone or the wait runs
 * out.
 */
#include "navigator/WNavDS.h"

#include "catalog/IDataStoreService.h"
#include "common/ReleasePtr.h"
#include "common/StringTable.h"
#include "dataexchange/IDataStoreReporter.h"
#include "dataexchange/WProperties.h"
#include "libs/postwick/IPostwick.h"
#include "libs/toolwell/IItemLink.h"
#include "libs/toolwell/IQmBridge.h"
#include "libs/toolwell/ItemIdentifier.h"
#include "libs/toolwell/WordProcessor.h"
#include "messaging/CCloseAllWindows.h"
#include "messaging/INoteToolService.h"
#include "messaging/IViewerService.h"
#include "messaging/IWindowService.h"
#include "navigator/ItemProperties.h"
#include "platform/AppFolders.h"
#include "platform/IMessageBox.h"
#include "platform/IWaitCursor.h"
#include "platform/PostedMessageBox.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QThread>
#include <QTimer>

namespace {

using namespace ItemProperties;
using namespace Qt::StringLiterals;

// The Send to choices of the bridge.
constexpr int kWordProcessor = 0;
// The value 1 opens the item in the desktop's default program. The value 2 asks the user each
// time, and SendSelectedToWordProcessor maps the answer back to 0 or 1.
constexpr int kDesktopProgram = 1;
constexpr int kAskEachTime = 2;

// Uses a posted box, so the caller returns before the user answers.
void TellNoWordProcessor() {
    Platform::PostedMessageBox::Instance().Post(WordProcessor::WhyNotFound(),
                                                LoadString(StringId::ProductName),
                                                Platform::MessageBoxStyle::IconWarning);
}

// Gives an empty property set, never null, when there is no data store service.
PropertiesPtr CatalogProperties(const QString& itemId) {
    PropertiesPtr properties(DataExchange::CreateProperties());
    if (IDataStoreService* service = GetDataStoreService())
        service->GetProperties(itemId, properties.get());
    return properties;
}

// Every record below a folder in catalog order, depth-first, descending only into folders
// that `descend` accepts: one walk of the catalog, one index lookup per item.
class FolderWalk final : public IDataStoreReporter {
public:
    // The model is only read, through FindItem, and must outlive the walk.
    FolderWalk(const WNavDS& model, std::function<bool(const NavListItemData*)> descend)
        : m_model(model), m_descend(std::move(descend)) {}

    // Ids that the model does not hold are not recorded, but they still become m_last, so their
    // children are skipped as well.
    HRESULT ReportItem(const QString& identifier) override {
        m_last = m_model.FindItem(identifier);
        if (m_last != nullptr)
            m_records.append(m_last);
        return S_OK;
    }
    // Answers for the item reported last: 1 skips its subtree when that item is unknown or
    // `descend` refuses it, and 0 lets the walk go into it.
    int SkipChildren() override { return m_last == nullptr || !m_descend(m_last) ? 1 : 0; }

    const QList<NavListItemData*>& Records() const { return m_records; }

private:
    const WNavDS& m_model;
    std::function<bool(const NavListItemData*)> m_descend;
    NavListItemData* m_last = nullptr;
    QList<NavListItemData*> m_records;
};

// The folder itself is never in the result. An empty id, or no data store service, gives an empty
// list.
QList<NavListItemData*> Walk(const WNavDS& model, const QString& folderId,
                             std::function<bool(const NavListItemData*)> descend) {
    FolderWalk walk(model, std::move(descend));
    if (IDataStoreService* service = GetDataStoreService();
        service != nullptr && !folderId.isEmpty())
        service->ReportDescendants(folderId, &walk);
    return walk.Records();
}

// A function-local static, so every WNavDS shares one factory; it stays empty until
// SetBlogServiceFactory is called.
std::function<IPostwick*()>& BlogServiceFactory() {
    static std::function<IPostwick*()> factory;
    return factory;
}

bool IsFolder(const NavListItemData* record) {
    return record->GetKind() == ItemKindFolder;
}

// Lets the programs' windows go, giving them up to `wait`: messages keep flowing and the
// application's idle pass runs, so that their reports of closed windows are taken in.
void WaitForWindows(const std::function<int()>& windowCount, std::chrono::milliseconds wait,
                    const std::function<void()>& idlePass) {
    // The deadline starts once per call, so each window count gets its own full wait.
    const QDeadlineTimer deadline(wait);
    while (windowCount() > 0 && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (idlePass)
            idlePass();
        // Sleeps only while windows remain, so the loop ends without a 50 ms pause once the last
        // one has gone. With a 5000 ms wait, it checks at most about a hundred times.
        if (windowCount() > 0)
            QThread::msleep(50);
    }
}

} // namespace

void WNavDS::OpenItem(NavListItemData* item, bool activate) {
    if (item == nullptr)
        return;
    // Opening a folder only flips its expansion: an expanded folder gets "expanded" set to
    // "false", and a collapsed one gets "true".
    if (IsFolder(item)) {
        const PropertiesPtr set =
            OneProperty(QStringLiteral("expanded"),
                        item->IsExpanded() ? QStringLiteral("false") : QStringLiteral("true"));
        UpdateItem(item->GetItemId(), set.get(), true);
        return;
    }
    if ((item->GetKind() != ItemKindNote && item->GetKind() != ItemKindDocument) ||
        GetDataStoreService() == nullptr)
        return;

    const QString itemId = item->GetItemId();
    const PropertiesPtr properties = CatalogProperties(itemId);
    QString path;
    ResolveDocumentPath(itemId, properties.get(), &path);
    // A missing path or file stops here, before the item is marked open, so the catalog never
    // records an open item without a file.
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        // Posted: an item opened by another program's message is opened from the idle pass.
        Platform::PostedMessageBox::Instance().Post(FormatString(StringId::FileNotFound, path),
                                                    LoadString(StringId::FileNotFoundCaption),
                                                    Platform::MessageBoxStyle::IconWarning);
        return;
    }

    // The catalog is updated before the window is shown, and only when the item was not already
    // open.
    if (!item->IsOpen()) {
        const PropertiesPtr set = OneProperty(QStringLiteral("open"), QStringLiteral("true"));
        UpdateItem(itemId, set.get(), true);
    }

    IWindowService* window = nullptr;
    if (item->GetKind() == ItemKindDocument && m_viewerService != nullptr)
        window = m_viewerService->GetWindowService(itemId);
    else if (item->GetKind() == ItemKindNote && m_noteToolService != nullptr)
        window = m_noteToolService->GetWindowService(itemId);
    if (window != nullptr) {
        window->Show(Platform::ShowCommand::Restore);
        if (activate)
            window->BringToFront();
        // The window service came from GetWindowService and is released here after use.
        window->Release();
    }
}

void WNavDS::OpenSelected() {
    OpenItem(m_selected, true);
}

void WNavDS::OpenAllInFolder(const QString& folderId) {
    // Linked documents hang under the catalog's root but are not part of any folder; deleted
    // items keep their catalog place but are not opened from it, nor selected there.
    const auto skipped = [this](const NavListItemData* record) {
        // Linked documents and anything in deleted items are neither descended into nor opened.
        return record->IsLinked() || IsInDeletedItems(record);
    };
    const QList<NavListItemData*> records =
        Walk(*this, folderId, [&skipped](const NavListItemData* record) {
            return IsFolder(record) && !skipped(record);
        });
    // Records arrive depth-first, and each one is selected in turn, so the last note or document
    // opened is the one left selected.
    for (NavListItemData* record : records) {
        if (skipped(record) || IsFolder(record))
            continue;
        if (record->GetKind() != ItemKindNote && record->GetKind() != ItemKindDocument)
            continue;
        // An item that is already open gets an empty property set, but UpdateItem still runs for
        // it.
        PropertiesPtr set(DataExchange::CreateProperties());
        if (!record->IsOpen())
            set->SetProperty(QStringLiteral("open"), QStringLiteral("true"));
        UpdateItem(record->GetItemId(), set.get(), true);
        SelectItem(record);
    }
}

void WNavDS::OpenAllInSelectedFolder() {
    if (m_selected == nullptr)
        return;
    const QString folderId = m_selected->GetItemId();
    // OpenItem then runs on the selected item itself: for a folder this flips its expansion, and
    // for a note or document it opens that item.
    OpenAllInFolder(folderId);
    if (!folderId.isEmpty())
        OpenItem(m_selected, true);
}

void WNavDS::OpenById(const QString& itemId) {
    // Items in deleted items count as not found, so they fall through to be dropped from the
    // recent lists.
    NavListItemData* record = FindItem(itemId);
    if (record != nullptr && !IsInDeletedItems(record)) {
        SelectItem(record);
        OpenItem(record, true);
        return;
    }
    // The recently used lists offer an item the notebook no longer shows: drop it. Both lists
    // are asked, since the id alone does not tell a note from a document.
    if (ReleasePtr<IItemLink> noteLink{GetNoteToolLink(m_dataStoreHost)})
        noteLink->ForgetItem(itemId);
    if (ReleasePtr<IItemLink> viewerLink{GetViewerLink(m_dataStoreHost)})
        viewerLink->ForgetItem(itemId);
}

void WNavDS::ActivateById(const QString& itemId) {
    const NavListItemData* record = FindItem(itemId);
    if (record == nullptr)
        return;
    // Only documents and notes are activated, and only when their service is present; other kinds
    // are ignored.
    if (record->GetKind() == ItemKindDocument && m_viewerService != nullptr)
        m_viewerService->ActivateDocument(itemId);
    else if (record->GetKind() == ItemKindNote && m_noteToolService != nullptr)
        m_noteToolService->ActivateNote(itemId);
}

void WNavDS::CloseSelected() {
    CloseItem(m_selected);
}

void WNavDS::CloseTree(const QString& itemId) {
    NavListItemData* top = FindItem(itemId);
    if (top == nullptr)
        return;
    // The top item is closed first, then every descendant in catalog order. The walk accepts every
    // folder, including linked and deleted ones.
    QList<NavListItemData*> records{top};
    records += Walk(*this, top->GetItemId(), [](const NavListItemData*) { return true; });
    for (NavListItemData* record : std::as_const(records))
        CloseItem(record);
}

void WNavDS::CloseAllInFolder(const QString& folderId) {
    // Descends into every folder but closes only the items that are not folders.
    const QList<NavListItemData*> records = Walk(*this, folderId, IsFolder);
    for (NavListItemData* record : records) {
        if (!IsFolder(record))
            CloseItem(record);
    }
}

void WNavDS::CloseAllInSelectedFolder() {
    if (m_selected != nullptr)
        CloseAllInFolder(m_selected->GetItemId());
}

void WNavDS::CloseAllOpen(ItemKind kind) {
    QList<NavListItemData*> open;
    // The items are gathered first and closed afterwards, so the loop over m_items never runs
    // while CloseItem is working.
    for (const auto& record : m_items) {
        if (record && record->IsOpen() && record->GetKind() == kind)
            open.append(record.get());
    }
    for (NavListItemData* record : std::as_const(open))
        CloseItem(record);
    // Set even when nothing was open.
    m_changed = true;
}

void WNavDS::CloseAllOpenNotes() {
    CloseAllOpen(ItemKindNote);
}

void WNavDS::CloseAllOpenDocuments() {
    CloseAllOpen(ItemKindDocument);
}

void WNavDS::PrintSelected() {
    NavListItemData* item = m_selected;
    if (item == nullptr)
        return;
    // Opening and activating the item first gives the print request a window.
    OpenItem(item, true);
    if (item->GetKind() == ItemKindDocument && m_viewerService != nullptr)
        m_viewerService->PrintDocument(item->GetItemId());
    else if (item->GetKind() == ItemKindNote && m_noteToolService != nullptr)
        m_noteToolService->PrintNote(item->GetItemId());
}

QString WNavDS::NoteFilePath(const QString& itemId) const {
    if (m_noteToolService == nullptr)
        return {};
    QString path;
    // The folder and the file name are both written into the same sink over `path`. If either call
    // fails, an empty string is returned rather than a partial path.
    AppendUnicodeStringPtr sink(&path);
    if (FAILED(m_noteToolService->GetNoteFolder(m_dataStoreHost, itemId, &sink)) ||
        FAILED(m_noteToolService->GetNoteFileName(&sink)))
        return {};
    return path;
}

void WNavDS::SendSelectedToWordProcessor() {
    if (m_selected == nullptr || m_selected->GetItemId().isEmpty())
        return;
    const QString itemId = m_selected->GetItemId();
    ReleasePtr<IQmBridge> bridge(GetQmBridge());
    if (!bridge)
        return;
    int choice = bridge->GetSendToChoice();
    // For example, with the choice at 2 a Yes answer gives 0, No gives 1, and Cancel leaves
    // without sending.
    if (choice == kAskEachTime) {
        const int answer = Platform::MessageBox().Show(
            u"Open it in the word processor? Choose No to open it in the desktop's default "
            u"program for its type."_s,
            LoadString(StringId::ProductName),
            Platform::MessageBoxStyle::YesNoCancel | Platform::MessageBoxStyle::IconQuestion);
        if (answer == Platform::MessageBoxAnswer::Cancel)
            return;
        choice = answer == Platform::MessageBoxAnswer::Yes ? kWordProcessor : kDesktopProgram;
    }
    QString target;
    UnicodeStringPtr sink(&target);
    // ConnectToChoice fills `target`. Only an exact S_OK sends the item, and the failure message
    // depends on which choice was tried.
    if (bridge->ConnectToChoice(choice, &sink) == S_OK)
        SendItemTo(itemId, target);
    else if (choice == kDesktopProgram)
        Platform::PostedMessageBox::Instance().Post(
            u"The desktop's default program cannot be started: \"xdg-open\" is not on the "
            u"program path. Install it, or choose \"Send to Quillmark\" on the \"Send to Word "
            u"Processor\" page of the settings."_s,
            LoadString(StringId::ProductName), Platform::MessageBoxStyle::IconWarning);
    else
        TellNoWordProcessor();
}

HRESULT WNavDS::SendItemTo(const QString& itemId, const QString& target) {
    HRESULT result = E_INVALIDARG;
    bool bridgeReached = false;
    {
        // The wait cursor is scoped to this block, so it is gone before any failure box is posted.
        const Platform::WaitCursorScope waitCursor;
        NavListItemData* record = FindItem(itemId);
        ReleasePtr<IQmBridge> bridge(record != nullptr ? GetQmBridge() : nullptr);
        if (bridge) {
            bridgeReached = true;
            // result stays E_INVALIDARG when the id is unknown, the bridge is missing, or the item
            // is not a folder, note or document.
            switch (record->GetKind()) {
            case ItemKindFolder: {
                QStringList paths;
                CollectNotePaths(record->GetItemId(), &paths);
                result = bridge->SendNotesToQm(paths, record->GetTitle(), target);
                break;
            }
            case ItemKindNote: {
                QStringList paths;
                // A note whose path cannot be found is still sent, with an empty list.
                if (const QString path = NoteFilePath(record->GetItemId()); !path.isEmpty())
                    paths.append(path);
                result = bridge->SendNotesToQm(paths, record->GetTitle(), target);
                break;
            }
            case ItemKindDocument: {
                const PropertiesPtr properties = CatalogProperties(record->GetItemId());
                QString path;
                // ResolveDocumentPath's return value is passed through as the in-notebook flag.
                const bool inNotebook =
                    ResolveDocumentPath(record->GetItemId(), properties.get(), &path);
                result = bridge->SendDocumentToQm(path, target, inNotebook);
                break;
            }
            default:
                break;
            }
        }
    }
    if (result != S_OK) {
        Platform::PostedMessageBox::Instance().Post(
            LoadString(StringId::ActionFailed),
            bridgeReached ? LoadString(StringId::ProductName) : QStringLiteral(""),
            Platform::MessageBoxStyle::IconWarning | Platform::MessageBoxStyle::SystemModal |
                Platform::MessageBoxStyle::SetForeground);
    }
    return result;
}

void WNavDS::CollectNotePaths(const QString& folderId, QStringList* list) {
    if (list == nullptr)
        return;
    // Descends into every folder, but only notes that are visible and not in deleted items are
    // collected. Notes without a path are left out.
    for (const NavListItemData* record : Walk(*this, folderId, IsFolder)) {
        if (record->GetKind() != ItemKindNote || !IsItemVisible(record) || IsInDeletedItems(record))
            continue;
        if (const QString path = NoteFilePath(record->GetItemId()); !path.isEmpty())
            list->append(path);
    }
}

void WNavDS::SetBlogServiceFactory(std::function<IPostwick*()> factory) {
    BlogServiceFactory() = std::move(factory);
}

void WNavDS::SetOpenBloggingSettingsHook(std::function<void()> hook) {
    m_openBloggingSettings = std::move(hook);
}

IPostwick* WNavDS::GetBlogService() {
    // m_blogServiceTried means the factory runs once. After a failure, every later call returns
    // null without trying again.
    if (m_blogService == nullptr && !m_blogServiceTried && BlogServiceFactory()) {
        m_blogServiceTried = true;
        m_blogService = BlogServiceFactory()();
        if (m_blogService != nullptr &&
            FAILED(m_blogService->SetWorkingFolder(Platform::ApplicationDataFolder() + u'/'))) {
            m_blogService->Release();
            m_blogService = nullptr;
        }
    }
    return m_blogService;
}

void WNavDS::SendSelectedNoteToBlog() {
    if (!CanBlogSelected() || m_selected->GetItemId().isEmpty())
        return;
    const QString itemId = m_selected->GetItemId();
    const PropertiesPtr properties = CatalogProperties(itemId);
    QString path;
    ResolveDocumentPath(itemId, properties.get(), &path);
    // Uses the catalog's title and the path as ResolveDocumentPath gives it.
    PostToBlog(Property(properties.get(), QStringLiteral("title")), path);
}

void WNavDS::SendNoteToBlog(const QString& itemId) {
    const NavListItemData* record = FindItem(itemId);
    const NavListItemData* top = TopFolderOf(record);
    // Notes whose top folder is deleted items or linked documents are not posted.
    if (record == nullptr || record->GetKind() != ItemKindNote || top == m_deletedItems ||
        top == m_linkedDocuments)
        return;
    const QString path = NoteFilePath(record->GetItemId());
    const QFileInfo file(path);
    // Symbolic links and anything that is not a regular file are refused, and the absolute path is
    // passed on.
    if (path.isEmpty() || file.isSymLink() || !file.isFile())
        return;
    PostToBlog(record->GetTitle(), file.absoluteFilePath());
}

void WNavDS::PostToBlog(const QString& title, const QString& notePath) {
    IPostwick* blog = GetBlogService();
    // Needs a blog service, a title and a note path, or nothing happens and no cursor is shown.
    if (blog == nullptr || title.isEmpty() || notePath.isEmpty())
        return;
    // The cursor waits with the post: it ends when the post reports, or when the library
    // drops a post it could not finish.
    auto waitCursor = std::make_shared<Platform::WaitCursorScope>();
    const HRESULT started =
        blog->PostNote(title, notePath, [waitCursor](const Postwick::PostResult& result) mutable {
            waitCursor.reset();
            Platform::MessageBox().Show(result.message, LoadString(StringId::ProductName),
                                        result.posted ? Platform::MessageBoxStyle::IconInformation
                                                      : Platform::MessageBoxStyle::IconWarning);
        });
    // S_FALSE is taken to mean there is no default account. Any other success code leaves the
    // cursor running until the callback.
    if (started == S_FALSE) {
        waitCursor.reset();
        if (m_openBloggingSettings) {
            // Posted: another program's message asks from the idle pass, which must not wait
            // for the user to close the dialog.
            QTimer::singleShot(0, QCoreApplication::instance(), m_openBloggingSettings);
        } else {
            Platform::PostedMessageBox::Instance().Post(
                u"There is no default blog account. Add one on the Blogging page of the "
                u"settings."_s,
                LoadString(StringId::ProductName), Platform::MessageBoxStyle::IconInformation);
        }
    } else if (FAILED(started)) {
        waitCursor.reset();
        Platform::PostedMessageBox::Instance().Post(LoadString(StringId::ActionFailed),
                                                    LoadString(StringId::ProductName),
                                                    Platform::MessageBoxStyle::IconWarning);
    }
}

void WNavDS::SetIdlePassHook(std::function<void()> hook) {
    m_idlePassHook = std::move(hook);
}

void WNavDS::CloseAllWindowsAndWait(std::chrono::milliseconds wait) {
    // Nothing is closed unless both services are present.
    if (m_noteToolService == nullptr || m_viewerService == nullptr)
        return;
    CCloseAllWindows closeAll;
    m_noteToolService->ForEachWindow(&closeAll);
    m_viewerService->ForEachWindow(&closeAll);

    // Copies: commands run during the wait, and nothing here may depend on this object then.
    INoteToolService* noteTool = m_noteToolService;
    IViewerService* viewer = m_viewerService;
    const std::function<void()> idlePass = m_idlePassHook;
    const auto windowCount = [](auto* service) {
        return [service] {
            int count = 0;
            // The returned status is not checked. If the call leaves count unset, it reads as 0,
            // which ends that wait.
            service->GetWindowCount(&count);
            return count;
        };
    };
    // The two waits run one after the other, each with the full `wait`, so 5000 ms can take up to
    // 10 seconds in all.
    WaitForWindows(windowCount(noteTool), wait, idlePass);
    WaitForWindows(windowCount(viewer), wait, idlePass);
}

void WNavDS::OpenNewDocumentInViewer() {
    if (m_viewerService != nullptr)
        m_viewerService->OpenDocument(NewItemIdentifier(), QString());
}

void WNavDS::NewWordProcessorDocument() {
    ReleasePtr<IQmBridge> bridge(GetQmBridge());
    if (!bridge)
        return;
    QString target;
    UnicodeStringPtr sink(&target);
    // Tries only the word processor choice, whatever the saved Send to choice is. If it cannot
    // connect, the reason it was not found is shown.
    if (bridge->ConnectToChoice(kWordProcessor, &sink) != S_OK)
        TellNoWordProcessor();
    else if (FAILED(bridge->CreateDocument(0, target, 1)))
        Platform::PostedMessageBox::Instance().Post(
            QStringLiteral("The word processor \"%1\" could not be started.").arg(target),
            LoadString(StringId::ProductName), Platform::MessageBoxStyle::IconWarning);
}
