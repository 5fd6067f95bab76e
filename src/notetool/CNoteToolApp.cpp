/*
 * Runs one note in its own window and links it to the navigator over a D-Bus session bus. Start
 * claims a bus name derived from the note's path, so only one tool edits a given file; a second
 * start asks the first to come forward and returns false. It then loads the file, builds the
 * window and wires its signals to saving, printing and closing. Edits start a single-shot
 * auto-save timer, saves and closing post metadata tagged with the note's item id, and incoming
 * notifications and window commands are taken only when they name this note or its window.
 */
#include "notetool/CNoteToolApp.h"

#include "companion/CompanionBus.h"
#include "libs/toolwell/AmbrelBus.h"
#include "libs/toolwell/Formats.h"
#include "notetool/CNoteEditor.h"
#include "notetool/CNoteWindow.h"
#include "platform/RegularFile.h"

#include "ui/ShowCommand.h"

#include <QCryptographicHash>
#include <QDBusMessage>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>

#include <ctime>

namespace {

using namespace Qt::StringLiterals;

// The path this tool exports its slots on, and the one a second start calls Activate on.
const QString kObjectPath = u"/NoteTool"_s;
const QString kInterface = u"com.brindle.QuillmarkAmbrel.NoteTool"_s;
constexpr QSize kDefaultSize(525, 400);
// How long a second start blocks waiting for the running tool to answer Activate.
constexpr int kHandOverTimeoutMs = 5000;

// The current time as FormatTime writes it, posted as the note's access time after each save.
QString Now() {
    QString text;
    FormatTime(&text, static_cast<std::int64_t>(std::time(nullptr)));
    return text;
}

// Case-insensitive: "True" counts, "1" or "yes" do not.
bool IsTrue(const QString& text) {
    return text.compare("true"_L1, Qt::CaseInsensitive) == 0;
}

} // namespace

CNoteToolApp::CNoteToolApp(CompanionBus* bus, const QString& notePath,
                           const QMap<QString, QString>& properties, QObject* parent)
    : QObject(parent), m_bus(bus), m_file(notePath), m_itemId(properties.value(u"itemid"_s)),
      m_startProperties(properties) {
    // Single-shot and only started when idle (see OnChanged), so a save comes kAutoSaveMs after
    // the first unsaved edit, not after the last one.
    m_autoSave.setSingleShot(true);
    m_autoSave.setInterval(kAutoSaveMs);
    connect(&m_autoSave, &QTimer::timeout, this, [this] {
        if (IsChanged())
            Save();
    });
}

CNoteToolApp::~CNoteToolApp() = default;

// Hashing the canonical path gives two paths to the same file the same name; a file that does not
// exist yet has no canonical path, so its absolute path is hashed instead.
QString CNoteToolApp::BusName(const QString& notePath) {
    const QFileInfo file(notePath);
    const QString canonical = file.canonicalFilePath();
    const QByteArray digest =
        QCryptographicHash::hash(
            (canonical.isEmpty() ? file.absoluteFilePath() : canonical).toUtf8(),
            QCryptographicHash::Sha1)
            .toHex();
    // A part of a bus name must not begin with a digit.
    return AmbrelBus::ServiceName(u"NoteTool.N"_s + QString::fromLatin1(digest));
}

