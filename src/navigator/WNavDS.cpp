/*
 * Keeps the navigator's records in one ordered list and mirrors the catalog into it. Load appends
 * the three special folders, then LoadSubtree walks the catalog depth-first, and
 * AddItemFromProperties places each item under its parent, under Linked Documents or under Deleted
 * Items. AppendRecord and RemoveRecord are the only places that add or free records. They keep the
 * list, the position table, the case-folded index, the linked set and the change log in step.
 * Changes go to the catalog first and then into the record, whose setters note them in the change
 * log, while m_changed tells the polling tree to rebuild. The special folders are told apart by
 * pointer, not by identifier.
 */
#include "navigator/WNavDS.h"

#include "libs/postwick/IPostwick.h"

#include "app/ApplicationInfo.h"
#include "catalog/IDataStoreService.h"
#include "common/ReleasePtr.h"
#include "common/StringTable.h"
#include "dataexchange/CBasicStringIDReporter.h"
#include "dataexchange/IPropertyReporter.h"
#include "dataexchange/PipeDelimitedStringReporter.h"
#include "dataexchange/WProperties.h"
#include "libs/toolwell/IDataStoreHost.h"
#include "libs/toolwell/IItemLink.h"
#include "libs/toolwell/IItemWindowHub.h"
#include "messaging/CNoteToolService.h"
#include "messaging/CViewerService.h"
#include "messaging/PropertiesToMap.h"
#include "navigator/INavDSListener.h"
#include "navigator/ItemProperties.h"
#include "settings/NavigatorSettings.h"

#include <algorithm>
#include <utility>

namespace {

// Made by Instance and freed by DestroyInstance; nothing else writes it.
WNavDS* g_instance = nullptr;

// The catalog's identifier of the Notebook, given to the Notebook record and used to start the
// top-level walk.
const QString kRoot = QStringLiteral("root");

using namespace ItemProperties;

// Identifiers are found whatever their case. The catalog writes them in capitals, and a text
// already in capitals is handed back shared instead of copied: a notebook's index costs no second
// copy of every identifier.
QString IndexKey(const QString& itemId) {
    return itemId.toUpper();
}

// A copy of the set without the named property.
PropertiesPtr Without(DataExchange::IProperties* properties, const QString& name) {
    // Copies each reported pair into the new set except the one named; the skipped name is held by
    // reference and outlives the reporter, which lives only for the call to Without.
    class Copy final : public DataExchange::IPropertyReporter {
    public:
        Copy(DataExchange::IProperties* target, const QString& skipped)
            : m_target(target), m_skipped(skipped) {}
        HRESULT ReportProperty(const QString& pairName, const QString& value) override {
            return pairName == m_skipped ? S_OK : m_target->SetProperty(pairName, value);
        }

    private:
        DataExchange::IProperties* m_target;
        const QString& m_skipped;
    };
    PropertiesPtr copy = NewProperties();
    Copy reporter(copy.get(), name);
    properties->ReportProperties(&reporter);
    return copy;
}

// "root" names the Notebook, never an item.
bool IsRoot(const QString& itemId) {
    return itemId.compare(kRoot, Qt::CaseInsensitive) == 0;
}

} // namespace

// The first call makes the object; later calls return the same one until DestroyInstance.
WNavDS* WNavDS::Instance() {
    if (g_instance == nullptr)
        g_instance = new WNavDS();
    return g_instance;
}

void WNavDS::DestroyInstance() {
    delete g_instance;
    g_instance = nullptr;
}

// Clear runs first, while the services are still held, so open items are reported closed; each
// service is then released only if it was taken.
WNavDS::~WNavDS() {
    Clear();
    if (m_blogService != nullptr)
        m_blogService->Release();
    if (m_noteToolService != nullptr)
        m_noteToolService->Release();
    if (m_viewerService != nullptr)
        m_viewerService->Release();
    if (m_dataStoreHost != nullptr)
        m_dataStoreHost->Release();
}

void WNavDS::SetDataStoreHost(IDataStoreHost* host) {
    if (host == nullptr)
        return;
    // AddRef comes before Release, so handing in the host already held cannot drop its count to
    // zero in between.
    host->AddRef();
    if (m_dataStoreHost != nullptr)
        m_dataStoreHost->Release();
    m_dataStoreHost = host;
}

