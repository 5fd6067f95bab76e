/*
 * Keeps one shared, reference-counted service that starts the note tool process and tracks which
 * note window shows which item. Windows are recorded in an ItemWindowMap keyed by case-folded
 * identifier. Activate and print requests for an item without a recorded window are parked in two
 * sets and replayed from OnNoteWindowOpened once the note tool reports its window. Requests that
 * reach a window go through the item window hub, when there is one. OpenNote needs the program
 * folder set and GetDefaultNoteTitle needs the language folder set, or they answer E_FAIL.
 */
#include "messaging/CNoteToolService.h"

#include "libs/toolwell/IDataStoreHost.h"
#include "libs/toolwell/IItemWindowHub.h"
#include "libs/toolwell/ItemIdentifier.h"
#include "messaging/CWindowService.h"
#include "messaging/IWindowCallback.h"
#include "messaging/PropertiesToMap.h"
#include "platform/IProcessLauncher.h"

#include <QDir>
#include <QFile>

namespace {

// The shared instance; Release nulls it when its count reaches zero, and ResetInstance nulls it
// outright.
CNoteToolService* g_instance = nullptr;

constexpr int kDefaultTitleId = 100;
constexpr qsizetype kMaxStringLength = 1024;

// One string of a language file: lines "id=text" in UTF-8; null when missing or empty.
QString ReadLanguageString(const QString& path, int id) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString wanted = QString::number(id);
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).remove(u'\r').remove(u'\n');
        const qsizetype equals = line.indexOf(u'=');
        // A line without '=' gives -1 and one starting with '=' gives 0, so both are skipped; the
        // key is trimmed but the text is not, so "100 = Untitled" yields " Untitled".
        if (equals <= 0 || line.left(equals).trimmed() != wanted)
            continue;
        const QString text = line.mid(equals + 1).left(kMaxStringLength);
        // The first matching line decides, and the text was cut to 1024 characters: an empty text
        // there returns null instead of going on to a later line, and callers test isNull.
        return text.isEmpty() ? QString() : text;
    }
    return {};
}

} // namespace

const QString CNoteToolService::LanguageFileName = QStringLiteral("NoteToolIntl.lang");

INoteToolService* CNoteToolService::GetInstance() {
    // The first call makes the object with a count of 0, so the caller's increment brings it to 1.
    if (g_instance == nullptr)
        g_instance = new CNoteToolService();
    ++g_instance->m_references;
    return g_instance;
}

void CNoteToolService::ResetInstance() {
    CNoteToolService* old = g_instance;
    g_instance = nullptr;
    // A reset with holders left keeps the object alive; their last Release deletes it, and since
    // g_instance no longer points at it, the new singleton is left alone.
    if (old != nullptr && old->m_references == 0)
        delete old;
}

unsigned long CNoteToolService::Release() {
    const unsigned long left = --m_references;
    if (left == 0) {
        if (g_instance == this)
            g_instance = nullptr;
        delete this;
    }
    return left;
}

HRESULT CNoteToolService::ClearWindows() {
    m_openWindows.Clear();
    return S_OK;
}

HRESULT CNoteToolService::SetProgramFolder(const QString& path) {
    m_programFolder = path;
    return S_OK;
}

HRESULT CNoteToolService::SetLanguageFolder(const QString& path) {
    m_languageFolder = path;
    return S_OK;
}

HRESULT CNoteToolService::ForEachWindow(IWindowCallback* callback) {
    return m_openWindows.ForEach(callback);
}

HRESULT CNoteToolService::GetWindowCount(int* count) {
    if (count == nullptr)
        return E_INVALIDARG;
    *count = m_openWindows.Count();
    return S_OK;
}

HRESULT CNoteToolService::FindWindow(const QString& itemId, Platform::WindowHandle* window) {
    return m_openWindows.Find(itemId, window);
}

IWindowService* CNoteToolService::GetWindowService(const QString& itemId) {
    Platform::WindowHandle window = 0;
    if (FindWindow(itemId, &window) != S_OK)
        return nullptr;
    return CreateWindowService(window);
}

HRESULT CNoteToolService::SetEventTarget(IWindowEventNotification* target) {
    m_eventTarget = target;
    return S_OK;
}

