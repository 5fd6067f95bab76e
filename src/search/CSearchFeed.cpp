/*
 * Feeds the search index from the navigator model. As the model's listener it collects the ids of
 * touched items in a set, and one queued Flush later it describes each item as it then stands, or
 * lists it as removed. A loaded model is handed over whole through Snapshot, which the index can
 * also ask for through the source set in the constructor. The destructor flushes what is pending
 * and then detaches from both, so neither calls into a destroyed feed.
 */
#include "search/CSearchFeed.h"

#include "catalog/IDataStoreService.h"
#include "common/ReleasePtr.h"
#include "dataexchange/WProperties.h"
#include "libs/toolwell/Formats.h"
#include "navigator/WNavDS.h"
#include "search/CSearchIndex.h"

#include <QFileInfo>

namespace {

// The name of a document's file, as the catalog records it: a linked document's own path, or
// the name of the notebook's copy.
QString DocumentFileName(const QString& itemId) {
    // Without the data store, or when its properties cannot be read, the document gets no file
    // name.
    IDataStoreService* service = GetDataStoreService();
    if (service == nullptr)
        return {};
    ReleasePtr<DataExchange::IProperties> properties(DataExchange::CreateProperties());
    if (FAILED(service->GetProperties(itemId, properties.get())))
        return {};
    // The filename property comes first, and path is tried only when it yields no file name; for
    // example, a path ending in /reports/report.pdf gives report.pdf.
    for (const QString& name : {QStringLiteral("filename"), QStringLiteral("path")}) {
        QString value;
        UnicodeStringPtr sink(&value);
        properties->GetProperty(name, &sink);
        if (const QString file = QFileInfo(value).fileName(); !file.isEmpty())
            return file;
    }
    return {};
}

} // namespace

CSearchFeed::CSearchFeed(WNavDS* model, CSearchIndex* index) : m_model(model), m_index(index) {
    m_model->SetListener(this);
    m_index->SetSnapshotSource([this] { return Snapshot(); });
}

CSearchFeed::~CSearchFeed() {
    Flush();
    m_model->SetListener(nullptr);
    m_index->SetSnapshotSource({});
}

void CSearchFeed::ItemChanged(const QString& itemId) {
    m_pending.insert(itemId);
    // The set records an item touched many times in one operation only once, and the flag keeps
    // the batch to a single queued Flush.
    if (!m_flushQueued) {
        m_flushQueued = true;
        QMetaObject::invokeMethod(this, &CSearchFeed::Flush, Qt::QueuedConnection);
    }
}

void CSearchFeed::ModelLoaded() {
    // The full snapshot already covers anything pending.
    m_pending.clear();
    m_index->Synchronise(Snapshot());
}

SearchItems CSearchFeed::Snapshot() const {
    SearchItems items;
    items.reserve(qsizetype(m_model->GetItems().size()));
    for (const auto& record : m_model->GetItems())
        if (record && !IsSpecialFolder(record.get()))
            items.append(Describe(record.get()));
    return items;
}

void CSearchFeed::Flush() {
    m_flushQueued = false;
    SearchItems changed;
    QStringList removed;
    for (const QString& itemId : std::as_const(m_pending)) {
        // An id the model no longer finds is handed to the index as removed.
        const NavListItemData* record = m_model->FindItem(itemId);
        if (record == nullptr)
            removed.append(itemId);
        else if (!IsSpecialFolder(record))
            changed.append(Describe(record));
    }
    m_pending.clear();
    if (!changed.isEmpty() || !removed.isEmpty())
        m_index->Apply(changed, removed);
}

SearchItem CSearchFeed::Describe(const NavListItemData* record) const {
    SearchItem item;
    item.itemId = record->GetItemId();
    item.title = record->GetTitle();
    item.kind = int(record->GetKind());
    // Without a parent, the folder is left as SearchItem gives it.
    if (const NavListItemData* parent = record->GetParent())
        item.folder = parent->GetItemId();
    if (record->GetKind() == ItemKindDocument)
        item.fileName = DocumentFileName(record->GetItemId());
    item.deleted = m_model->IsInDeletedItems(record);
    item.accessed = record->GetAccessed();
    return item;
}

bool CSearchFeed::IsSpecialFolder(const NavListItemData* record) const {
    return record == m_model->GetNotebook() || record == m_model->GetDeletedItems() ||
           record == m_model->GetLinkedDocuments();
}