void WNavDS::Initialize() {
    // A second call does nothing, because the note tool service is set only here.
    if (m_noteToolService != nullptr)
        return;
    m_noteToolService = CNoteToolService::GetInstance();
    m_viewerService = CViewerService::GetInstance();

    // The settings hold the application's info from start-up; without it the running
    // program's own folders serve.
    Brindle::Application::IApplicationInfo* info =
        NavigatorSettings::Instance()->GetApplicationInfo();
    // Owns the info object only when it had to be made here, and releases it when Initialize
    // returns; the settings' own object is only borrowed.
    ReleasePtr<Brindle::Application::IApplicationInfo> ownInfo;
    if (info == nullptr) {
        ownInfo.reset(CreateApplicationInfo());
        info = ownInfo.get();
    }
    QString programFolder;
    QString languageFolder;
    // The sinks write the folder texts into the two local strings, which are then handed to both
    // services.
    UnicodeStringPtr programSink(&programFolder);
    UnicodeStringPtr languageSink(&languageFolder);
    info->GetProgramFolder(&programSink);
    info->GetLanguageFolder(&languageSink);
    m_noteToolService->SetProgramFolder(programFolder);
    m_noteToolService->SetLanguageFolder(languageFolder);
    m_viewerService->SetProgramFolder(programFolder);
    m_viewerService->SetLanguageFolder(languageFolder);

    // Load runs last, once both services are taken and told their folders.
    Load();
}

// The one way a record enters the model, always at the end of the list.
NavListItemData* WNavDS::AppendRecord(std::unique_ptr<NavListItemData> record) {
    NavListItemData* raw = record.get();
    // The log is set before the record is placed, so any setter called later is noted.
    raw->SetChangeLog(&m_changeLog);
    m_changeLog.RecordPlaced(raw);
    m_items.push_back(std::move(record));
    // The position entry lets RemoveRecord erase the record from the list without a search.
    m_positions.insert(raw, std::prev(m_items.end()));
    // At the end of the list, the record is numbered one gap above its predecessor.
    GiveListOrder(std::prev(m_items.end()));
    if (raw->IsLinked())
        m_linked.insert(raw);
    const QString key = IndexKey(raw->GetItemId());
    // The first record of a case-folded key sits alone in m_index, and the second creates the
    // shared list holding both. Example: Abc, then ABC, give m_index["ABC"] = Abc and
    // m_sharedIndex["ABC"] = [Abc, ABC]; a third record is only appended to that list.
    if (NavListItemData*& indexed = m_index[key]; indexed == nullptr) {
        indexed = raw;
    } else {
        QList<NavListItemData*>& shared = m_sharedIndex[key];
        if (shared.isEmpty())
            shared.append(indexed);
        shared.append(raw);
    }
    if (m_listener != nullptr)
        m_listener->ItemChanged(raw->GetItemId());
    return raw;
}

void WNavDS::RemoveRecord(NavListItemData* record) {
    // A record the model does not hold returns at once.
    const auto position = m_positions.constFind(record);
    if (position == m_positions.cend())
        return;
    const QString key = IndexKey(record->GetItemId());
    // With a shared key, m_index is pointed at the first remaining record, and once one remains
    // the shared list goes. Example: [Abc, ABC] minus Abc leaves m_index["ABC"] = ABC and no
    // shared list.
    if (const auto shared = m_sharedIndex.find(key); shared != m_sharedIndex.end()) {
        shared->removeOne(record);
        m_index.insert(key, shared->first());
        if (shared->size() == 1)
            m_sharedIndex.erase(shared);
    } else if (m_index.value(key) == record) {
        m_index.remove(key);
    }
    // Selection and drop target are cleared so that neither points at the freed record.
    if (m_selected == record)
        m_selected = nullptr;
    if (m_dropTarget == record)
        m_dropTarget = nullptr;
    // The tree slot is noted while the record still exists, so the tree can find its node.
    m_changeLog.RecordRemoved(record, record->GetTreeSlot());
    m_linked.remove(record);
    // The identifier is copied now, because erasing the list entry frees the record before the
    // listener is told.
    const QString itemId = record->GetItemId();
    // The iterator is taken out before its table entry is erased.
    const ItemList::iterator at = position.value();
    m_positions.erase(position);
    m_items.erase(at);
    if (m_listener != nullptr)
        m_listener->ItemChanged(itemId);
}

