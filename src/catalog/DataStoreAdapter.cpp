/*
 * Implements the process-wide catalog service as one instance held in g_service:
 * CreateDataStoreService creates and opens it, and Release or Shutdown destroys it. Each catalog
 * operation first checks that the store is open and not suspended, then forwards to m_store and
 * turns its bool or count result into an HRESULT. Saving runs two ways. Save writes on the calling
 * thread. BeginSave prepares the store in short slices, takes a snapshot and hands it to m_writer,
 * whose callback OnWriteFinished records the error, marks the store saved and calls the handler.
 * Open, Close, Save and Suspend wait for a write under way before they touch the store.
 */
#include "catalog/DataStoreAdapter.h"

#include "catalog/SetPropertiesTransfer.h"
#include "catalog/UpdatePropertiesTransfer.h"
#include "libs/toolwell/IDataStoreHost.h"

namespace {

// The one service instance, shared by every caller; Release deletes it whichever pointer it is
// called on.
DataStoreAdapter* g_service = nullptr;

} // namespace

namespace {

// The first save after a load prints every item; it is spread over idle passes of this length.
constexpr int kPrepareSliceMs = 10;

} // namespace

DataStoreAdapter::DataStoreAdapter(const QString& path, IDataStoreHost* host)
    : m_store(path, host), m_host(host),
      m_writer([this](quint64 changes, const QString& error) { OnWriteFinished(changes, error); }) {
    // The adapter holds one host reference for its whole life and gives it back in the destructor.
    if (m_host != nullptr)
        m_host->AddRef();
}

DataStoreAdapter::~DataStoreAdapter() {
    if (m_host != nullptr)
        m_host->Release();
}

bool DataStoreAdapter::IsServiceOpen() const {
    return m_store.IsOpen() && m_store.Suspended() == 0;
}

// Acts on g_service, not on this; only a save value of exactly 1 saves, so 0 or 2 both skip
// straight to destruction.
void DataStoreAdapter::Shutdown(int save) {
    if (g_service == nullptr)
        return;
    if (save == 1)
        g_service->Save();
    g_service->Release();
}

void DataStoreAdapter::Release() {
    delete g_service;
    g_service = nullptr;
}

HRESULT DataStoreAdapter::CreateItemWithProperties(const QString& kind,
                                                   DataExchange::IProperties* properties,
                                                   bool withFolder, IUnicodeString* id) {
    // An empty identifier is the store's failure answer. The result of SetProperties below is not
    // checked, so the item stays even when its properties could not be written.
    const QString created = m_store.CreateItem(kind);
    if (created.isEmpty())
        return E_FAIL;
    if (properties != nullptr)
        SetProperties(created, properties);
    // CreateNote passes true as withFolder and the other kinds pass false; the folder text itself
    // is not used here, and the identifier is handed out only when there is a host.
    if (m_host != nullptr) {
        QString folder;
        m_host->GetItemFolder(&folder, created, withFolder);
        if (id != nullptr)
            id->Assign(created);
    }
    return S_OK;
}

HRESULT DataStoreAdapter::CreateNote(DataExchange::IProperties* properties, IUnicodeString* id) {
    if (!IsServiceOpen() || properties == nullptr)
        return E_FAIL;
    return CreateItemWithProperties(QStringLiteral("note"), properties, true, id);
}

HRESULT DataStoreAdapter::CreateDocument(DataExchange::IProperties* properties,
                                         IUnicodeString* id) {
    if (!IsServiceOpen())
        return E_FAIL;
    if (properties != nullptr) {
        QString path;
        UnicodeStringPtr pathSink(&path);
        // Only S_OK counts as having a path. An empty path finds nothing in the store, so it falls
        // through to creating a new document.
        if (properties->GetProperty(QStringLiteral("path"), &pathSink) == S_OK) {
            const QString existing = m_store.FindDocumentByPath(path);
            if (!existing.isEmpty()) {
                if (id != nullptr)
                    id->Assign(existing);
                return S_OK;
            }
        }
    }
    return CreateItemWithProperties(QStringLiteral("document"), properties, false, id);
}

HRESULT DataStoreAdapter::CreateFolder(DataExchange::IProperties* properties, IUnicodeString* id) {
    if (!IsServiceOpen())
        return E_FAIL;
    return CreateItemWithProperties(QStringLiteral("folder"), properties, false, id);
}

HRESULT DataStoreAdapter::DeleteItem(const QString& id) {
    // Only a null QString is refused here; an empty but non-null identifier is passed on to the
    // store.
    if (!IsServiceOpen() || id.isNull())
        return E_FAIL;
    return m_store.DeleteItem(id) ? S_OK : E_FAIL;
}

HRESULT DataStoreAdapter::GetProperties(const QString& id, DataExchange::IProperties* target) {
    if (!IsServiceOpen() || id.isNull() || target == nullptr)
        return E_FAIL;
    // CopyPropertiesTo answers a count, so an existing item with no properties answers E_FAIL just
    // as a missing one does.
    return m_store.CopyPropertiesTo(id, target) > 0 ? S_OK : E_FAIL;
}

HRESULT DataStoreAdapter::SetProperties(const QString& id, DataExchange::IProperties* source) {
    if (!IsServiceOpen() || id.isNull() || source == nullptr)
        return E_FAIL;
    SetPropertiesTransfer transfer(&m_store, id);
    return source->ReportProperties(&transfer);
}

