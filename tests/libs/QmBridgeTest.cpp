/*
 * Checks the bridge that hands notes, documents, pictures and clipboard contents to a word
 * processor. The command comes from the user's settings or else the machine-wide one, and is
 * started through the recording launcher, whose starts the tests read back. Notes, stored files
 * and generated documents are copied into folders under the temporary folder. Those folders are
 * removed when a start fails, or once they are more than a day old. The clipboard is cleared
 * before each test, so earlier contents cannot leak in.
 */
#include "ServicesTestSupport.h"

#include "common/ReleasePtr.h"
#include "libs/toolwell/IQmBridge.h"
#include "libs/toolwell/WordProcessor.h"
#include "platform/Registry.h"

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QSettings>

#include <ctime>
#include <unistd.h>
#include <utime.h>

namespace {

using namespace Qt::StringLiterals;

class QmBridgeTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        bridge.reset(GetQmBridge());
        QGuiApplication::clipboard()->clear();
    }

    // Writes both user values every time, so leaving out the switch stores it as empty and clears
    // one set earlier.
    static void Configure(const QString& command, const QString& newDocumentSwitch = {}) {
        using Platform::Registry;
        Registry::SetUserValue(WordProcessor::KeyPath, WordProcessor::CommandValue, command);
        Registry::SetUserValue(WordProcessor::KeyPath, WordProcessor::NewDocumentSwitchValue,
                               newDocumentSwitch);
    }

    // The target the connect step answers; empty when it fails.
    QString Connected() {
        // ConnectToQm writes the program it settled on through the sink into target.
        QString target;
        UnicodeStringPtr sink(&target);
        return bridge->ConnectToQm(0, &sink) == S_OK ? target : QString();
    }

    // The program followed by the arguments of the latest start, or empty when nothing has
    // started.
    QStringList LastStart() const {
        if (launcher.starts.isEmpty())
            return {};
        return QStringList{launcher.starts.back().program} + launcher.starts.back().arguments;
    }
    // The first argument, which is the file handed over.
    QString OpenedFile() const { return LastStart().value(1); }

    ReleasePtr<IQmBridge> bridge;
};

TEST_F(QmBridgeTest, WordProcessorIsFoundInOrderOfPreference) {
    const QString shared = WriteScript(QStringLiteral("opt/shared-writer"));
    QSettings(Platform::Registry::MachineFile(), QSettings::IniFormat)
        .setValue(QStringLiteral("SOFTWARE/Brindle/Quillmark Ambrel/Word Processor/Command"),
                  shared);
    EXPECT_EQ(Connected(), shared) << "the machine-wide command serves users without their own";

    const QString mine = WriteScript(QStringLiteral("apps/my writer"));
    Configure(mine, QStringLiteral("--new"));
    EXPECT_EQ(Connected(), mine);
    // The new document is started with the configured switch.
    ASSERT_EQ(bridge->CreateDocument(0, {}, 1), S_OK);
    EXPECT_EQ(LastStart(), (QStringList{mine, QStringLiteral("--new")}));

    // A bare name is looked up on PATH; without a switch a new document is a plain start.
    const QString named = WriteScript(QStringLiteral("bin/quickpad"));
    Configure(QStringLiteral("quickpad"));
    ASSERT_EQ(bridge->CreateDocument(0, {}, 1), S_OK);
    EXPECT_EQ(LastStart(), QStringList{named});

    // A configured command that cannot be run is never replaced by one found on PATH.
    InstallWriter();
    WriteFile(QStringLiteral("apps/not-executable"), "#!/bin/sh\n");
    for (const QString& command :
         {Home() + QStringLiteral("/apps/missing"), Home() + QStringLiteral("/apps/not-executable"),
          QStringLiteral("not-on-path")}) {
        Configure(command);
        EXPECT_EQ(Connected(), QString()) << command.toStdString();
    }
}

TEST_F(QmBridgeTest, NotesOpenTogetherAsCopiesInListOrderLeavingOutMissingFiles) {
    const QString writer = InstallWriter();
    const QString second = WriteFile(QStringLiteral("notes/B/note.htm"), "<p>b</p>");
    WriteFile(QStringLiteral("notes/B/shot.png"), "png bytes");
    const QString first = WriteFile(QStringLiteral("notes/A/note.htm"), "<p>a</p>");
    const QString missing = Home() + QStringLiteral("/notes/C/note.htm");
    const QString title = QStringLiteral("Folder");
    // The third path reaches the first note by a ../ detour. The missing file is dropped, and the
    // rest open in list order.
    ASSERT_EQ(bridge->SendNotesToQm(
                  {second, missing, Home() + QStringLiteral("/notes/A/../A/note.htm")}, title, {}),
              S_OK);
    const QStringList started = LastStart();
    // The program plus two files, so both notes go to the writer in one start.
    ASSERT_EQ(started.size(), 3);
    EXPECT_EQ(started[0], writer);
    // Each note opens as a copy in the hand-over folder, with the pictures beside it.
    EXPECT_TRUE(started[1].startsWith(TempFolder() + u'/') && started[2].startsWith(TempFolder()));
    EXPECT_EQ(ReadFile(started[1]), QByteArray("<p>b</p>"));
    EXPECT_EQ(ReadFile(QFileInfo(started[1]).dir().filePath(QStringLiteral("shot.png"))),
              QByteArray("png bytes"));
    EXPECT_EQ(ReadFile(started[2]), QByteArray("<p>a</p>"));

    // A target naming another program never chooses what is run.
    EXPECT_EQ(bridge->SendNotesToQm({first}, title, QStringLiteral("/bin/sh")), E_INVALIDARG);
    EXPECT_EQ(bridge->CreateDocument(0, QStringLiteral("/bin/sh"), 1), E_INVALIDARG);
    // An empty list gives S_FALSE, and a list with no existing file gives E_FAIL. Neither starts
    // anything, so the count stays at one.
    EXPECT_EQ(bridge->SendNotesToQm({}, title, {}), S_FALSE);
    EXPECT_EQ(bridge->SendNotesToQm({missing, QString()}, title, {}), E_FAIL);
    EXPECT_EQ(launcher.starts.size(), 1);
}