QList<NavListItemData*> WNavDS::LinkedRecords() const {
    // The set has no order; sorting by list order gives the records as the tree lists them.
    QList<NavListItemData*> records(m_linked.cbegin(), m_linked.cend());
    std::sort(records.begin(), records.end(), ComesEarlierInList);
    return records;
}

void WNavDS::GiveListOrder(ItemList::iterator at) {
    // Numbers far apart, so that a record put between two others nearly always finds one
    // between theirs; when none is left, the whole list is numbered again.
    constexpr std::uint64_t kGap = std::uint64_t{1} << 20;
    // Example with the gap of 1048576: at the end, after 1048576, a record gets 2097152. Between
    // 1048576 and 2097152 it gets 1572864. Between neighbours numbered 5 and 6 nothing fits, so
    // every record, the new one included, is renumbered 1048576, 2097152 and so on.
    const std::uint64_t before = at == m_items.begin() ? 0 : (*std::prev(at))->GetListOrder();
    const auto next = std::next(at);
    if (next == m_items.end()) {
        (*at)->SetListOrder(before + kGap);
        return;
    }
    const std::uint64_t after = (*next)->GetListOrder();
    if (after - before >= 2) {
        (*at)->SetListOrder(before + (after - before) / 2);
        return;
    }
    // Renumbering follows the list itself, so ComesEarlierInList stays right for every pair.
    std::uint64_t order = 0;
    for (const auto& record : m_items)
        record->SetListOrder(order += kGap);
}

void WNavDS::Load() {
    // The listener hears of the load once, at its end, instead of once for each record.
    INavDSListener* const listener = std::exchange(m_listener, nullptr);
    // On the first load the list is already empty and Clear is skipped.
    if (!m_items.empty())
        Clear();

    // The special folders come first, in this order. Linked Documents and Deleted Items take their
    // loaded title as identifier; the Notebook takes "root".
    m_linkedDocuments = AppendRecord(std::make_unique<NavListItemData>(
        ItemKindFolder, LoadString(StringId::LinkedDocumentsTitle),
        LoadString(StringId::LinkedDocumentsTitle), nullptr, false, false, false,
        DocumentSubtypeUnknown, 0));
    m_deletedItems = AppendRecord(
        std::make_unique<NavListItemData>(ItemKindFolder, LoadString(StringId::DeletedItemsTitle),
                                          LoadString(StringId::DeletedItemsTitle), nullptr, false,
                                          false, false, DocumentSubtypeUnknown, 0));
    m_notebook = AppendRecord(std::make_unique<NavListItemData>(
        ItemKindFolder, LoadString(StringId::NotebookTitle), kRoot, nullptr, true, false, false,
        DocumentSubtypeUnknown, 0));

    // Top-level items get a null parent here, which AddItemFromProperties turns into the Notebook.
    LoadSubtree(kRoot, nullptr);

    // Items that an earlier run left recorded as open are closed: no program shows them now.
    QList<NavListItemData*> openDocuments;
    QList<NavListItemData*> openNotes;
    // The open items are gathered in a first pass and closed in a second, all documents before any
    // note.
    for (const auto& record : m_items) {
        if (record && record->IsOpen() && record->GetKind() == ItemKindDocument)
            openDocuments.append(record.get());
        else if (record && record->IsOpen() && record->GetKind() == ItemKindNote)
            openNotes.append(record.get());
    }
    for (NavListItemData* record : std::as_const(openDocuments))
        CloseItem(record);
    for (NavListItemData* record : std::as_const(openNotes))
        CloseItem(record);

    // Selecting the Notebook does nothing when the catalog service or the settings record is
    // missing.
    SelectItem(m_notebook);
    m_changed = true;
    // The listener is put back only after every record exists, and then hears a single
    // ModelLoaded.
    m_listener = listener;
    if (m_listener != nullptr)
        m_listener->ModelLoaded();
}

