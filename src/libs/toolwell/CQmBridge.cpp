/*
 * Hands notes, documents, pictures and clipboard content to an outside program by starting it on
 * files. Each entry point first picks the program: Resolve accepts only the word processor, while
 * ResolveSendTarget also allows the desktop's default opener and follows the Send to choice kept
 * in the user's settings. Where the content must travel, it is copied or written into a fresh
 * hand-over folder under the temporary path. Open keeps that folder only when a start succeeded,
 * and RemoveStaleHandOverFolders later clears kept folders older than a day.
 */
#include "libs/toolwell/CQmBridge.h"

#include "platform/IProcessLauncher.h"
#include "platform/Registry.h"

#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QUrl>

#include <unistd.h>

namespace {

QString HandOverPrefix() {
    return QStringLiteral("ambrel-qm-");
}

// A private folder for the files the word processor is to read, kept once it started.
QString HandOverTemplate() {
    // QTemporaryDir replaces the trailing XXXXXX with random characters, giving a name such as
    // "/tmp/ambrel-qm-" followed by six of them.
    return QDir::tempPath() + u'/' + HandOverPrefix() + QStringLiteral("XXXXXX");
}

// QSaveFile writes to a temporary file, and only commit puts it at `path`, so a failed write
// leaves no half file behind; the size check catches a write that stopped early.
bool WriteFile(const QString& path, const QByteArray& content) {
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size() &&
           file.commit();
}

// UTF-8 behind a byte order mark, which outweighs any character set that pasted markup declares.
bool WriteHtmlFile(const QString& path, const QString& html) {
    return WriteFile(path, QByteArrayLiteral("\xEF\xBB\xBF") + html.toUtf8());
}

QString HtmlDocument(const QString& title, const QString& body) {
    return QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n"
                          "<title>%1</title>\n</head>\n<body>\n%2\n</body>\n</html>\n")
        .arg(title.toHtmlEscaped(), body);
}

// A document showing the picture `fileName` that lies beside it.
QString PictureDocument(const QString& fileName) {
    // Percent-encoding lets spaces, quotes or '#' in the name still form a relative URL to the
    // file beside the document, while the alt text keeps the name as written, HTML-escaped.
    const QString source = QString::fromLatin1(QUrl::toPercentEncoding(fileName));
    return HtmlDocument(
        QFileInfo(fileName).completeBaseName(),
        QStringLiteral("<p><img src=\"%1\" alt=\"%2\"></p>").arg(source, fileName.toHtmlEscaped()));
}

// Copies the regular files of the note's folder (the note and the pictures it shows) into
// `folder`; links are not followed. Answers the copy of the note, or empty.
QString CopyNote(const QFileInfo& note, const QString& folder) {
    // Copying stops at the first file that fails and leaves what was already copied; the caller
    // then gives up, and the hand-over folder goes away with it.
    if (!QDir().mkpath(folder))
        return {};
    const QDir from = note.absoluteDir();
    for (const QString& name : from.entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks)) {
        if (!QFile::copy(from.filePath(name), folder + u'/' + name))
            return {};
    }
    const QString copy = folder + u'/' + note.fileName();
    // Empty when the note itself was not copied, for example when it is a symbolic link, which the
    // listing skips.
    return QFileInfo::exists(copy) ? copy : QString();
}

// This setting lives under WordProcessor::KeyPath and accepts 0 to kChoices - 1 when read or
// written, but only 0 and 1 name a program in Connect.
const QString kSendToChoiceValue = QStringLiteral("SendToChoice");
constexpr int kWordProcessorChoice = 0;
constexpr int kDesktopChoice = 1;
constexpr int kChoices = 3;

} // namespace

HRESULT CQmBridge::Resolve(const QString& target, WordProcessor* processor) {
    const std::optional<WordProcessor> found = WordProcessor::Find();
    if (!found)
        return E_FAIL;
    // An empty target accepts whatever program was found; any other target must equal that program
    // exactly.
    if (!target.isEmpty() && target != found->program)
        return E_INVALIDARG;
    *processor = *found;
    return S_OK;
}

HRESULT CQmBridge::Connect(int choice, WordProcessor* processor) {
    // Choice 1 is the desktop's opener and 0 the word processor; anything else, including a stored
    // 2, is refused here.
    if (choice != kWordProcessorChoice && choice != kDesktopChoice)
        return E_INVALIDARG;
    const std::optional<WordProcessor> found =
        choice == kDesktopChoice ? WordProcessor::DesktopOpener() : WordProcessor::Find();
    if (!found)
        return E_FAIL;
    *processor = *found;
    return S_OK;
}