TEST_F(QmBridgeTest, TheSendToChoiceAndTheCommandsArgumentsDecideWhatStarts) {
    const QString writer = WriteScript(QStringLiteral("apps/suite"));
    // A command with arguments is split into the program and its own arguments, which come before
    // any new-document switch.
    Configure(writer + QStringLiteral(" --writer --norestore"));
    ASSERT_EQ(bridge->CreateDocument(0, {}, 1), S_OK);
    EXPECT_EQ(LastStart(), (QStringList{writer, u"--writer"_s, u"--norestore"_s}));
    // A quoted program path is unquoted, and connecting reports only the program.
    Configure(u'"' + writer + QStringLiteral("\" --writer"));
    EXPECT_EQ(Connected(), writer);

    // The desktop's default program opens one file per start; a new document stays the word
    // processor's.
    const QString opener = WriteScript(QStringLiteral("bin/xdg-open"));
    const QString a = WriteFile(QStringLiteral("notes/A/note.htm"), "a");
    const QString b = WriteFile(QStringLiteral("notes/B/note.htm"), "b");
    // With choice 1, notes go to the xdg-open script found on PATH.
    ASSERT_EQ(bridge->SetSendToChoice(1), S_OK);
    EXPECT_EQ(Connected(), opener);
    launcher.starts.clear();
    // Two notes make two starts, one file each, and the second start gets the copy of b.
    ASSERT_EQ(bridge->SendNotesToQm({a, b}, {}, {}), S_OK);
    ASSERT_EQ(launcher.starts.size(), 2);
    EXPECT_EQ(launcher.starts[1].program, opener);
    EXPECT_EQ(ReadFile(launcher.starts[1].arguments.value(0)), QByteArray("b"));
    // A new document still goes to the configured command, with its arguments.
    ASSERT_EQ(bridge->CreateDocument(0, {}, 1), S_OK);
    EXPECT_EQ(LastStart(), (QStringList{writer, u"--writer"_s}));
}

TEST_F(QmBridgeTest, HandOverFoldersOlderThanADayGoAtTheNextStart) {
    // Only ambrel-qm- folders owned by the current user go once old; other-old stays however old
    // it is.
    const QString old = WriteFile(QStringLiteral("tmp/ambrel-qm-old/1/note.htm"), "a");
    const QString recent = WriteFile(QStringLiteral("tmp/ambrel-qm-new/note.htm"), "b");
    const QString other = WriteFile(QStringLiteral("tmp/other-old/note.htm"), "c");
    // Another user's folder stays, however old; only root can make one here.
    const QString theirs = TempFolder() + u"/ambrel-qm-theirs"_s;
    ASSERT_TRUE(QDir().mkpath(theirs));
    // Giving the folder to another owner only works with privilege; otherwise the folder is
    // removed and that case is skipped.
    const bool another = ::chown(QFile::encodeName(theirs).constData(), 65534, 65534) == 0;
    if (!another) {
        ASSERT_TRUE(QDir().rmdir(theirs));
    }
    // aged gets its times set to two days ago; kept lists the names expected to remain, in
    // alphabetical order.
    QStringList aged{TempFolder() + u"/ambrel-qm-old"_s, TempFolder() + u"/other-old"_s};
    QStringList kept{u"ambrel-qm-new"_s, u"other-old"_s};
    if (another) {
        aged.append(theirs);
        kept.insert(1, u"ambrel-qm-theirs"_s);
    }
    // 2 × 24 × 3600 = 172800 seconds, past the one-day limit.
    const time_t twoDaysAgo = ::time(nullptr) - 2 * 24 * 3600;
    const utimbuf times{twoDaysAgo, twoDaysAgo};
    for (const QString& folder : aged)
        ASSERT_EQ(::utime(QFile::encodeName(folder).constData(), &times), 0);
    // Removal happens here, not at some later start.
    RemoveStaleHandOverFolders();
    EXPECT_EQ(TempEntries(), kept);
    EXPECT_FALSE(QFileInfo::exists(old));
    EXPECT_TRUE(QFileInfo::exists(recent) && QFileInfo::exists(other));
}

