/*
 * Carries out the notebook model's edits on its items: creating notes, folders and linked
 * documents, moving records between folders, sending them to Deleted Items and back, and holding
 * the number of linked documents to a limit. Each edit goes to the catalog through the data store
 * service and then to the in-memory records, whose list MoveRecordBefore keeps with every folder's
 * contents after the folder. AddNewItem creates the item in the catalog and hands its record to
 * MoveItemTo, which may call JoinNotebook to copy a linked document's file into the notebook.
 * m_selected, m_changed and the change log are shared with the rest of WNavDS: many operations end
 * by setting m_changed, and MoveRecordBefore logs placed records so a view can follow them.
 * Settings come from the NavigatorSettings singleton, with built-in defaults while it holds no
 * record.
 */
#include "navigator/WNavDS.h"

#include "catalog/IDataStoreService.h"
#include "common/ReleasePtr.h"
#include "common/StringTable.h"
#include "dataexchange/CRecursiveChildrenReporter.h"
#include "dataexchange/WProperties.h"
#include "libs/toolwell/Formats.h"
#include "libs/toolwell/IDataStoreHost.h"
#include "libs/toolwell/IItemLink.h"
#include "messaging/INoteToolService.h"
#include "messaging/IWindowService.h"
#include "navigator/INavDSListener.h"
#include "navigator/ItemProperties.h"
#include "platform/RegularFile.h"
#include "settings/NavigatorSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <cstdint>
#include <ctime>