void WNavDS::LoadSubtree(const QString& itemId, NavListItemData* parent) {
    IDataStoreService* service = GetDataStoreService();
    // Without a catalog service nothing is added.
    if (service == nullptr)
        return;
    // Depth-first without recursion, children in catalog order: a deep catalog cannot
    // exhaust the stack.
    struct Pending {
        QString itemId;
        NavListItemData* parent;
    };
    QList<Pending> stack;
    const auto pushChildren = [service, &stack](const QString& id, NavListItemData* record) {
        DataExchange::CBasicStringIDReporter children;
        service->ReportChildren(id, &children);
        const QStringList& ids = children.StringIDs();
        // Children are pushed last to first, so takeLast yields them in catalog order. Example:
        // children A, B, C are pushed as C, B, A; A is taken first, and its own children land on
        // top, so they come before B.
        for (auto child = ids.crbegin(); child != ids.crend(); ++child)
            stack.append({*child, record});
    };
    // For root only the children are queued, under a null parent; any other identifier is itself
    // queued with the given parent.
    if (IsRoot(itemId))
        pushChildren(kRoot, nullptr);
    else
        stack.append({itemId, parent});
    while (!stack.isEmpty()) {
        const Pending pending = stack.takeLast();
        // An item stands in one place: a later reference to it (a second one, or one inside
        // the item itself) is passed over, which also ends any cycle. The catalog keeps it.
        if (IsRoot(pending.itemId) || HasRecord(pending.itemId))
            continue;
        PropertiesPtr properties = NewProperties();
        service->GetProperties(pending.itemId, properties.get());
        // The record returned becomes the parent of the children queued next.
        NavListItemData* record =
            AddItemFromProperties(pending.itemId, properties.get(), pending.parent);
        pushChildren(pending.itemId, record);
    }
}

bool WNavDS::HasRecord(const QString& itemId) const {
    // An exact, case-sensitive match, unlike FindItem. Abc and ABC become two records, while a
    // second Abc is passed over by LoadSubtree.
    const QString key = IndexKey(itemId);
    const auto shared = m_sharedIndex.constFind(key);
    if (shared == m_sharedIndex.cend()) {
        const NavListItemData* record = m_index.value(key);
        return record != nullptr && record->GetItemId() == itemId;
    }
    return std::any_of(shared->cbegin(), shared->cend(), [&itemId](const NavListItemData* record) {
        return record->GetItemId() == itemId;
    });
}

NavListItemData* WNavDS::AddItemFromProperties(const QString& itemId,
                                               DataExchange::IProperties* properties,
                                               NavListItemData* parent) {
    // Unrecognised type or subtype texts become the unknown values; a text other than "true"
    // counts as false for every flag.
    const ItemKind kind = ItemKindFromText(Property(properties, QStringLiteral("type")));
    const DocumentSubtype subtype =
        DocumentSubtypeFromText(Property(properties, QStringLiteral("subtype")));
    // A null parent means the top level, which is the Notebook.
    if (parent == nullptr)
        parent = m_notebook;
    const bool expanded =
        kind == ItemKindFolder && IsTrueText(Property(properties, QStringLiteral("expanded")));
    const bool open = IsTrueText(Property(properties, QStringLiteral("open")));
    // Only documents are linked: anything else under Linked Documents would fall to its limit.
    const bool linked =
        kind == ItemKindDocument && IsTrueText(Property(properties, QStringLiteral("linked")));
    const bool deleted = IsTrueText(Property(properties, QStringLiteral("deleted")));

    // Deleted wins over linked. A deleted item sits in Deleted Items and remembers where it would
    // go back: Linked Documents for a linked document, the given parent otherwise.
    NavListItemData* placedUnder = parent;
    NavListItemData* restoreParent = nullptr;
    if (deleted) {
        placedUnder = m_deletedItems;
        restoreParent = linked ? m_linkedDocuments : parent;
    } else if (linked) {
        placedUnder = m_linkedDocuments;
    }

    auto record = std::make_unique<NavListItemData>(
        kind, Property(properties, QStringLiteral("title")), itemId, placedUnder, expanded, linked,
        open, subtype, AccessedTime(Property(properties, QStringLiteral("dateaccessed"))));
    // Null for any item placed outside Deleted Items.
    record->SetRestoreParent(restoreParent);
    m_changed = true;
    return AppendRecord(std::move(record));
}

