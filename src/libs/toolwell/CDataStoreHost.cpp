/*
 * Gives the data store its folders, all under a Catalog folder inside the application data folder,
 * fixed when the host is made. Item folders are created on request, but only for identifiers that
 * pass IsItemIdentifier and never through a symlink. The host's lifetime is counted by AddRef and
 * Release, and it deletes itself when the count reaches zero.
 */
#include "libs/toolwell/CDataStoreHost.h"

#include "libs/toolwell/ItemIdentifier.h"
#include "platform/AppFolders.h"

#include <QDir>
#include <QFileInfo>

CDataStoreHost::CDataStoreHost(const QString& applicationDataFolder)
    : m_storeFolder(applicationDataFolder + QStringLiteral("/Catalog")) {}

unsigned long CDataStoreHost::AddRef() {
    return ++m_references;
}

unsigned long CDataStoreHost::Release() {
    const unsigned long left = --m_references;
    if (left == 0)
        delete this;
    return left;
}

// Returns 1 with the path even when the folder does not exist yet; the exists flag is optional.
int CDataStoreHost::GetStoreFolder(QString* folder, bool* exists) {
    if (folder == nullptr)
        return 0;
    *folder = m_storeFolder;
    if (exists != nullptr)
        *exists = QFileInfo(m_storeFolder).isDir();
    return 1;
}

int CDataStoreHost::GetCatalogPath(QString* path, bool* exists) {
    if (path == nullptr)
        return 0;
    *path = m_storeFolder + QStringLiteral("/catalog.xml");
    if (exists != nullptr)
        *exists = QFileInfo(*path).isFile();
    return 1;
}

// The int argument is unused; the result is whatever Assign returns.
HRESULT CDataStoreHost::GetNotesFolder(IUnicodeString* sink, int) {
    if (sink == nullptr)
        return E_INVALIDARG;
    return sink->Assign(m_storeFolder);
}

int CDataStoreHost::GetItemFolder(QString* folder, const QString& itemId, bool create) {
    // The identifier becomes a path: only the GUID form may, so "../x" never leaves the store.
    if (folder == nullptr || !IsItemIdentifier(itemId))
        return 0;
    *folder = ItemFolderIn(m_storeFolder, itemId);
    const QFileInfo info(*folder);
    // Only a real directory is used as it is; a symlink, even one pointing to a directory, is
    // never accepted. An existing non-directory or a false create gives 0, and otherwise the whole
    // path is created.
    if (info.isDir() && !info.isSymLink())
        return 1;
    if (!create || info.exists() || info.isSymLink())
        return 0;
    return QDir().mkpath(*folder) ? 1 : 0;
}

IDataStoreHost* GetDataStoreHost() {
    return new CDataStoreHost(Platform::ApplicationDataFolder());
}