HRESULT CQmBridge::ResolveSendTarget(const QString& target, WordProcessor* processor) {
    // With no target, only a stored 1 means the desktop opener, so 0 and 2 both go to the word
    // processor.
    if (target.isEmpty())
        return Connect(GetSendToChoice() == kDesktopChoice ? kDesktopChoice : kWordProcessorChoice,
                       processor);
    HRESULT result = E_FAIL;
    // A named target is tried against both programs. If some program was found but none matched,
    // the answer is E_INVALIDARG; if neither was found, it is E_FAIL. For example, target "x" with
    // only the word processor found gives E_INVALIDARG.
    for (const int choice : {kWordProcessorChoice, kDesktopChoice}) {
        WordProcessor found;
        if (Connect(choice, &found) != S_OK)
            continue;
        if (found.program == target) {
            *processor = found;
            return S_OK;
        }
        result = E_INVALIDARG;
    }
    return result;
}

HRESULT CQmBridge::Open(const WordProcessor& processor, const QStringList& paths,
                        QTemporaryDir* handOver) {
    // Normally a single start receives every path; a program that takes one file per start is
    // started once per path instead, so three notes mean three starts.
    QList<QStringList> starts{paths};
    if (processor.oneFilePerStart) {
        starts.clear();
        for (const QString& path : paths)
            starts.append({path});
    }
    bool started = false;
    bool failed = false;
    for (const QStringList& files : starts) {
        if (Platform::ProcessLauncher().StartDetached(processor.program,
                                                      processor.arguments + files))
            started = true;
        else
            failed = true;
    }
    // The folder is kept as soon as any start succeeds, because a running program may still read
    // from it; a partial failure still answers E_FAIL.
    if (started && handOver != nullptr)
        handOver->setAutoRemove(false);
    return failed ? E_FAIL : S_OK;
}

// The owner window is unused. The stored choice is mapped as in ResolveSendTarget, so a stored 2
// reaches ConnectToChoice as 0.
HRESULT CQmBridge::ConnectToQm(Platform::WindowHandle, IUnicodeString* target) {
    return ConnectToChoice(
        GetSendToChoice() == kDesktopChoice ? kDesktopChoice : kWordProcessorChoice, target);
}

HRESULT CQmBridge::ConnectToChoice(int choice, IUnicodeString* target) {
    WordProcessor processor;
    if (const HRESULT hr = Connect(choice, &processor); FAILED(hr))
        return hr;
    return target != nullptr ? target->Assign(processor.program) : S_OK;
}

HRESULT CQmBridge::CreateDocument(int templateIndex, const QString& target, int show) {
    // Only template 0, shown normally, is supported; the program is started with its new-document
    // arguments in place of files.
    if (templateIndex != 0 || show != 1)
        return E_INVALIDARG;
    WordProcessor processor;
    if (const HRESULT hr = Resolve(target, &processor); FAILED(hr))
        return hr;
    return Open(processor, processor.newDocumentArguments);
}

HRESULT CQmBridge::SendNotesToQm(const QStringList& notePaths, const QString&,
                                 const QString& target) {
    WordProcessor processor;
    // The program is resolved before the empty check, so an unknown target fails even with no
    // notes; an empty list then answers S_FALSE.
    if (const HRESULT hr = ResolveSendTarget(target, &processor); FAILED(hr))
        return hr;
    if (notePaths.isEmpty())
        return S_FALSE;
    // Each note in a folder of its own: they all have the same file name. The copies' paths
    // are absolute, so none begins with "-" and is read as a switch.
    QTemporaryDir handOver(HandOverTemplate());
    if (!handOver.isValid())
        return E_FAIL;
    QStringList copies;
    for (const QString& path : notePaths) {
        const QFileInfo info(path);
        // Empty paths and paths that are not files are skipped, but a note that fails to copy ends
        // the whole send with E_FAIL and starts no program.
        if (path.isEmpty() || !info.isFile())
            continue;
        // Subfolders are numbered by the copies made so far, giving 1, 2 and 3 for three usable
        // notes even when skipped paths lie between them.
        const QString copy = CopyNote(info, handOver.filePath(QString::number(copies.size() + 1)));
        if (copy.isEmpty())
            return E_FAIL;
        copies.append(copy);
    }
    if (copies.isEmpty())
        return E_FAIL;
    return Open(processor, copies, &handOver);
}

HRESULT CQmBridge::SendDocumentToQm(const QString& path, const QString& target, bool inNotebook) {
    WordProcessor processor;
    if (const HRESULT hr = ResolveSendTarget(target, &processor); FAILED(hr))
        return hr;
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile())
        return E_FAIL;
    const QString source = QDir::cleanPath(info.absoluteFilePath());
    // A document outside a notebook is opened in place; its cleaned absolute path begins with '/'.
    if (!inNotebook)
        return Open(processor, {source});

    QTemporaryDir handOver(HandOverTemplate());
    const QString copy = handOver.filePath(info.fileName());
    // Inside a notebook, a copy under the same file name is sent instead, and the program opens
    // that copy rather than the source.
    if (!handOver.isValid() || !QFile::copy(source, copy))
        return E_FAIL;
    return Open(processor, {copy}, &handOver);
}

