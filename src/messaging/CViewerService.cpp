/*
 * Keeps one shared, reference-counted service that starts viewer processes for documents and
 * tracks their windows by case-folded item identifier. A viewer launched by OpenDocument reports
 * its window twice. The first report, matched against the pending launch, moves the item into
 * m_handingOver and has the hub send the file. The second records it in m_openWindows and replays
 * parked activate and print requests. A viewer can also ask, through SetRequestingViewer, to
 * receive the next file itself; OpenDocument then hands the file over instead of starting a
 * process.
 */
#include "messaging/CViewerService.h"

#include "libs/toolwell/IItemWindowHub.h"
#include "messaging/CWindowService.h"
#include "messaging/IWindowCallback.h"
#include "platform/IProcessLauncher.h"

#include <QFileInfo>

namespace {

CViewerService* g_instance = nullptr;

} // namespace

IViewerService* CViewerService::GetInstance() {
    if (g_instance == nullptr)
        g_instance = new CViewerService();
    ++g_instance->m_references;
    return g_instance;
}

void CViewerService::ResetInstance() {
    CViewerService* old = g_instance;
    g_instance = nullptr;
    // Deleted here only when no holder is left; otherwise the last Release deletes it.
    if (old != nullptr && old->m_references == 0)
        delete old;
}

unsigned long CViewerService::Release() {
    const unsigned long left = --m_references;
    if (left == 0) {
        if (g_instance == this)
            g_instance = nullptr;
        delete this;
    }
    return left;
}

HRESULT CViewerService::ClearWindows() {
    m_openWindows.Clear();
    m_handingOver.Clear();
    return S_OK;
}

HRESULT CViewerService::ForEachWindow(IWindowCallback* callback) {
    return m_openWindows.ForEach(callback);
}

HRESULT CViewerService::GetWindowCount(int* count) {
    if (count == nullptr)
        return E_INVALIDARG;
    *count = m_openWindows.Count();
    return S_OK;
}

HRESULT CViewerService::FindWindow(const QString& itemId, Platform::WindowHandle* window) {
    return m_openWindows.Find(itemId, window);
}

HRESULT CViewerService::SetProgramFolder(const QString& path) {
    m_programFolder = path;
    return S_OK;
}

HRESULT CViewerService::SetLanguageFolder(const QString& path) {
    m_languageFolder = path;
    return S_OK;
}

IWindowService* CViewerService::GetWindowService(const QString& itemId) {
    Platform::WindowHandle window = 0;
    if (FindWindow(itemId, &window) != S_OK)
        return nullptr;
    return CreateWindowService(window);
}

HRESULT CViewerService::SetEventTarget(IWindowEventNotification* target) {
    m_eventTarget = target;
    return S_OK;
}

HRESULT CViewerService::OnDocumentWindowOpened(const QString& itemId,
                                               Platform::WindowHandle window) {
    const QString key = ItemWindowMap::Key(itemId);
    if (const auto launched = m_launchedDocuments.find(key);
        launched != m_launchedDocuments.end()) {
        // The viewer started for this item shows its first window: hand it the file. Its
        // window is recorded when it reports again with the file shown.
        const QString path = launched.value();
        // Erased before the hub call so the viewer's second report for this item takes the other
        // branch.
        m_launchedDocuments.erase(launched);
        // Tracked as handing over so ForgetWindow still yields the item if the viewer quits before
        // showing the file.
        m_handingOver.Set(itemId, window);
        if (IItemWindowHub* hub = GetItemWindowHub())
            hub->OpenDocumentInViewer(itemId, path, itemId);
        return S_OK;
    }
    // The second report: the item leaves the handing-over map and becomes an open window, which is
    // what PrintDocument and ActivateDocument check.
    m_handingOver.Remove(itemId);
    m_openWindows.Set(itemId, window);
    if (m_waitingItems.remove(key))
        ActivateDocument(itemId);
    if (m_printingItems.remove(key))
        PrintDocument(itemId);
    return S_OK;
}