bool CNoteToolApp::Start() {
    if (m_bus->IsConnected()) {
        // The object first: a second start that finds the name must find the object too.
        m_bus->Connection().registerObject(kObjectPath, this,
                                           QDBusConnection::ExportScriptableSlots);
        // Failure means another tool holds this note: the object is withdrawn again and that tool
        // is asked to bring its window forward before this start gives up.
        if (!m_bus->RegisterName(BusName(m_file.Path()))) {
            m_bus->Connection().unregisterObject(kObjectPath);
            m_bus->Connection().call(QDBusMessage::createMethodCall(BusName(m_file.Path()),
                                                                    kObjectPath, kInterface,
                                                                    u"Activate"_s),
                                     QDBus::Block, kHandOverTimeoutMs);
            return false;
        }
        connect(m_bus, &CompanionBus::HubNotified, this, &CNoteToolApp::OnHubNotified);
        connect(m_bus, &CompanionBus::WindowCommandReceived, this, &CNoteToolApp::OnWindowCommand);
        // The note is saved on the way out; without its bus the tool could never be reached.
        connect(m_bus, &CompanionBus::BusLost, this, &CNoteToolApp::Close);
    }

    // A note without a file yet takes the look the navigator gave it.
    ApplyProperties(m_startProperties, false);
    // The title from the properties is kept aside and put back after loading, so the navigator's
    // title beats the file's: a "Plan" property over a header saying "Old" shows "Plan"; without a
    // title property the file's title stays.
    const QString catalogTitle = m_content.title;
    // A note tool killed between writing the note under a temporary name and renaming it left
    // that file beside the note; the note's bus name makes this the only tool saving it.
    Platform::RemoveLeftSaveFiles(m_file.Path());
    m_fileState = m_file.Load(&m_content);
    if (!catalogTitle.isEmpty())
        m_content.title = catalogTitle;

    m_window = std::make_unique<CNoteWindow>();
    m_window->SetNoteTitle(m_content.title);
    m_window->Editor()->ShowNote(m_content, m_file.Path());
    m_window->ShowCurrentFormat();
    // This state also keeps later save failures silent and lets the window close without saving.
    if (m_fileState == CNoteFile::State::Unreadable)
        m_window->SetReadOnly(tr("This note's file cannot be read; it is shown read-only and "
                                 "never written over."));
    ApplyProperties(m_startProperties, true);

    connect(m_window.get(), &CNoteWindow::Activated, this, [this] {
        Post(u"EventNotification"_s, {{u"event"_s, u"WindowOnActivate"_s}});
    });
    connect(m_window.get(), &CNoteWindow::SaveRequested, this, &CNoteToolApp::Save);
    connect(m_window.get(), &CNoteWindow::PrintRequested, this, &CNoteToolApp::Print);
    connect(m_window.get(), &CNoteWindow::TitleEdited, this, &CNoteToolApp::OnChanged);
    connect(m_window.get(), &CNoteWindow::CloseRequested, this, &CNoteToolApp::OnCloseRequested);
    connect(m_window->Editor()->document(), &QTextDocument::contentsChanged, this,
            &CNoteToolApp::OnChanged);

    m_window->show();
    // kWindowNumber is posted as the window handle; OnWindowCommand obeys only commands carrying
    // that number.
    Post(u"NoteOpenNotification"_s, {{u"openwindowhandle"_s, QString::number(kWindowNumber)}});
    return true;
}

// With fromNavigator false it writes title, font, size, colour and image into m_content and
// touches no window; with true it adjusts the window, which must exist by then.
void CNoteToolApp::ApplyProperties(const QMap<QString, QString>& properties, bool fromNavigator) {
    if (!fromNavigator) {
        // The look of a note whose file does not exist yet; a file's header wins over it.
        if (properties.contains(u"title"_s))
            m_content.title = properties.value(u"title"_s);
        if (properties.contains(u"font"_s))
            m_content.fontFamily = properties.value(u"font"_s);
        bool valid = false;
        // Only a positive integer replaces the font size: "12" does, "0" or "big" leave it.
        const int size = properties.value(u"fontsize"_s).toInt(&valid);
        if (valid && size > 0)
            m_content.fontSize = static_cast<std::uint32_t>(size);
        if (properties.contains(u"backgroundcolor"_s))
            m_content.backgroundColor = ParseColor(properties.value(u"backgroundcolor"_s));
        if (properties.contains(u"backgroundimage"_s))
            m_content.backgroundImage = properties.value(u"backgroundimage"_s);
        return;
    }
    if (properties.contains(u"title"_s) && properties.value(u"title"_s) != m_window->NoteTitle())
        m_window->SetNoteTitle(properties.value(u"title"_s));
    if (properties.contains(u"keepontop"_s)) {
        const bool onTop = IsTrue(properties.value(u"keepontop"_s));
        // Qt hides a visible window when its flags change, so it is shown again if it was visible
        // before.
        if (m_window->windowFlags().testFlag(Qt::WindowStaysOnTopHint) != onTop) {
            const bool visible = m_window->isVisible();
            m_window->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
            if (visible)
                m_window->show();
        }
    }
    // A visible window keeps its size and a hidden one gets 525 by 400, unless the property parses
    // into two numbers, both positive: "640,480" gives 640 by 480, "0,480" is ignored. The resize
    // happens on every call.
    QSize size = m_window->isVisible() ? m_window->size() : kDefaultSize;
    if (properties.contains(u"size"_s)) {
        QList<int> numbers;
        if (ParseIntegerList(properties.value(u"size"_s), &numbers) == 2 && numbers[0] > 0 &&
            numbers[1] > 0)
            size = QSize(numbers[0], numbers[1]);
    }
    m_window->resize(size);
    if (properties.value(u"open"_s).compare("false"_L1, Qt::CaseInsensitive) == 0 &&
        m_window->isVisible())
        Close();
}

// Unsaved means body edits, a window title differing from the last saved one, or a look change
// from the navigator; false while there is no window.
bool CNoteToolApp::IsChanged() const {
    return m_window && (m_window->Editor()->document()->isModified() ||
                        m_window->NoteTitle() != m_content.title || m_headerChanged);
}

void CNoteToolApp::OnChanged() {
    if (IsChanged() && !m_autoSave.isActive())
        m_autoSave.start();
}