NavListItemData* WNavDS::FindItem(const QString& itemId) const {
    // Only a null text is refused; an empty identifier is looked up like any other.
    if (itemId.isNull())
        return nullptr;
    const QString key = IndexKey(itemId);
    const auto shared = m_sharedIndex.constFind(key);
    if (shared == m_sharedIndex.cend())
        return m_index.value(key);
    // Ids that differ only in letter case: the first in list order answers.
    for (const auto& record : m_items) {
        if (shared->contains(record.get()))
            return record.get();
    }
    return nullptr;
}

bool WNavDS::SettingsAvailable() const {
    // Selection, drop target and expansion change only when both the catalog service and the
    // settings record exist.
    return GetDataStoreService() != nullptr &&
           NavigatorSettings::Instance()->GetRecord() != nullptr;
}

bool WNavDS::IsSpecialFolder(const NavListItemData* item) const {
    return item != nullptr &&
           (item == m_linkedDocuments || item == m_deletedItems || item == m_notebook);
}

void WNavDS::WriteExpanded(NavListItemData* folder, bool expanded) {
    // The special folders have no item of their own in the catalog.
    if (IsSpecialFolder(folder))
        return;
    IDataStoreService* service = GetDataStoreService();
    if (service == nullptr)
        return;
    PropertiesPtr set = NewProperties();
    set->SetProperty(QStringLiteral("expanded"),
                     expanded ? QStringLiteral("true") : QStringLiteral("false"));
    service->UpdateProperties(folder->GetItemId(), set.get());
}

void WNavDS::ExpandAncestors(NavListItemData* item) {
    // Starts at the parent, so the item itself keeps its state; each ancestor is written to the
    // catalog before its record changes.
    for (NavListItemData* ancestor = item->GetParent(); ancestor != nullptr;
         ancestor = ancestor->GetParent()) {
        WriteExpanded(ancestor, true);
        ancestor->SetExpanded(true);
    }
}

void WNavDS::SelectItem(NavListItemData* item) {
    if (!SettingsAvailable())
        return;
    // A null item changes nothing but the flag, which still makes the tree rebuild; the old
    // selection stays.
    if (item == nullptr) {
        m_changed = true;
        return;
    }
    m_selected = item;
    NavigatorSettings* settings = NavigatorSettings::Instance();
    // The drop target writes this same setting, so whichever of the two changed last is what is
    // remembered.
    settings->SetLastSelectedItemId(item->GetItemId());
    ExpandAncestors(item);
    settings->MarkDirty();
    m_changed = true;
}

void WNavDS::SelectById(const QString& itemId) {
    SelectItem(FindItem(itemId));
}

void WNavDS::SetDropTarget(NavListItemData* item) {
    if (!SettingsAvailable())
        return;
    if (item == nullptr) {
        m_changed = true;
        return;
    }
    // The same steps as SelectItem, but on the drop target; the selection is left as it is.
    m_dropTarget = item;
    NavigatorSettings* settings = NavigatorSettings::Instance();
    settings->SetLastSelectedItemId(item->GetItemId());
    ExpandAncestors(item);
    settings->MarkDirty();
    m_changed = true;
}

void WNavDS::SetDropTargetById(const QString& itemId) {
    SetDropTarget(FindItem(itemId));
}

void WNavDS::SetExpanded(NavListItemData* item, bool expanded) {
    // Only folders expand; a null item, any other kind, or missing settings return with nothing
    // changed.
    if (item == nullptr || item->GetKind() != ItemKindFolder || !SettingsAvailable())
        return;
    WriteExpanded(item, expanded);
    item->SetExpanded(expanded);
    m_changed = true;
}