HRESULT DataStoreAdapter::UpdateProperties(const QString& id, DataExchange::IProperties* source) {
    if (!IsServiceOpen() || id.isNull() || source == nullptr)
        return E_FAIL;
    UpdatePropertiesTransfer transfer(&m_store, id);
    return source->ReportProperties(&transfer);
}

HRESULT DataStoreAdapter::ReportDescendants(const QString& id, IDataStoreReporter* reporter) {
    if (!IsServiceOpen() || id.isNull() || reporter == nullptr)
        return E_FAIL;
    // The store's count is returned as the HRESULT itself: no descendants gives S_OK (0), three
    // give 3.
    return m_store.ReportDescendants(id, reporter);
}

HRESULT DataStoreAdapter::ReportChildren(const QString& id,
                                         DataExchange::IStringIDReporter* reporter) {
    if (!IsServiceOpen() || id.isNull() || reporter == nullptr)
        return E_FAIL;
    return m_store.ReportChildren(id, reporter) > 0 ? S_OK : E_FAIL;
}

HRESULT DataStoreAdapter::MoveItemBefore(const QString& id, const QString& newParent,
                                         const QString& before) {
    if (!IsServiceOpen() || id.isNull() || newParent.isNull())
        return E_FAIL;
    return m_store.MoveItem(id, newParent, before) ? S_OK : E_FAIL;
}

HRESULT DataStoreAdapter::MoveItem(const QString& id, const QString& newParent) {
    return MoveItemBefore(id, newParent, QString());
}

HRESULT DataStoreAdapter::Open() {
    // A write under way ends before Initialize resets the store's indexes and the file is loaded
    // again.
    m_writer.WaitUntilDone();
    m_store.Initialize();
    QString path = m_store.Path();
    // Without a host, the path given at construction is loaded; with one, the host's path replaces
    // it, and a 0 answer fails Open.
    if (m_host != nullptr && m_host->GetCatalogPath(&path, nullptr) == 0)
        return E_FAIL;
    return m_store.LoadFrom(path) ? S_OK : E_FAIL;
}

HRESULT DataStoreAdapter::Close() {
    if (!IsServiceOpen())
        return E_FAIL;
    m_writer.WaitUntilDone();
    m_store.Close();
    return S_OK;
}

HRESULT DataStoreAdapter::Save() {
    m_writer.WaitUntilDone();
    // The write is awaited first so that its error cannot land after this clear; a save refused
    // below then leaves GetSaveError at S_FALSE.
    m_saveError.clear();
    if (!IsServiceOpen())
        return E_FAIL;
    if (m_store.SaveIfModified())
        return S_OK;
    m_saveError = m_store.SaveError();
    return E_FAIL;
}

HRESULT DataStoreAdapter::BeginSave() {
    if (!IsServiceOpen())
        return E_FAIL;
    // While the writer is busy the store stays modified, so a later call takes the new change
    // along.
    if (m_writer.IsBusy() || !m_store.IsModified())
        return S_OK;
    // Each call prepares for at most 10 ms: preparation that needs 35 ms in all answers S_FALSE
    // three times and goes on to the snapshot on the fourth call.
    if (!m_store.PreparePieces(QDeadlineTimer(kPrepareSliceMs)))
        return S_FALSE;
    Brindle::Data::XmlAccess::CatalogSnapshot snapshot;
    if (!m_store.TakeSnapshot(&snapshot))
        return E_FAIL;
    m_writer.Start(std::move(snapshot), m_store.Path());
    return S_OK;
}

void DataStoreAdapter::SetSaveFinishedHandler(std::function<void()> handler) {
    m_saveFinished = std::move(handler);
}

bool DataStoreAdapter::IsSaving() const {
    return m_writer.IsBusy();
}

// On failure the store is not marked saved, so its changes stay pending for the next save.
void DataStoreAdapter::OnWriteFinished(quint64 changes, const QString& error) {
    m_saveError = error;
    if (error.isEmpty())
        m_store.MarkSaved(changes);
    if (m_saveFinished)
        m_saveFinished();
}

HRESULT DataStoreAdapter::GetSaveError(IUnicodeString* path, IUnicodeString* reason) {
    if (m_saveError.isEmpty())
        return S_FALSE;
    if (path != nullptr)
        path->Assign(m_store.Path());
    if (reason != nullptr)
        reason->Assign(m_saveError);
    return S_OK;
}

HRESULT DataStoreAdapter::Suspend() {
    // While suspended nothing writes the file, not even a write begun before.
    m_writer.WaitUntilDone();
    m_store.SetSuspended(1);
    return S_OK;
}

HRESULT DataStoreAdapter::Resume() {
    m_store.SetSuspended(0);
    return S_OK;
}

HRESULT DataStoreAdapter::IsSuspended(int* suspended) {
    if (suspended == nullptr)
        return E_FAIL;
    *suspended = m_store.Suspended();
    return S_OK;
}

// The first call creates the service. A later call, even with another host, reuses it and still
// runs Open again, which reloads the catalog.
IDataStoreService* CreateDataStoreService(IDataStoreHost* host) {
    if (host == nullptr)
        return nullptr;
    try {
        if (g_service == nullptr) {
            QString path;
            // A 0 answer throws; the catch below also takes anything the allocation or constructor
            // throws, and all of these answer null.
            if (host->GetCatalogPath(&path, nullptr) == 0)
                throw DSPublicException_NoCatalogPath;
            g_service = new DataStoreAdapter(path, host);
        }
    } catch (...) {
        return nullptr;
    }
    g_service->Open();
    return g_service;
}

IDataStoreService* GetDataStoreService() {
    return g_service;
}