bool CNoteToolApp::Save() {
    if (!m_window)
        return false;
    NoteContent content = m_content;
    content.title = m_window->NoteTitle();
    content.body = m_window->Editor()->BodyHtml();
    if (!m_file.Save(content)) {
        if (m_fileState != CNoteFile::State::Unreadable)
            m_window->ShowMessage(tr("The note could not be saved: %1").arg(m_file.SaveError()));
        return false;
    }
    m_content = content;
    // A successful write clears every source IsChanged looks at and stops a pending auto-save.
    m_fileState = CNoteFile::State::Read;
    m_headerChanged = false;
    m_window->Editor()->document()->setModified(false);
    m_autoSave.stop();
    Post(u"UpdateMetadata"_s, {{u"title"_s, content.title}, {u"dateaccessed"_s, Now()}});
    return true;
}

// *allowed is only written to refuse: a writable note whose save fails stays open. An unreadable
// note closes without saving; otherwise the closed state and window size are posted and Closed is
// emitted.
void CNoteToolApp::OnCloseRequested(bool* allowed) {
    // A note that cannot be written stays open, so that nothing typed is lost.
    if (IsChanged() && m_fileState != CNoteFile::State::Unreadable && !Save()) {
        *allowed = false;
        return;
    }
    m_autoSave.stop();
    const QSize size = m_window->size();
    Post(u"UpdateMetadata"_s,
         {{u"open"_s, u"false"_s},
          {u"size"_s, QString::number(size.width()) + u',' + QString::number(size.height())}});
    // One round trip to the bus: everything posted has left before the program ends.
    if (m_bus->IsConnected())
        m_bus->IsNavigatorRunning();
    // From here Activate, SetTitle, Close, Print and both bus handlers do nothing.
    m_closed = true;
    Q_EMIT Closed();
}

// Posts nothing for a note without an item id; otherwise the id is added, replacing any itemid
// already in the properties.
void CNoteToolApp::Post(const QString& name, QMap<QString, QString> properties) {
    if (m_itemId.isEmpty())
        return;
    properties.insert(u"itemid"_s, m_itemId);
    m_bus->Post(name, properties);
}

void CNoteToolApp::Activate() {
    if (!m_window || m_closed)
        return;
    if (m_window->isMinimized())
        m_window->showNormal();
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

// Ignored for an unreadable note; otherwise the new title counts as an unsaved change and can
// start the auto-save.
void CNoteToolApp::SetTitle(const QString& title) {
    if (!m_window || m_closed || m_fileState == CNoteFile::State::Unreadable)
        return;
    m_window->SetNoteTitle(title);
    OnChanged();
}

void CNoteToolApp::Close() {
    if (m_window && !m_closed)
        m_window->close();
}

void CNoteToolApp::OnHubNotified(const QString& name, const QMap<QString, QString>& properties) {
    if (m_itemId.isEmpty() || m_closed ||
        properties.value(u"itemid"_s).compare(m_itemId, Qt::CaseInsensitive) != 0)
        return;
    if (name == u"ActivateNote") {
        Activate();
    } else if (name == u"PrintNote") {
        Print();
    } else if (name == u"UpdateNoteProperties") {
        // The old look is kept to detect what the navigator altered. The first pass also writes
        // the title into m_content; it is put back so m_content keeps the saved title, and the
        // second pass gives the new title to the window, where IsChanged sees it differ.
        NoteContent look = m_content;
        ApplyProperties(properties, false);
        // The navigator's change of the note's look goes into the header at the next save.
        if (m_content.fontFamily != look.fontFamily || m_content.fontSize != look.fontSize ||
            m_content.backgroundColor != look.backgroundColor ||
            m_content.backgroundImage != look.backgroundImage) {
            // Body and title alone would not show this change to IsChanged, so the header is
            // marked unsaved.
            m_headerChanged = true;
            m_window->Editor()->ApplyLook(m_content);
            OnChanged();
        }
        m_content.title = look.title;
        ApplyProperties(properties, true);
    }
}

void CNoteToolApp::OnWindowCommand(qint64 handle, const QString& command, int showCommand) {
    if (handle != kWindowNumber || !m_window || m_closed)
        return;
    if (command == u"close") {
        Close();
    } else if (command == u"activate") {
        Activate();
    } else if (command == u"focus") {
        m_window->activateWindow();
        m_window->Editor()->setFocus();
    } else if (command == u"show") {
        ApplyShowCommand(m_window.get(), showCommand);
    }
}

void CNoteToolApp::Print() {
    if (!m_window || m_closed)
        return;
    // Made once and reused, so printer settings carry over between prints.
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    m_printer->setDocName(m_window->NoteTitle());
    // A child of the window without a loop of its own: closing the window ends it too.
    auto* dialog = new QPrintDialog(m_printer.get(), m_window.get());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, qOverload<QPrinter*>(&QPrintDialog::accepted), this,
            [this](QPrinter* printer) { m_window->Editor()->print(printer); });
    // Shows the dialog window-modal without blocking; the editor prints only when it is accepted,
    // and WA_DeleteOnClose frees the dialog afterwards.
    dialog->open();
}