HRESULT CQmBridge::SendPictureToQm(const QString& picturePath, const QString& target) {
    WordProcessor processor;
    // This uses Resolve, not ResolveSendTarget, so pictures always go to the word processor
    // whatever the Send to choice.
    if (const HRESULT hr = Resolve(target, &processor); FAILED(hr))
        return hr;
    const QFileInfo info(picturePath);
    if (picturePath.isEmpty() || !info.isFile())
        return E_FAIL;

    // The picture travels with its document, so the caller may remove its own file.
    QTemporaryDir handOver(HandOverTemplate());
    // A picture named "a.b.png" gives "a.b.htm" beside the copied "a.b.png", which the document's
    // img tag names.
    const QString document = handOver.filePath(info.completeBaseName() + QStringLiteral(".htm"));
    if (!handOver.isValid() ||
        !QFile::copy(info.absoluteFilePath(), handOver.filePath(info.fileName())) ||
        !WriteHtmlFile(document, PictureDocument(info.fileName())))
        return E_FAIL;
    return Open(processor, {document}, &handOver);
}

HRESULT CQmBridge::PasteClipboardToQm() {
    // Reading the clipboard needs a GUI application; a plain QCoreApplication, or no application
    // at all, fails here.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
        return E_FAIL;
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (data == nullptr)
        return E_FAIL;
    WordProcessor processor;
    if (const HRESULT hr = Resolve({}, &processor); FAILED(hr))
        return hr;

    QTemporaryDir handOver(HandOverTemplate());
    if (!handOver.isValid())
        return E_FAIL;
    const QString title = QStringLiteral("Clipboard");
    const QString document = handOver.filePath(title + QStringLiteral(".htm"));
    bool written = false;
    // The content is chosen in this order: non-blank HTML, then an image, then plain text, and the
    // first one present is used.
    if (const QString html = data->html(); data->hasHtml() && !html.trimmed().isEmpty()) {
        // Copied markup is mostly a fragment; a whole page is kept as it is.
        const bool wholePage = html.contains(QLatin1StringView("<html"), Qt::CaseInsensitive);
        written = WriteHtmlFile(document, wholePage ? html : HtmlDocument(title, html));
    } else if (const QImage image = qvariant_cast<QImage>(data->imageData()); !image.isNull()) {
        const QString pictureName = title + QStringLiteral(".png");
        // The image is saved as Clipboard.png and wrapped in Clipboard.htm in the same way as
        // SendPictureToQm.
        written = image.save(handOver.filePath(pictureName), "PNG") &&
                  WriteHtmlFile(document, PictureDocument(pictureName));
    } else if (const QString text = data->text(); !text.isEmpty()) {
        // convertFromPlainText escapes the text and turns its line breaks into paragraphs and
        // breaks.
        written = WriteHtmlFile(
            document, HtmlDocument(title, Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal)));
    } else {
        return E_FAIL;
    }
    if (!written)
        return E_FAIL;
    return Open(processor, {document}, &handOver);
}

int CQmBridge::GetSendToChoice() {
    bool valid = false;
    const int choice =
        Platform::Registry::UserValue(WordProcessor::KeyPath, kSendToChoiceValue).toInt(&valid);
    // A missing, non-numeric or out-of-range setting reads as 0, the word processor.
    return valid && choice >= 0 && choice < kChoices ? choice : 0;
}

HRESULT CQmBridge::SetSendToChoice(int choice) {
    if (choice < 0 || choice >= kChoices)
        return E_INVALIDARG;
    return Platform::Registry::SetUserValue(WordProcessor::KeyPath, kSendToChoiceValue, choice)
               ? S_OK
               : E_FAIL;
}

// The caller owns the bridge and ends it with Release, which deletes it.
IQmBridge* GetQmBridge() {
    return new CQmBridge;
}

void RemoveStaleHandOverFolders() {
    // Only this user's hand-over folders last modified more than a day ago are removed, so a
    // program started recently still finds its files.
    const QDateTime dayAgo = QDateTime::currentDateTime().addDays(-1);
    const QDir temp(QDir::tempPath());
    const QFileInfoList folders =
        temp.entryInfoList({HandOverPrefix() + u'*'}, QDir::Dirs | QDir::NoSymLinks | QDir::Hidden);
    for (const QFileInfo& folder : folders) {
        // The temporary folder is shared: another user's folders are theirs.
        if (folder.ownerId() == ::getuid() && folder.lastModified() < dayAgo)
            QDir(folder.absoluteFilePath()).removeRecursively();
    }
}