HRESULT CNoteToolService::OnNoteWindowOpened(const QString& itemId, Platform::WindowHandle window) {
    const QString key = ItemWindowMap::Key(itemId);
    // The window is recorded before the parked requests are replayed, so ActivateNote and
    // PrintNote find it and go to the hub instead of parking the item again.
    m_openWindows.Set(itemId, window);
    if (m_waitingItems.remove(key))
        ActivateNote(itemId);
    if (m_printingItems.remove(key))
        PrintNote(itemId);
    return S_OK;
}

HRESULT CNoteToolService::RemoveWindow(const QString& itemId, int) {
    m_openWindows.Remove(itemId);
    // A pending print is dropped with the window, so a later window for the same item does not
    // print it.
    m_printingItems.remove(ItemWindowMap::Key(itemId));
    return S_OK;
}

HRESULT CNoteToolService::ForgetWindow(Platform::WindowHandle window, QStringList* itemIds) {
    if (itemIds == nullptr)
        return E_INVALIDARG;
    m_openWindows.RemoveWindow(window, itemIds);
    return S_OK;
}

HRESULT CNoteToolService::GetDefaultNoteTitle(IUnicodeString* sink) {
    if (sink == nullptr || m_languageFolder.isEmpty())
        return E_FAIL;
    const QString title =
        ReadLanguageString(QDir(m_languageFolder).filePath(LanguageFileName), kDefaultTitleId);
    if (title.isNull())
        return E_FAIL;
    return sink->Assign(title);
}

HRESULT CNoteToolService::GetNoteFileName(IUnicodeString* sink) {
    if (sink == nullptr)
        return E_INVALIDARG;
    return sink->Assign(NoteFileName());
}

HRESULT CNoteToolService::GetNoteFolder(IDataStoreHost* host, const QString& itemId,
                                        IUnicodeString* sink) {
    // The identifier becomes part of a path: only the catalog's form may.
    if (sink == nullptr || !IsItemIdentifier(itemId))
        return E_INVALIDARG;
    if (host == nullptr)
        return E_FAIL;
    QString folder;
    UnicodeStringPtr folderSink(&folder);
    // The host writes the notes folder into folder through the sink; its failure code is passed on
    // unchanged.
    if (const HRESULT hr = host->GetNotesFolder(&folderSink, 0); FAILED(hr))
        return hr;
    return sink->Assign(ItemFolderIn(folder, itemId) + u'/');
}

HRESULT CNoteToolService::OpenNote(const QString& notePath, const QString& propertyText) {
    if (m_programFolder.isEmpty())
        return E_FAIL;
    // For a path "n/note.htm" and text "a|b" the arguments are "n/note.htm", "/PROPERTY", "a|b";
    // an empty part is left out together with its switch.
    QStringList arguments;
    if (!notePath.isEmpty())
        arguments << notePath;
    if (!propertyText.isEmpty())
        arguments << QStringLiteral("/PROPERTY") << propertyText;
    const QString program = m_programFolder + QStringLiteral("/AmbrelNoteTool");
    return Platform::ProcessLauncher().StartDetached(program, arguments) ? S_OK : E_FAIL;
}

HRESULT CNoteToolService::UpdateNote(const QString& itemId, DataExchange::IProperties* properties) {
    // Without a hub the update is dropped and S_OK is still returned.
    if (IItemWindowHub* hub = GetItemWindowHub())
        hub->UpdateNoteProperties(itemId, PropertiesToMap(properties));
    return S_OK;
}

HRESULT CNoteToolService::ActivateNote(const QString& itemId) {
    if (m_openWindows.Contains(itemId)) {
        if (IItemWindowHub* hub = GetItemWindowHub())
            hub->ActivateNote(itemId);
    } else {
        // Parked under the case-folded key; OnNoteWindowOpened takes it out and calls this again
        // once the window exists.
        m_waitingItems.insert(ItemWindowMap::Key(itemId));
    }
    return S_OK;
}

HRESULT CNoteToolService::PrintNote(const QString& itemId) {
    // A note tool that is still starting would not hear the request: it goes once the
    // window is reported.
    if (!m_openWindows.Contains(itemId)) {
        m_printingItems.insert(ItemWindowMap::Key(itemId));
        return S_OK;
    }
    if (IItemWindowHub* hub = GetItemWindowHub())
        hub->PrintNote(itemId);
    return S_OK;
}