void WNavDS::OpenRecord(NavListItemData* item) {
    IDataStoreService* service = GetDataStoreService();
    PropertiesPtr properties = NewProperties();
    // The note tool receives the catalog's whole property set plus the identifier; the viewer uses
    // the set only to find the file.
    service->GetProperties(item->GetItemId(), properties.get());
    if (item->GetKind() == ItemKindNote && m_noteToolService != nullptr) {
        properties->SetProperty(QStringLiteral("itemid"), item->GetItemId());
        QString notePath;
        // The appending sink puts the folder and then the file name into notePath; if either call
        // fails, the note is not opened.
        AppendUnicodeStringPtr pathSink(&notePath);
        if (FAILED(
                m_noteToolService->GetNoteFolder(m_dataStoreHost, item->GetItemId(), &pathSink)) ||
            FAILED(m_noteToolService->GetNoteFileName(&pathSink)))
            return;
        // The properties go to the note tool as one pipe-delimited text.
        DataExchange::PipeDelimitedStringReporter text;
        properties->ReportProperties(&text);
        QString propertyText;
        UnicodeStringPtr textSink(&propertyText);
        text.GetString(&textSink);
        // With this object as event target, a window event from the note tool comes back to
        // OnWindowEvent, which selects the item.
        m_noteToolService->SetEventTarget(this);
        m_noteToolService->OpenNote(notePath, propertyText);
    } else if (item->GetKind() == ItemKindDocument && m_viewerService != nullptr) {
        QString path;
        ResolveDocumentPath(item->GetItemId(), properties.get(), &path);
        // An empty path opens nothing.
        if (!path.isEmpty())
            m_viewerService->OpenDocument(item->GetItemId(), path);
    }
}

void WNavDS::UpdateItem(const QString& itemId, DataExchange::IProperties* properties, bool notify) {
    IDataStoreService* service = GetDataStoreService();
    NavListItemData* item = FindItem(itemId);
    // Nothing is written when the catalog, the record or the set is missing.
    if (service == nullptr || item == nullptr || properties == nullptr)
        return;
    // Only documents are linked: a folder or note so marked would hang under Linked Documents
    // and fall to its limit with everything below it.
    PropertiesPtr unlinked;
    if (item->GetKind() != ItemKindDocument &&
        !Property(properties, QStringLiteral("linked")).isNull()) {
        unlinked = Without(properties, QStringLiteral("linked"));
        properties = unlinked.get();
    }
    // The catalog gets the set before any record changes and before the open program is told.
    service->UpdateProperties(itemId, properties);

    const bool wasOpen = item->IsOpen();
    // Only a program that already had the item open is told, and only with notify;
    // UpdateItemFromOutside passes false, so the sender hears nothing back.
    if (notify && wasOpen) {
        if (IItemWindowHub* hub = GetItemWindowHub()) {
            if (item->GetKind() == ItemKindNote)
                hub->UpdateNoteProperties(itemId, PropertiesToMap(properties));
            else if (item->GetKind() == ItemKindDocument)
                hub->UpdateDocumentProperties(itemId, PropertiesToMap(properties));
        }
    }

    // Made on demand, so a link object is taken only when a title changes or an item opens; kinds
    // other than notes and documents get none.
    auto itemLink = [this, item]() -> ReleasePtr<IItemLink> {
        if (item->GetKind() == ItemKindNote)
            return ReleasePtr<IItemLink>(GetNoteToolLink(m_dataStoreHost));
        if (item->GetKind() == ItemKindDocument)
            return ReleasePtr<IItemLink>(GetViewerLink(m_dataStoreHost));
        return nullptr;
    };

    const QString title = Property(properties, QStringLiteral("title"));
    // Compared without letter case, so a change only in case is written to the catalog but leaves
    // the record's title as it was.
    if (!title.isNull() && title.compare(item->GetTitle(), Qt::CaseInsensitive) != 0) {
        item->SetTitle(title);
        if (ReleasePtr<IItemLink> link = itemLink())
            link->SetTitle(item->GetItemId(), title);
    }

    const QString open = Property(properties, QStringLiteral("open"));
    // An absent or unrecognised open text leaves the open state alone; only "false" closes and
    // only a true text opens.
    if (open.compare(QLatin1StringView("false"), Qt::CaseInsensitive) == 0) {
        // Also under Deleted Items: the record must not stay open once the catalog says
        // closed.
        item->SetOpen(false);
        // Told so above, the viewer closes its window: opening the document again starts a
        // new one instead of bringing back the closing one.
        if (notify && wasOpen && item->GetKind() == ItemKindDocument && m_viewerService != nullptr)
            m_viewerService->RemoveWindow(itemId, 0);
    } else if (IsTrueText(open) && !IsInDeletedItems(item)) {
        // An item in Deleted Items is not opened here. OpenRecord runs only for an item that was
        // closed, so a repeated open asks for no second window, while the link is told every time.
        item->SetOpen(true);
        if (!wasOpen)
            OpenRecord(item);
        if (ReleasePtr<IItemLink> link = itemLink())
            link->AnnounceItem(item->GetItemId(), item->GetTitle());
    }

    const QString expanded = Property(properties, QStringLiteral("expanded"));
    // Applied to any kind of item here, unlike SetExpanded, which takes folders only.
    if (!expanded.isNull())
        item->SetExpanded(IsTrueText(expanded));

    const QString dateAccessed = Property(properties, QStringLiteral("dateaccessed"));
    if (!dateAccessed.isNull())
        item->SetAccessed(AccessedTime(dateAccessed));

    m_changed = true;
    // The listener hears of the change before the linked state is handled.
    if (m_listener != nullptr)
        m_listener->ItemChanged(itemId);

    // Last: the limit may free this very record, so nothing touches it afterwards.
    const QString linked = Property(properties, QStringLiteral("linked"));
    if (!linked.isNull()) {
        // Clearing linked only drops the record from the linked set; the record stays where it
        // sits in the tree.
        item->SetLinked(IsTrueText(linked));
        if (!item->IsLinked()) {
            m_linked.remove(item);
        } else {
            m_linked.insert(item);
            EnforceLinkedLimit();
        }
    }
}