HRESULT CViewerService::RemoveWindow(const QString& itemId, int) {
    m_openWindows.Remove(itemId);
    m_handingOver.Remove(itemId);
    m_printingItems.remove(ItemWindowMap::Key(itemId));
    return S_OK;
}

HRESULT CViewerService::ForgetWindow(Platform::WindowHandle window, QStringList* itemIds) {
    if (itemIds == nullptr)
        return E_INVALIDARG;
    m_openWindows.RemoveWindow(window, itemIds);
    m_handingOver.RemoveWindow(window, itemIds);
    return S_OK;
}

HRESULT CViewerService::ActivateDocument(const QString& itemId) {
    if (m_openWindows.Contains(itemId)) {
        if (IItemWindowHub* hub = GetItemWindowHub())
            hub->ActivateDocument(itemId);
    } else {
        m_waitingItems.insert(ItemWindowMap::Key(itemId));
    }
    return E_FAIL;
}

HRESULT CViewerService::OpenDocument(const QString& itemId, const QString& path) {
    if (itemId.isEmpty())
        return E_FAIL;

    if (!path.isEmpty() && !m_requestingViewer.isEmpty()) {
        // A viewer asked for this file itself: it shows it, no new process is started.
        if (IItemWindowHub* hub = GetItemWindowHub()) {
            // Any earlier tracking of the item is dropped, as the file goes to the requesting
            // viewer.
            RemoveWindow(itemId, 0);
            hub->OpenDocumentInViewer(m_requestingViewer, path, itemId);
        }
        // The request is spent even when no hub was there to carry it.
        m_requestingViewer.clear();
        return E_FAIL;
    }

    if (m_programFolder.isEmpty())
        return E_FAIL;
    const QString key = ItemWindowMap::Key(itemId);
    // Entered before the process starts so that even a quick first report finds it; a null path is
    // stored as an empty, non-null string and later sent to the viewer as such.
    m_launchedDocuments.insert(key, path.isNull() ? QStringLiteral("") : path);

    // The file itself is not on the command line; it arrives through the hub on the first window
    // report. For item "A1" with an existing file the arguments are "/o", "/id:A1"; for a missing
    // file only "/id:A1".
    QStringList arguments;
    if (!path.isEmpty() && QFileInfo::exists(path))
        arguments << QStringLiteral("/o");
    arguments << QStringLiteral("/id:") + itemId;
    const QString program = m_programFolder + QStringLiteral("/AmbrelViewer");
    if (!Platform::ProcessLauncher().StartDetached(program, arguments)) {
        // No viewer will report: a later window of another viewer must not take this file.
        m_launchedDocuments.remove(key);
        return E_FAIL;
    }
    return S_OK;
}

HRESULT CViewerService::SetRequestingViewer(const QString& itemId) {
    if (itemId.isNull())
        return E_FAIL;
    // Only a viewer that is there takes a file; any other would leave the document unshown.
    if (!itemId.isEmpty() && !m_openWindows.Contains(itemId) && !m_handingOver.Contains(itemId)) {
        m_requestingViewer.clear();
        return S_FALSE;
    }
    // Stored as given, not case-folded, and later passed to the hub; an empty identifier lands
    // here and clears the request.
    m_requestingViewer = itemId;
    return S_OK;
}

HRESULT CViewerService::PrintDocument(const QString& itemId) {
    // A viewer that is still starting, or not yet showing the file, would not print it: the
    // request goes once the window with the file is reported.
    if (!m_openWindows.Contains(itemId)) {
        // Only m_openWindows counts, so an item that is still being handed over is parked too.
        m_printingItems.insert(ItemWindowMap::Key(itemId));
        return S_OK;
    }
    if (IItemWindowHub* hub = GetItemWindowHub())
        hub->PrintDocument(itemId);
    return S_OK;
}