namespace {

using namespace ItemProperties;

// The catalog parent for the top level: items under the Notebook and under Linked Documents both
// hang here in the catalog.
const QString kRoot = QStringLiteral("root");
// Property texts for flags; SetDeleted compares its value against kTrue, so any other text counts
// as not deleted.
const QString kTrue = QStringLiteral("true");
const QString kFalse = QStringLiteral("false");

// A file name from the catalog becomes part of a path: only a plain name may.
bool IsPlainFileName(const QString& name) {
    // Rejects empty names, either separator and the two dot entries: "report.pdf" passes, "sub/x"
    // and ".." fail, so folder + '/' + name always names an entry directly inside the folder.
    return !name.isEmpty() && !name.contains(u'/') && !name.contains(u'\\') &&
           name != QLatin1StringView(".") && name != QLatin1StringView("..");
}

// The current wall-clock seconds as text, in the same form that is stored as "datecreated" and
// "dateaccessed" and read back by AccessedTime.
QString Now() {
    QString text;
    FormatTime(&text, static_cast<std::int64_t>(std::time(nullptr)));
    return text;
}

// Paths compare as the file system does: absolute, clean, letter case significant.
QString FullPath(const QString& path) {
    // Relative paths are taken against the current directory, then "." and ".." parts and doubled
    // separators are removed: "/a/./b/../c.pdf" becomes "/a/c.pdf".
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// The ids the service reports below itemId, collected by the reporter; the callers look each one
// up and skip ids without a record.
QStringList Descendants(IDataStoreService* service, const QString& itemId) {
    CRecursiveChildrenReporter descendants;
    service->ReportDescendants(itemId, &descendants);
    return descendants.Items();
}

} // namespace

// Closing is a property update: "open" becomes "false" through UpdateItem; a null item does
// nothing.
void WNavDS::CloseItem(NavListItemData* item) {
    if (item == nullptr)
        return;
    PropertiesPtr set(DataExchange::CreateProperties());
    set->SetProperty(QStringLiteral("open"), QStringLiteral("false"));
    UpdateItem(item->GetItemId(), set.get(), true);
}

// Returns true only for a file inside the item's own folder. A linked document's stored path is
// written to *path but the result is false, so callers that accept any path test the string, and
// callers that want only a notebook copy test the result.
bool WNavDS::ResolveDocumentPath(const QString& itemId, DataExchange::IProperties* properties,
                                 QString* path) {
    if (properties == nullptr || path == nullptr)
        return false;
    if (IsTrueText(Property(properties, QStringLiteral("linked")))) {
        *path = Property(properties, QStringLiteral("path"));
        return false;
    }
    // An empty name here may still be filled by one of the two older-catalog cases below.
    QString fileName = Property(properties, QStringLiteral("filename"));
    const bool isNote =
        ItemKindFromText(Property(properties, QStringLiteral("type"))) == ItemKindNote;
    if (fileName.isEmpty() && isNote && m_noteToolService != nullptr) {
        // Notes of older catalogs name no file: theirs is the note tool's note file.
        UnicodeStringPtr sink(&fileName);
        m_noteToolService->GetNoteFileName(&sink);
    } else if (fileName.isEmpty() && !isNote) {
        // An entry of the older form keeps its whole path; the notebook copy has its name.
        fileName = QFileInfo(Property(properties, QStringLiteral("path"))).fileName();
        properties->SetProperty(QStringLiteral("path"), QStringLiteral(""));
        properties->SetProperty(QStringLiteral("filename"), fileName);
    }
    // The name checked here may come from the note tool as well as from the catalog.
    if (m_dataStoreHost == nullptr || !IsPlainFileName(fileName))
        return false;
    QString folder;
    m_dataStoreHost->GetItemFolder(&folder, itemId, false);
    // No folder means no path, and *path stays as it was.
    if (folder.isEmpty())
        return false;
    *path = folder + u'/' + fileName;
    return true;
}

bool WNavDS::GetSelectedDocumentPath(QString* path) {
    IDataStoreService* service = GetDataStoreService();
    // Only a selected document has a path; a note or folder gives false.
    if (path == nullptr || service == nullptr || m_selected == nullptr ||
        m_selected->GetKind() != ItemKindDocument)
        return false;
    PropertiesPtr properties = NewProperties();
    service->GetProperties(m_selected->GetItemId(), properties.get());
    QString resolved;
    // The result is ignored on purpose of the check below: a linked document returns false but
    // fills the string.
    ResolveDocumentPath(m_selected->GetItemId(), properties.get(), &resolved);
    // A linked document's own path counts as well.
    if (resolved.isEmpty())
        return false;
    *path = resolved;
    return true;
}

void WNavDS::EnforceLinkedLimit() {
    NavigatorSettings* settings = NavigatorSettings::Instance();
    // Without a settings record the limit is 100.
    const int limit = settings->GetRecord() != nullptr ? settings->GetMaxLinkedDocuments() : 100;

    struct Entry {
        NavListItemData* record;
        std::int64_t accessed;
    };
    QList<Entry> linked;
    // Records in Deleted Items are neither counted nor removed.
    for (NavListItemData* record : LinkedRecords()) {
        if (IsInDeletedItems(record))
            continue;
        linked.append({record, record->GetAccessed()});
    }
    // Newest first; among equal times the list order holds. One always stays.
    std::stable_sort(linked.begin(), linked.end(),
                     [](const Entry& a, const Entry& b) { return a.accessed > b.accessed; });
    // With limit 3 and five linked records sorted newest first, the last two (the oldest) are
    // removed; a limit of 0 or below still keeps one.
    const qsizetype keep = std::max(limit, 1);
    IDataStoreService* service = GetDataStoreService();
    while (linked.size() > keep) {
        NavListItemData* oldest = linked.takeLast().record;
        // The id is copied first, because RemoveItemTree frees the record.
        const QString itemId = oldest->GetItemId();
        RemoveItemTree(oldest);
        // The record goes before the catalog entry; without a service only the records are
        // removed.
        if (service != nullptr)
            service->DeleteItem(itemId);
        m_changed = true;
    }
}

// Removes records only, never catalog entries: callers delete those themselves. A special folder
// is skipped both as the start and as any descendant.
void WNavDS::RemoveItemTree(NavListItemData* item) {
    if (item == nullptr || IsSpecialFolder(item))
        return;
    // Every record is picked before any is freed, each once, whatever the walk reports.
    QList<NavListItemData*> doomed{item};
    QSet<const NavListItemData*> picked{item};
    if (IDataStoreService* service = GetDataStoreService()) {
        for (const QString& itemId : Descendants(service, item->GetItemId())) {
            // A reported id may have no record, name a special folder or repeat; each of these is
            // skipped.
            NavListItemData* record = FindItem(itemId);
            if (record == nullptr || IsSpecialFolder(record) || picked.contains(record))
                continue;
            picked.insert(record);
            doomed.append(record);
        }
    }
    for (NavListItemData* record : std::as_const(doomed)) {
        // The link is told while the record still exists, just before RemoveRecord takes it.
        ForgetInItemLink(record);
        RemoveRecord(record);
    }
    m_changed = true;
}

// Notes are forgotten by the note tool's link and documents by the viewer's; folders get no link,
// and ReleasePtr releases whichever was taken.
void WNavDS::ForgetInItemLink(const NavListItemData* item) {
    ReleasePtr<IItemLink> link;
    if (item->GetKind() == ItemKindNote)
        link.reset(GetNoteToolLink(m_dataStoreHost));
    else if (item->GetKind() == ItemKindDocument)
        link.reset(GetViewerLink(m_dataStoreHost));
    if (link)
        link->ForgetItem(item->GetItemId());
}

// Chooses where the new item goes, creates it by type, then places its record. Placement 0 sends
// documents to Linked Documents and anything else to the selection, or to the Notebook when the
// selection lies under Deleted Items; placement 2 uses the drop target; any other value keeps the
// selection.
HRESULT WNavDS::AddNewItem(DataExchange::IProperties* properties, int placement,
                           IUnicodeString* idSink) {
    // Read before the null test below, which therefore guards only the creation calls.
    const QString type = Property(properties, QStringLiteral("type"));
    IDataStoreService* service = GetDataStoreService();
    if (service == nullptr)
        return E_FAIL;
    if (properties == nullptr)
        return E_INVALIDARG;

    NavListItemData* target = m_selected;
    if (placement == 0) {
        if (type == QLatin1StringView("document"))
            target = m_linkedDocuments;
        else if (TopFolderOf(m_selected) == m_deletedItems)
            target = m_notebook;
    } else if (placement == 2) {
        target = m_dropTarget;
    }

    NavListItemData* folder = target;
    // A non-folder target means its folder: a note selected inside folder F makes F the parent.
    if (target != nullptr && target->GetKind() != ItemKindFolder)
        folder = target->GetParent();
    QString catalogParent = kRoot;
    NavListItemData* recordParent = m_notebook;
    // The Notebook, Linked Documents, no folder and any folder in Deleted Items all leave the
    // catalog parent at root and the record parent at the Notebook.
    if (folder != nullptr && folder != m_linkedDocuments && !IsInDeletedItems(folder)) {
        catalogParent = folder == m_notebook ? kRoot : folder->GetItemId();
        recordParent = folder;
        if (folder != m_notebook) {
            // Both the stored state and the record are expanded so the new child shows; the
            // Notebook itself is left alone.
            WriteExpanded(folder, true);
            folder->SetExpanded(true);
        }
    }

    QString itemId;
    UnicodeStringPtr sink(&itemId);
    if (type == QLatin1StringView("note"))
        service->CreateNote(properties, &sink);
    else if (type == QLatin1StringView("folder"))
        service->CreateFolder(properties, &sink);
    else if (type == QLatin1StringView("document"))
        service->CreateDocument(properties, &sink);
    // Nothing was made (a refused or unknown type, a catalog that is not loaded): without an
    // identifier there is no item to place.
    if (itemId.isEmpty())
        return E_FAIL;

    NavListItemData* record = FindItem(itemId);
    // A new id: the catalog entry moves under its parent first, then a record is made from the
    // same properties.
    if (record == nullptr) {
        service->MoveItem(itemId, catalogParent);
        record = AddItemFromProperties(itemId, properties, recordParent);
    } else {
        // The catalog already held this document: it is used again, and leaves Deleted Items.
        // Whether it is open stays as it is: only a started viewer makes it open.
        const QString now = Now();
        PropertiesPtr set = NewProperties();
        // Only a document lying directly in Deleted Items comes back: a linked one to Linked
        // Documents, another to its remembered parent, or to the Notebook when none is remembered.
        if (record->GetKind() == ItemKindDocument && record->GetParent() == m_deletedItems) {
            set->SetProperty(QStringLiteral("deleted"), kFalse);
            NavListItemData* back =
                record->IsLinked() ? m_linkedDocuments : record->GetRestoreParent();
            record->SetParent(back != nullptr ? back : m_notebook);
            record->SetRestoreParent(nullptr);
        }
        // The refreshed access time goes to both the catalog and the record, so EnforceLinkedLimit
        // ranks the reused document newest.
        set->SetProperty(QStringLiteral("dateaccessed"), now);
        service->UpdateProperties(itemId, set.get());
        record->SetAccessed(AccessedTime(now));
    }

    // MoveItemTo with a folder target places the record at the end of that folder; with a
    // non-folder target it goes just before it.
    MoveItemTo(record, target);
    SelectItem(record);
    if (idSink != nullptr)
        idSink->Assign(itemId);
    m_changed = true;
    return S_OK;
}

HRESULT WNavDS::AddNewItemAndLimit(DataExchange::IProperties* properties, int placement,
                                   IUnicodeString* idSink) {
    // The limit runs even when adding failed; the add's result is what is returned.
    const HRESULT result = AddNewItem(properties, placement, idSink);
    EnforceLinkedLimit();
    m_changed = true;
    return result;
}

void WNavDS::NewNote(DataExchange::IProperties* properties, IUnicodeString* idSink) {
    PropertiesPtr own;
    if (properties == nullptr) {
        own = NewProperties();
        own->SetProperty(QStringLiteral("type"), QStringLiteral("note"));
        properties = own.get();
    }

    // Built-in defaults, replaced below when the settings hold a record.
    QString font = QStringLiteral("Times New Roman");
    QString fontSize = QStringLiteral("12");
    QString backgroundColor = QStringLiteral("255,255,255");
    QString backgroundImage = QStringLiteral("");
    NavigatorSettings* settings = NavigatorSettings::Instance();
    if (settings->GetRecord() != nullptr) {
        font = settings->GetDefaultFont();
        fontSize = QString::number(settings->GetDefaultFontSize());
        backgroundColor = settings->GetDefaultBackgroundColor();
        backgroundImage = settings->GetDefaultBackgroundImage();
    }

    QString title = QStringLiteral("");
    QString fileName = QStringLiteral("");
    // Without the note tool the title and file name stay empty; ResolveDocumentPath later refuses
    // an empty name.
    if (m_noteToolService != nullptr) {
        UnicodeStringPtr titleSink(&title);
        UnicodeStringPtr fileSink(&fileName);
        m_noteToolService->GetDefaultNoteTitle(&titleSink);
        m_noteToolService->GetNoteFileName(&fileSink);
    }

    const QString now = Now();
    properties->SetProperty(QStringLiteral("title"), title);
    properties->SetProperty(QStringLiteral("filename"), fileName);
    properties->SetProperty(QStringLiteral("open"), kTrue);
    properties->SetProperty(QStringLiteral("datecreated"), now);
    properties->SetProperty(QStringLiteral("dateaccessed"), now);
    properties->SetProperty(QStringLiteral("font"), font);
    properties->SetProperty(QStringLiteral("fontsize"), fontSize);
    properties->SetProperty(QStringLiteral("backgroundcolor"), backgroundColor);
    properties->SetProperty(QStringLiteral("backgroundimage"), backgroundImage);
    properties->SetProperty(QStringLiteral("size"), QStringLiteral("525,400"));
    properties->SetProperty(QStringLiteral("keepontop"), kFalse);

    QString itemId;
    UnicodeStringPtr sink(&itemId);
    // Placement 0: the note lands at the selection, or in the Notebook when the selection lies
    // under Deleted Items.
    if (SUCCEEDED(AddNewItem(properties, 0, &sink))) {
        if (idSink != nullptr)
            idSink->Assign(itemId);
        // AddNewItem gives only the id, so the record is looked up again.
        if (NavListItemData* record = FindItem(itemId)) {
            // The note tool gets the note's file and its properties, "itemid" among them.
            OpenRecord(record);
            if (m_noteToolService != nullptr) {
                // The window service, if any, is released by ReleasePtr at the end of the block.
                ReleasePtr<IWindowService> window(m_noteToolService->GetWindowService(itemId));
                if (window) {
                    window->Show(Platform::ShowCommand::ShowNormal);
                    window->BringToFront();
                }
            }
        }
    }
    // Set even when the add failed.
    m_changed = true;
}

void WNavDS::NewFolder(IUnicodeString* idSink) {
    PropertiesPtr set = NewProperties();
    // The title comes from the string table, so a fresh folder is named in the user's language.
    set->SetProperty(QStringLiteral("title"), LoadString(StringId::NewFolder));
    set->SetProperty(QStringLiteral("type"), QStringLiteral("folder"));
    // Renaming starts only on a folder that was made, never on whatever else is selected.
    if (SUCCEEDED(AddNewItem(set.get(), 0, idSink)))
        m_renamePending = true;
    m_changed = true;
}

void WNavDS::LinkDocument(const QString& path, bool activate) {
    IDataStoreService* service = GetDataStoreService();
    if (service == nullptr || path.isEmpty())
        return;

    // Only linked documents keep a path of their own; the list holds them in the order they
    // joined, as the catalog does under its root.
    const QString wanted = FullPath(path);
    // Each linked record costs one catalog read, so the search grows with the number of linked
    // documents.
    NavListItemData* known = nullptr;
    for (NavListItemData* record : LinkedRecords()) {
        if (record->GetKind() != ItemKindDocument)
            continue;
        PropertiesPtr properties = NewProperties();
        service->GetProperties(record->GetItemId(), properties.get());
        const QString stored = Property(properties.get(), QStringLiteral("path"));
        // Both sides go through FullPath, so "docs/../a.pdf" and "a.pdf" under the same current
        // directory match.
        if (!stored.isEmpty() && FullPath(stored) == wanted) {
            known = record;
            break;
        }
    }
    if (known == nullptr)
        known = NotebookDocumentAt(wanted);
    if (known != nullptr) {
        // A document inside a deleted folder has no remembered parent and stays where it lies.
        if (IsInDeletedItems(known) && known->GetRestoreParent() != nullptr) {
            // The catalog follows, so that the document still stands there after a restart.
            SetDeleted(known, kFalse);
            known->SetParent(known->GetRestoreParent());
            known->SetRestoreParent(nullptr);
            m_changed = true;
        }
        OpenItem(known, activate);
        return;
    }

    const QFileInfo file(path);
    const QString extension = file.suffix();
    // A file whose extension names no known document subtype is not linked at all.
    if (DocumentSubtypeFromText(extension) == DocumentSubtypeUnknown)
        return;
    // A linked document is ordered by its access time; without one it would count as the
    // oldest and the limit would drop the document just opened.
    const QString now = Now();
    PropertiesPtr set = NewProperties();
    // The path is stored as given, not cleaned; later comparisons clean both sides.
    set->SetProperty(QStringLiteral("path"), path);
    set->SetProperty(QStringLiteral("title"), file.fileName());
    set->SetProperty(QStringLiteral("type"), QStringLiteral("document"));
    set->SetProperty(QStringLiteral("subtype"), extension);
    set->SetProperty(QStringLiteral("linked"), kTrue);
    set->SetProperty(QStringLiteral("datecreated"), now);
    set->SetProperty(QStringLiteral("dateaccessed"), now);
    m_selected = nullptr;
    QString itemId;
    UnicodeStringPtr sink(&itemId);
    // Placement 0 with type "document" puts the new record in Linked Documents.
    if (FAILED(AddNewItem(set.get(), 0, &sink)))
        return;
    if (NavListItemData* record = FindItem(itemId)) {
        // The record is marked closed before UpdateItem applies the set with "open" true, so the
        // change from closed to open is made through UpdateItem along with the other properties.
        record->SetOpen(false);
        set->SetProperty(QStringLiteral("open"), kTrue);
        UpdateItem(itemId, set.get(), true);
    }
}

NavListItemData* WNavDS::NotebookDocumentAt(const QString& fullPath) {
    // The copy lies in the item folder, which is named after the item.
    NavListItemData* record = FindItem(QFileInfo(QFileInfo(fullPath).path()).fileName());
    IDataStoreService* service = GetDataStoreService();
    // Only an unlinked document qualifies; linked ones are found by their stored path instead.
    if (record == nullptr || service == nullptr || record->GetKind() != ItemKindDocument ||
        record->IsLinked())
        return nullptr;
    PropertiesPtr properties = NewProperties();
    service->GetProperties(record->GetItemId(), properties.get());
    QString copy;
    // The resolved copy must match fullPath exactly once cleaned, so the caller passes an already
    // cleaned path.
    if (!ResolveDocumentPath(record->GetItemId(), properties.get(), &copy) ||
        FullPath(copy) != fullPath)
        return nullptr;
    return record;
}

void WNavDS::MoveRecordBefore(NavListItemData* item, NavListItemData* before) {
    // The item's records below it move along, so the list keeps every folder's contents after
    // the folder, in catalog order.
    QList<NavListItemData*> moving{item};
    if (IDataStoreService* service = GetDataStoreService()) {
        // Only descendants whose record parent chain reaches item move; a catalog descendant whose
        // record hangs elsewhere stays.
        const QStringList below = Descendants(service, item->GetItemId());
        for (const QString& itemId : below) {
            NavListItemData* record = FindItem(itemId);
            for (const NavListItemData* step = record ? record->GetParent() : nullptr;
                 step != nullptr; step = step->GetParent()) {
                if (step == item) {
                    moving.append(record);
                    break;
                }
            }
        }
    }
    // The item is logged and reported before any check below, even when before turns out not to be
    // in the list.
    m_changeLog.RecordPlaced(item);
    if (m_listener != nullptr)
        m_listener->ItemChanged(item->GetItemId());
    ItemList::iterator destination = m_items.end();
    if (before != nullptr) {
        const auto found = m_positions.constFind(before);
        // A before record without a list position leaves the list unchanged.
        if (found == m_positions.cend())
            return;
        destination = found.value();
    }
    for (NavListItemData* record : std::as_const(moving)) {
        const auto position = m_positions.constFind(record);
        if (position == m_positions.cend() || position.value() == destination)
            continue;
        // Splicing keeps every stored list position valid.
        m_items.splice(destination, m_items, position.value());
        GiveListOrder(position.value());
    }
}

void WNavDS::MoveItemTo(NavListItemData* item, NavListItemData* target) {
    // A null item changes nothing but still asks for a rebuild.
    if (item == nullptr) {
        m_changed = true;
        return;
    }
    // The special folders stand where they are; an identifier from outside may name one.
    if (IsSpecialFolder(item))
        return;
    IDataStoreService* service = GetDataStoreService();

    if (target == nullptr) {
        // Without a service the catalog is untouched, yet the record still moves to the end of the
        // Notebook.
        if (service != nullptr) {
            if (IsInDeletedItems(item))
                SetDeleted(item, kFalse);
            service->MoveItem(item->GetItemId(), kRoot);
        }
        item->SetRestoreParent(nullptr);
        item->SetParent(m_notebook);
        MoveRecordBefore(item, nullptr);
    } else {
        // CanDrop decides for a non-null target; a refused drop changes nothing.
        if (service == nullptr || !CanDrop(item, target))
            return;
        NavListItemData* folder = target;
        NavListItemData* sibling = nullptr;
        if (target->GetKind() != ItemKindFolder) {
            sibling = target;
            folder = target->GetParent();
        }
        if (folder == nullptr)
            return;

        // Any folder under Deleted Items, however deep, only sends the item to the bin's top
        // level; its catalog place is left as it was.
        if (IsInDeletedItems(folder)) {
            // Already lying directly in Deleted Items: it stays, and keeps its way back.
            if (item->GetParent() == m_deletedItems)
                return;
            SetDeleted(item, kTrue);
            // The old parent is remembered before SetParent overwrites it, so RestoreSelected can
            // put the item back.
            item->SetRestoreParent(item->GetParent());
            item->SetParent(m_deletedItems);
        } else {
            if (IsInDeletedItems(item)) {
                SetDeleted(item, kFalse);
                item->SetRestoreParent(nullptr);
            }
            // Out of Deleted Items too the catalog takes the new place, so that the item
            // stands there after a restart.
            const QString catalogParent =
                folder == m_notebook || folder == m_linkedDocuments ? kRoot : folder->GetItemId();
            if (sibling != nullptr)
                service->MoveItemBefore(item->GetItemId(), catalogParent, sibling->GetItemId());
            else
                service->MoveItem(item->GetItemId(), catalogParent);
            MoveRecordBefore(item, sibling);
            // The record parent changes after the list move; MoveRecordBefore follows the chain to
            // item, which the new parent does not affect.
            item->SetParent(folder);
        }
    }

    // A linked item dropped anywhere outside Linked Documents and the bin gets a notebook copy of
    // its file, e.g. a linked document dragged into folder F.
    if (item->IsLinked() && !IsInDeletedItems(item) && item->GetParent() != m_linkedDocuments &&
        service != nullptr)
        JoinNotebook(item);
    m_changed = true;
}

void WNavDS::JoinNotebook(NavListItemData* item) {
    IDataStoreService* service = GetDataStoreService();
    const QString itemId = item->GetItemId();
    QString folder;
    const bool haveFolder =
        m_dataStoreHost != nullptr && m_dataStoreHost->GetItemFolder(&folder, itemId, true) != 0;

    PropertiesPtr properties = NewProperties();
    service->GetProperties(itemId, properties.get());
    QString source;
    // The item is still linked here, so the source is its stored path.
    ResolveDocumentPath(itemId, properties.get(), &source);
    const QString fileName = QFileInfo(source).fileName();

    bool copied = false;
    if (haveFolder && !source.isEmpty() && IsPlainFileName(fileName)) {
        const QString copy = folder + u'/' + fileName;
        // A copy that is there already serves: copying never overwrites. Only a regular file
        // is copied; a FIFO or a device would block or never end.
        Platform::CopyRegularFile(source, copy);
        const QFileInfo copyInfo(copy);
        // The copy counts only if a regular file, not a link, is found at the target afterwards.
        if (copyInfo.isFile() && !copyInfo.isSymLink()) {
            // Owner read and write are added to whatever the copy has, so a copy of a read-only
            // source becomes writable by its owner.
            QFile::setPermissions(copy, QFile::permissions(copy) | QFileDevice::ReadOwner |
                                            QFileDevice::WriteOwner);
            copied = true;
        }
    }
    if (!copied) {
        // Without its file in the notebook the item would point at nothing: it stays a linked
        // document, with its path, where linked documents hang.
        service->MoveItem(itemId, kRoot);
        // The item goes back to the end of Linked Documents, in the catalog at root.
        item->SetParent(m_linkedDocuments);
        MoveRecordBefore(item, nullptr);
        return;
    }

    const QString now = Now();
    PropertiesPtr set = NewProperties();
    set->SetProperty(QStringLiteral("linked"), kFalse);
    set->SetProperty(QStringLiteral("path"), QStringLiteral(""));
    set->SetProperty(QStringLiteral("filename"), fileName);
    // The joined item counts as created when it joined, and its access time starts again.
    set->SetProperty(QStringLiteral("datecreated"), now);
    set->SetProperty(QStringLiteral("dateaccessed"), now);
    UpdateItem(itemId, set.get(), true);
}

void WNavDS::MoveSelectedTo(NavListItemData* target) {
    MoveItemTo(m_selected, target);
}

void WNavDS::MoveById(const QString& itemId) {
    NavListItemData* item = FindItem(itemId);
    // Only linked documents move by id; a Notebook root target then makes MoveItemTo call
    // JoinNotebook, which copies the file or falls back to Linked Documents.
    if (item == nullptr || item->GetKind() != ItemKindDocument || !item->IsLinked())
        return;
    MoveItemTo(item, nullptr);
}

void WNavDS::SetDeleted(NavListItemData* item, const QString& value) {
    IDataStoreService* service = GetDataStoreService();
    // Writes the catalog flag only; the callers change the record's parent and restore parent
    // themselves.
    if (item == nullptr || service == nullptr || IsSpecialFolder(item))
        return;
    const QString itemId = item->GetItemId();
    if (value == kTrue) {
        // Nothing in the bin stays open.
        PropertiesPtr closed = NewProperties();
        closed->SetProperty(QStringLiteral("open"), kFalse);
        UpdateItem(itemId, closed.get(), true);
        // The closing reaches every catalog descendant of the item as well.
        for (const QString& below : Descendants(service, itemId))
            UpdateItem(below, closed.get(), true);
    }
    PropertiesPtr set = NewProperties();
    set->SetProperty(QStringLiteral("deleted"), value);
    service->UpdateProperties(itemId, set.get());
    ForgetInItemLink(item);
    if (m_listener != nullptr)
        m_listener->ItemChanged(itemId);
}

void WNavDS::DeleteSelected() {
    IDataStoreService* service = GetDataStoreService();
    NavListItemData* selected = m_selected;
    // The Notebook and Linked Documents cannot be deleted; selecting Deleted Items empties it.
    if (service == nullptr || selected == nullptr || selected == m_linkedDocuments ||
        selected == m_notebook)
        return;
    if (selected == m_deletedItems) {
        EmptyDeletedItems();
    } else if (IsInDeletedItems(selected)) {
        // The id is copied before RemoveItemTree frees the record; the catalog entry goes
        // afterwards.
        const QString itemId = selected->GetItemId();
        RemoveItemTree(selected);
        SelectItem(m_deletedItems);
        service->DeleteItem(itemId);
    } else {
        // The old parent is taken before SetParent replaces it, both for restoring and for the new
        // selection.
        NavListItemData* oldParent = selected->GetParent();
        SetDeleted(selected, kTrue);
        selected->SetRestoreParent(oldParent);
        selected->SetParent(m_deletedItems);
        SelectItem(oldParent != nullptr ? oldParent : m_notebook);
    }
    m_changed = true;
}

void WNavDS::RestoreSelected() {
    NavListItemData* selected = m_selected;
    if (GetDataStoreService() == nullptr || selected == nullptr)
        return;
    if (selected == m_deletedItems) {
        RestoreAllDeleted();
    } else if (IsInDeletedItems(selected) && selected->GetRestoreParent() != nullptr) {
        // Only an item that was itself deleted knows its way back; one inside a deleted
        // folder comes back with the folder.
        SetDeleted(selected, kFalse);
        selected->SetParent(selected->GetRestoreParent());
        selected->SetRestoreParent(nullptr);
        // A restored linked document counts again, so the limit may drop the oldest.
        if (selected->IsLinked())
            EnforceLinkedLimit();
    }
    m_changed = true;
}

void WNavDS::EmptyDeletedItems() {
    IDataStoreService* service = GetDataStoreService();
    if (service == nullptr)
        return;
    // Whatever lies in Deleted Items lies below an item placed there directly, in the catalog
    // too: removing those removes everything, whatever their order.
    QStringList deleted;
    // Ids are collected first: removing records changes m_items, so each id is looked up again
    // below.
    for (const auto& record : m_items) {
        if (record && record->GetParent() == m_deletedItems)
            deleted.append(record->GetItemId());
    }
    for (const QString& itemId : std::as_const(deleted)) {
        // Gone already when it lay inside an item removed before it.
        NavListItemData* record = FindItem(itemId);
        // An id whose record lies no longer in Deleted Items is skipped as well.
        if (record == nullptr || !IsInDeletedItems(record))
            continue;
        RemoveItemTree(record);
        service->DeleteItem(itemId);
    }
    m_changed = true;
}

void WNavDS::RestoreAllDeleted() {
    IDataStoreService* service = GetDataStoreService();
    if (service == nullptr)
        return;
    bool anyLinked = false;
    QList<NavListItemData*> deleted;
    for (const auto& record : m_items) {
        if (!record)
            continue;
        // Any linked record anywhere, not only a restored one, makes the limit run below.
        anyLinked = anyLinked || record->IsLinked();
        // Only items placed in the bin themselves carry a way back; their contents come back with
        // them.
        if (record->GetParent() == m_deletedItems && record->GetRestoreParent() != nullptr)
            deleted.append(record.get());
    }
    // What lies below a restored folder comes back with it and stays in the folder; an item
    // deleted on its own from a folder that was deleted later returns into that folder.
    for (NavListItemData* record : std::as_const(deleted)) {
        SetDeleted(record, kFalse);
        record->SetParent(record->GetRestoreParent());
        record->SetRestoreParent(nullptr);
    }
    if (anyLinked)
        EnforceLinkedLimit();
    m_changed = true;
}

void WNavDS::ChooseTypeFilter(TypeFilter filter) {
    // Choosing a filter already chosen changes nothing and asks for no rebuild.
    if (IsTypeFilterChosen(filter))
        return;
    NavigatorSettings* settings = NavigatorSettings::Instance();
    // Each case only turns its setting on; what happens to the other filters is left to the
    // settings.
    switch (filter) {
    case TypeFilter::Notes:
        settings->SetShowNotes(true);
        break;
    case TypeFilter::Qmd:
        settings->SetShowQmd(true);
        break;
    case TypeFilter::Doc:
        settings->SetShowDoc(true);
        break;
    case TypeFilter::Pdf:
        settings->SetShowPdf(true);
        break;
    case TypeFilter::All:
        settings->SetShowAllTypes(true);
        break;
    }
    m_changed = true;
}

bool WNavDS::IsTypeFilterChosen(TypeFilter filter) const {
    NavigatorSettings* settings = NavigatorSettings::Instance();
    switch (filter) {
    case TypeFilter::Notes:
        return settings->GetShowNotes();
    case TypeFilter::Qmd:
        return settings->GetShowQmd();
    case TypeFilter::Doc:
        return settings->GetShowDoc();
    case TypeFilter::Pdf:
        return settings->GetShowPdf();
    case TypeFilter::All:
        return settings->GetShowAllTypes();
    }
    // Reached only for a value outside the listed filters.
    return false;
}

void WNavDS::ToggleOpenedItemsOnly() {
    NavigatorSettings* settings = NavigatorSettings::Instance();
    settings->SetShowOpenedItemsOnly(!settings->GetShowOpenedItemsOnly());
    m_changed = true;
}

bool WNavDS::IsOpenedItemsOnly() const {
    return NavigatorSettings::Instance()->GetShowOpenedItemsOnly();
}

bool WNavDS::CanRenameSelected() const {
    // Refuses no selection, the Notebook and anything lying directly in Linked Documents; a linked
    // document moved elsewhere passes.
    return m_selected != nullptr && m_selected != m_notebook &&
           m_selected->GetParent() != m_linkedDocuments;
}

bool WNavDS::CanPrintSelected() const {
    // Notes and documents print; folders do not.
    return m_selected != nullptr && m_selected->GetKind() != ItemKindFolder;
}

bool WNavDS::CanSendSelectedToWordProcessor() const {
    const NavListItemData* top = TopFolderOf(m_selected);
    // Anything under Deleted Items or Linked Documents is refused, whatever its kind.
    return m_selected != nullptr && top != m_deletedItems && top != m_linkedDocuments;
}

bool WNavDS::CanBlogSelected() const {
    // The first test already requires a selection, so GetKind is reached only with one.
    return CanSendSelectedToWordProcessor() && m_selected->GetKind() == ItemKindNote;
}