void WNavDS::UpdateItemFromOutside(const QString& itemId, DataExchange::IProperties* properties) {
    // The special folders are the navigator's own. What is linked only linking a file and
    // saving it to the Notebook decide: a notebook document made linked would lose its only
    // copy to the limit, a linked one made otherwise would point at a copy that is not there.
    if (properties == nullptr || IsSpecialFolder(FindItem(itemId)))
        return;
    // The set is copied without linked and passed with notify false.
    const PropertiesPtr kept = Without(properties, QStringLiteral("linked"));
    UpdateItem(itemId, kept.get(), false);
}

void WNavDS::OnWindowEvent(const QString& itemId) {
    // A window event from the note tool selects the item it names.
    SelectById(itemId);
}

void WNavDS::Clear() {
    // Without a window hub, the open records are freed without telling anyone.
    IItemWindowHub* hub = GetItemWindowHub();
    for (const auto& record : m_items) {
        if (!record || !record->IsOpen() || hub == nullptr)
            continue;
        // Each open document or note is told only that it is closed.
        const QMap<QString, QString> closed{{QStringLiteral("open"), QStringLiteral("false")}};
        if (record->GetKind() == ItemKindDocument)
            hub->UpdateDocumentProperties(record->GetItemId(), closed);
        else if (record->GetKind() == ItemKindNote)
            hub->UpdateNoteProperties(record->GetItemId(), closed);
    }
    m_selected = nullptr;
    m_dropTarget = nullptr;
    m_deletedItems = nullptr;
    m_linkedDocuments = nullptr;
    m_notebook = nullptr;
    // The change log hears of the structural change before the records it could point at are
    // freed.
    m_changeLog.StructureChanged();
    m_positions.clear();
    m_index.clear();
    m_sharedIndex.clear();
    m_linked.clear();
    // The list goes last, because it owns the records that the other tables point at.
    m_items.clear();
    m_changed = true;
}

NavListItemData* WNavDS::ForEachVisible(Position& position) const {
    // Position moves past every record it looks at, so repeated calls walk the list once; each
    // test reads the filter from the settings again.
    while (position != m_items.cend()) {
        NavListItemData* record = (position++)->get();
        if (IsItemVisible(record))
            return record;
    }
    return nullptr;
}

bool WNavDS::IsInDeletedItems(const NavListItemData* item) const {
    // Walks the parent chain, the item included, so Deleted Items itself counts as inside.
    for (; item != nullptr; item = item->GetParent()) {
        if (item == m_deletedItems)
            return true;
    }
    return false;
}

NavListItemData* WNavDS::TopFolderOf(const NavListItemData* item) const {
    for (; item != nullptr; item = item->GetParent()) {
        // The const_cast only hands back, as non-const, a record the model owns.
        if (IsSpecialFolder(item))
            return const_cast<NavListItemData*>(item);
    }
    return nullptr;
}