TEST_F(QmBridgeTest, NotebookFilesAndPicturesOpenFromTheirOwnCopies) {
    InstallWriter();
    const QString linked = WriteFile(QStringLiteral("Documents/report.pdf"), "linked");
    // With the last argument false the file opens in place, and no hand-over folder is made; with
    // true it is copied first.
    ASSERT_EQ(bridge->SendDocumentToQm(linked, {}, false), S_OK);
    EXPECT_EQ(OpenedFile(), linked);
    EXPECT_TRUE(TempEntries().isEmpty());
    EXPECT_EQ(bridge->SendDocumentToQm(Home() + QStringLiteral("/gone.pdf"), {}, false), E_FAIL);

    const QString stored = WriteFile(QStringLiteral("data/item/plan.doc"), "stored");
    ASSERT_EQ(bridge->SendDocumentToQm(stored, {}, true), S_OK);
    const QString copy = OpenedFile();
    EXPECT_TRUE(copy.startsWith(TempFolder() + u'/') && copy.endsWith(u"/plan.doc"));
    EXPECT_EQ(ReadFile(copy), QByteArray("stored"));

    // The picture travels with its document, so the caller may remove its own file.
    const QString picture = WriteFile(QStringLiteral("shots/Snap & shot.png"), "png bytes");
    // Builds an HTML page named after the picture and copies the picture beside it.
    ASSERT_EQ(bridge->SendPictureToQm(picture, {}), S_OK);
    const QString document = OpenedFile();
    EXPECT_TRUE(document.startsWith(TempFolder() + u'/') && document.endsWith(u"/Snap & shot.htm"));
    EXPECT_EQ(ReadFile(QFileInfo(document).dir().filePath(QStringLiteral("Snap & shot.png"))),
              QByteArray("png bytes"));
    // The picture's name is escaped for the address and for the text.
    const QByteArray html = ReadFile(document);
    EXPECT_TRUE(html.contains("<title>Snap &amp; shot</title>")) << html.toStdString();
    // The name is percent-encoded in the src, and HTML-escaped in the alt and the title.
    EXPECT_TRUE(html.contains("<img src=\"Snap%20%26%20shot.png\" alt=\"Snap &amp; shot.png\">"));

    // When the word processor does not start, no hand-over file stays; the sources do.
    const QStringList handedOver = TempEntries();
    // From here on every start fails.
    launcher.succeed = false;
    QGuiApplication::clipboard()->setText(QStringLiteral("text"));
    EXPECT_EQ(bridge->SendDocumentToQm(stored, {}, true), E_FAIL);
    EXPECT_EQ(bridge->SendPictureToQm(picture, {}), E_FAIL);
    EXPECT_EQ(bridge->PasteClipboardToQm(), E_FAIL);
    // Six starts in all: the three earlier successes and the three failed attempts.
    EXPECT_EQ(launcher.starts.size(), 6);
    // Each failed attempt's hand-over folder is removed, leaving only the earlier ones.
    EXPECT_EQ(TempEntries(), handedOver);
    EXPECT_TRUE(QFileInfo::exists(stored) && QFileInfo::exists(picture));
}

TEST_F(QmBridgeTest, ClipboardRichTextPictureOrTextBecomesADocument) {
    InstallWriter();
    QClipboard* clipboard = QGuiApplication::clipboard();
    EXPECT_EQ(bridge->PasteClipboardToQm(), E_FAIL) << "empty clipboard";

    // Plain text is HTML-escaped into a paragraph, written as UTF-8 under the title Clipboard.
    clipboard->setText(QStringLiteral("a < b\u00e9"));
    ASSERT_EQ(bridge->PasteClipboardToQm(), S_OK);
    QByteArray content = ReadFile(OpenedFile());
    EXPECT_TRUE(content.contains("<title>Clipboard</title>") &&
                content.contains("<p>a &lt; b\xC3\xA9</p>"))
        << content.constData();

    // Rich text is used in preference to the plain text beside it, and goes into the body
    // unescaped; the %1 must arrive unchanged.
    auto* fragment = new QMimeData;
    fragment->setHtml(QStringLiteral("<b>bold %1</b>"));
    fragment->setText(QStringLiteral("plain"));
    clipboard->setMimeData(fragment);
    ASSERT_EQ(bridge->PasteClipboardToQm(), S_OK);
    content = ReadFile(OpenedFile());
    EXPECT_TRUE(content.contains("<body>\n<b>bold %1</b>\n</body>") && !content.contains("plain"))
        << content.constData();

    // An image is saved as Clipboard.png next to the generated document.
    clipboard->setImage(QImage(3, 2, QImage::Format_RGB32));
    ASSERT_EQ(bridge->PasteClipboardToQm(), S_OK);
    EXPECT_EQ(
        QImage(QFileInfo(OpenedFile()).dir().filePath(QStringLiteral("Clipboard.png"))).size(),
        QSize(3, 2));
    // Three successful pastes; the empty clipboard started nothing.
    EXPECT_EQ(launcher.starts.size(), 3);
}

} // namespace