bool WNavDS::IsLinkedDocumentSelected() const {
    // True only for a direct child of Linked Documents.
    return m_selected != nullptr && m_linkedDocuments != nullptr &&
           m_selected->GetParent() == m_linkedDocuments;
}

bool WNavDS::IsSelectedOpen() const {
    return m_selected != nullptr && m_selected->IsOpen();
}

bool WNavDS::IsSelectedInDeletedItems() const {
    return IsInDeletedItems(m_selected);
}

bool WNavDS::CanEditSelected() const {
    // Deleted Items can be edited, unlike Linked Documents and the Notebook.
    return m_selected != nullptr && m_selected != m_linkedDocuments && m_selected != m_notebook;
}

bool WNavDS::CanDrop(const NavListItemData* item, const NavListItemData* target) const {
    // Special folders never move, and nothing is dropped onto Linked Documents itself.
    if (item == nullptr || target == nullptr || IsSpecialFolder(item) ||
        target == m_linkedDocuments)
        return false;
    // Walking up from the target, meeting the item means the target is the item or lies under it,
    // which would make a cycle. Reaching Linked Documents means only a linked document may go
    // there. Example: a linked document may go onto a folder inside Linked Documents; a note may
    // not.
    for (const NavListItemData* step = target; step != nullptr; step = step->GetParent()) {
        if (step == item)
            return false;
        if (step == m_linkedDocuments)
            return item->GetKind() == ItemKindDocument && item->IsLinked();
    }
    return true;
}

bool WNavDS::IsDropTargetFolder() const {
    return m_dropTarget != nullptr && m_dropTarget->GetKind() == ItemKindFolder;
}

bool WNavDS::DropTargetAccepts(bool toNotebookOnly) const {
    const NavListItemData* top = TopFolderOf(m_dropTarget);
    // A target outside every special folder, or no target at all, accepts nothing.
    if (top == nullptr)
        return false;
    // Example: a target in Deleted Items accepts a drop unless only the Notebook will do.
    return toNotebookOnly ? top == m_notebook : top != m_linkedDocuments;
}

ItemFilter WNavDS::CurrentFilter() const {
    ItemFilter filter;
    NavigatorSettings* settings = NavigatorSettings::Instance();
    // Without a settings record the defaults stand: all types shown, opened or not.
    if (settings->GetRecord() != nullptr) {
        filter.showNotes = settings->GetShowNotes();
        filter.showQmd = settings->GetShowQmd();
        filter.showDoc = settings->GetShowDoc();
        filter.showPdf = settings->GetShowPdf();
        filter.showAllTypes = settings->GetShowAllTypes();
        filter.showOpenedItemsOnly = settings->GetShowOpenedItemsOnly();
    }
    return filter;
}

bool WNavDS::IsItemVisible(const NavListItemData* item) const {
    return ::IsItemVisible(item, CurrentFilter());
}

int WNavDS::ImageIndexOf(const NavListItemData* item) const {
    // A null item gets the same index as a closed ordinary folder, as does an item of unknown
    // kind.
    if (item == nullptr)
        return 4;
    const bool expanded = item->IsExpanded();
    if (item == m_linkedDocuments)
        return expanded ? 1 : 0;
    if (item == m_deletedItems)
        return expanded ? 3 : 2;
    if (item == m_notebook)
        return expanded ? 18 : 17;
    // The special folders are tested by pointer first; any other item walks its ancestors once
    // here.
    const bool deleted = IsInDeletedItems(item);
    switch (item->GetKind()) {
    case ItemKindFolder:
        if (deleted)
            return expanded ? 7 : 6;
        return expanded ? 5 : 4;
    case ItemKindDocument:
        // An open document's picture depends only on whether it is linked, not on Deleted Items.
        if (item->IsOpen())
            return item->IsLinked() ? 12 : 9;
        if (item->IsLinked())
            return deleted ? 13 : 11;
        return deleted ? 10 : 8;
    case ItemKindNote:
        if (item->IsOpen())
            return 15;
        return deleted ? 16 : 14;
    default:
        return 4;
    }
}
