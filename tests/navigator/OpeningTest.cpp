/*
 * Checks how the data source opens, prints, sends and closes items through the recording launcher,
 * message box, windows and hub. Note and Pdf add items whose files really exist in the store,
 * while tests that leave a file out check the refusals. Window reports go in through the note tool
 * and viewer services the model exposes, and the tests trace which start, print or close each
 * report lets through.
 */
#include "NavigatorModelFixture.h"

#include "common/ReleasePtr.h"
#include "libs/toolwell/IItemLink.h"
#include "libs/toolwell/WordProcessor.h"
#include "messaging/INoteToolService.h"
#include "messaging/IViewerService.h"
#include "platform/Registry.h"

#include <QCoreApplication>
#include <QFile>

namespace {

// An identifier no item in the catalog has.
const QString kLostId = u"0F0F0F0F-1111-2222-3333-444455556666"_s;

class OpeningTest : public NavigatorModelFixture {
protected:
    void WriteItemFile(const QString& itemId, const QString& name) const {
        WriteFile(u"data/Brindle/Quillmark Ambrel/Catalog/"_s + itemId + u'/' + name, "content");
    }
    // A note whose file is there.
    QString Note(const QString& parentId = u"root"_s, Props properties = {}) {
        // Overwrites any file name the caller passed, so the note always names the file written
        // below.
        properties.insert(u"filename"_s, u"note.htm"_s);
        const QString id = Add(u"note"_s, parentId, properties);
        WriteItemFile(id, u"note.htm"_s);
        return id;
    }
    // A PDF document of the notebook whose file is there.
    QString Pdf(const QString& parentId = u"root"_s) {
        const QString id = Add(u"document"_s, parentId,
                               {{u"subtype"_s, u"pdf"_s}, {u"filename"_s, u"paper.pdf"_s}});
        WriteItemFile(id, u"paper.pdf"_s);
        return id;
    }
    // An executable that stands for the configured word processor; nothing runs it.
    QString ConfigureWordProcessor() {
        const QString program = WriteFile(u"apps/writer"_s, "#!/bin/sh\n");
        // Owner-only rights including execute, so the file counts as a program.
        QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        Platform::Registry::SetUserValue(WordProcessor::KeyPath, WordProcessor::CommandValue,
                                         program);
        return program;
    }
};

TEST_F(OpeningTest, OpeningAMissingFileShowsFileNotFoundAndChangesNothing) {
    const QString document =
        Add(u"document"_s, u"root"_s, {{u"subtype"_s, u"pdf"_s}, {u"filename"_s, u"gone.pdf"_s}});
    const QString gonePath = Home() + u"/elsewhere/gone.qmd"_s;
    const QString linked = Linked(gonePath, 1);
    WNavDS* model = Load();
    // Cleared after Load, so any change flag or hub call seen later comes from the two opens.
    model->SetChanged(false);
    hub.calls.clear();

    model->OpenItem(Item(document), true);
    model->OpenItem(Item(linked), true);
    // The file-not-found boxes arrive only once posted events run.
    QCoreApplication::processEvents(); // the boxes are posted
    EXPECT_EQ(messages.shown.size(), 2);
    for (const QString& id : {document, linked})
        EXPECT_TRUE(CatalogValue(id, u"open"_s).isNull());
    EXPECT_FALSE(Item(linked)->IsOpen());
    EXPECT_FALSE(model->IsChanged());
    EXPECT_TRUE(launcher.starts.isEmpty());
    EXPECT_TRUE(hub.calls.isEmpty());
}

// Older catalogs name no file for a note: it is the note file of the item's folder.
TEST_F(OpeningTest, ANoteWithoutAFileNameOpensItsNoteFile) {
    const QString older = Add(u"note"_s);
    // One note has no filename property, the other an empty one; both must open note.htm.
    const QString empty = Add(u"note"_s, u"root"_s, {{u"filename"_s, u""_s}});
    WNavDS* model = Load();
    for (const QString& id : {older, empty}) {
        WriteItemFile(id, u"note.htm"_s);
        model->OpenItem(Item(id), true);
        EXPECT_TRUE(Item(id)->IsOpen());
        EXPECT_EQ(launcher.starts.value(0).arguments.value(0), ItemFile(id));
        // Cleared so value(0) is this item's start on the next pass.
        launcher.starts.clear();
    }
    QCoreApplication::processEvents();
    EXPECT_TRUE(messages.shown.isEmpty());
}

// A closed document's viewer closes on its own; opening the document again starts a new viewer
// and never brings the old window back.
TEST_F(OpeningTest, ADocumentClosedAndOpenedAgainStartsOneNewViewer) {
    const QString document = Pdf();
    WNavDS* model = Load();
    IViewerService* viewer = model->GetViewerService();
    windows.alive = {22};
    model->OpenItem(Item(document), true);
    viewer->OnDocumentWindowOpened(document, 22);
    // A repeated report for the same window.
    viewer->OnDocumentWindowOpened(document, 22);
    ASSERT_EQ(viewer->FindWindow(document, nullptr), S_OK);

    model->CloseItem(Item(document));
    EXPECT_EQ(viewer->FindWindow(document, nullptr), S_FALSE);
    windows.requests.clear();
    model->OpenItem(Item(document), true);
    // Two starts in all: one for each open, none reusing window 22.
    EXPECT_EQ(launcher.starts.size(), 2);
    EXPECT_TRUE(windows.requests.isEmpty()) << "the closing viewer is left alone";
}

// Printing a closed item starts its program; the request goes once that program shows it.
TEST_F(OpeningTest, PrintingAClosedItemPrintsOnceItsWindowIsThere) {
    const QString note = Note();
    const QString document = Pdf();
    WNavDS* model = Load();
    // Keeps only the print calls, as "operation itemId".
    const auto printed = [this] {
        QStringList operations;
        for (const auto& call : hub.calls) {
            if (call.operation.startsWith(u"Print"_s))
                operations.append(call.operation + u' ' + call.itemId);
        }
        return operations;
    };
    model->SelectById(note);
    model->PrintSelected();
    model->SelectById(document);
    model->PrintSelected();
    EXPECT_EQ(launcher.starts.size(), 2);
    EXPECT_TRUE(printed().isEmpty()) << "no program listens yet";

    model->GetNoteToolService()->OnNoteWindowOpened(note, 21);
    model->GetViewerService()->OnDocumentWindowOpened(document, 22);
    // The viewer's first report of its window does not yet release the held print; the note's
    // report does.
    EXPECT_EQ(printed(), QStringList{u"PrintNote "_s + note}) << "the viewer has no file yet";
    model->GetViewerService()->OnDocumentWindowOpened(document, 22);
    EXPECT_EQ(printed(), (QStringList{u"PrintNote "_s + note, u"PrintDocument "_s + document}));
    model->GetNoteToolService()->OnNoteWindowOpened(note, 21);
    // A second report of the note window does not send the print again.
    EXPECT_EQ(printed().size(), 2) << "a held print goes once";
}

TEST_F(OpeningTest, SendingAFolderCollectsItsNotesButNoDeletedOnes) {
    const QString folder = Folder();
    const QString first = Note(folder);
    Pdf(folder);
    const QString second = Note(Folder(folder));
    const QString allDeleted = Folder();
    Note(allDeleted, kDeleted);
    WNavDS* model = Load();

    QStringList paths;
    model->CollectNotePaths(folder, &paths);
    // Depth-first order: the folder's own note, then the note in its subfolder, while the PDF is
    // left out.
    EXPECT_EQ(paths, (QStringList{ItemFile(first), ItemFile(second)}));
    paths.clear();
    model->CollectNotePaths(allDeleted, &paths);
    EXPECT_TRUE(paths.isEmpty());
}

TEST_F(OpeningTest, SendingHandsNotesAndCopiesOfDocumentsToTheWordProcessor) {
    const QString note = Note();
    const QString document = Pdf();
    WNavDS* model = Load();
    const QString program = ConfigureWordProcessor();
    // Notes and documents of the notebook go as copies, so their own files are not paths for
    // another program to write to.
    const QByteArray tmpdir = qgetenv("TMPDIR");
    // The copies then land under Home, where the test can check them.
    qputenv("TMPDIR", QFile::encodeName(Home()));
    model->SelectById(note);
    model->SendSelectedToWordProcessor();
    ASSERT_EQ(launcher.starts.size(), 1);
    EXPECT_EQ(launcher.starts[0].program, program);
    const QString noteCopy = launcher.starts[0].arguments.value(0);
    EXPECT_TRUE(noteCopy.startsWith(Home() + u"/ambrel-qm-"_s)) << noteCopy.toStdString();
    EXPECT_EQ(ReadFile(noteCopy), "content");

    EXPECT_EQ(model->SendItemTo(document, program), S_OK);
    tmpdir.isNull() ? qunsetenv("TMPDIR") : qputenv("TMPDIR", tmpdir);
    ASSERT_EQ(launcher.starts.size(), 2);
    const QString sent = launcher.starts[1].arguments.value(0);
    // A copy that keeps the file's name but not its place.
    EXPECT_NE(sent, ItemFile(document, u"paper.pdf"_s));
    EXPECT_TRUE(sent.endsWith(u"/paper.pdf"_s));
}

TEST_F(OpeningTest, OpeningByIdForgetsAnIdTheNotebookLost) {
    const QString note = Note();
    const QString deleted = Note(u"root"_s, kDeleted);
    WNavDS* model = Load();
    ReleasePtr<IItemLink> notes(GetNoteToolLink(host.get()));
    ReleasePtr<IItemLink> documents(GetViewerLink(host.get()));
    // The lost identifier and the deleted note are announced as well, to show that opening by id
    // withdraws them.
    for (const QString& id : {kLostId, deleted, note})
        notes->AnnounceItem(id, u"title"_s);
    documents->AnnounceItem(kLostId, u"title"_s);

    // Lower case, so the lost identifier is matched regardless of letter case.
    model->OpenById(kLostId.toLower());
    model->OpenById(deleted);
    model->OpenById(note);
    // Only the note opened from the catalog is still announced to the note tool; the viewer link
    // has nothing left.
    ASSERT_EQ(notes->Items().size(), 1);
    EXPECT_EQ(notes->Items()[0].itemId, note);
    EXPECT_TRUE(documents->Items().isEmpty());
    EXPECT_FALSE(Item(deleted)->IsOpen());
    EXPECT_EQ(model->GetSelected(), Item(note));
    QCoreApplication::processEvents();
    EXPECT_TRUE(messages.shown.isEmpty());
}

// A file name from the catalog that is not a plain name reaches nothing outside the item's
// own folder.
TEST_F(OpeningTest, ADocumentWhoseFileNameIsNotAPlainNameOpensNothing) {
    QStringList documents;
    // ".", ".." and a name leading out of the folder, each with a real paper.pdf beside it.
    for (const QString& name : {u"."_s, u".."_s, u"../paper.pdf"_s}) {
        documents.append(
            Add(u"document"_s, u"root"_s, {{u"subtype"_s, u"pdf"_s}, {u"filename"_s, name}}));
        WriteItemFile(documents.last(), u"paper.pdf"_s);
    }
    WNavDS* model = Load();
    for (const QString& id : documents)
        model->OpenItem(Item(id), true);
    EXPECT_TRUE(launcher.starts.isEmpty());
}

TEST_F(OpeningTest, WaitingForWindowsGivesUpOnOneThatNeverCloses) {
    const QString note = Note();
    const QString document = Pdf();
    WNavDS* model = Load();
    INoteToolService* noteTool = model->GetNoteToolService();
    // Both windows stay alive unless the hook removes one.
    windows.alive = {11, 22};
    noteTool->OnNoteWindowOpened(note, 11);
    model->GetViewerService()->OnDocumentWindowOpened(document, 22);

    // The note tool's report of its closed window arrives through an idle pass.
    int idlePasses = 0;
    model->SetIdlePassHook([&] {
        // On the second idle pass the note tool reports its window closed; the viewer never does.
        if (++idlePasses == 2)
            noteTool->RemoveWindow(note, 0);
    });
    // Gives up after 400 milliseconds, with window 22 still open.
    model->CloseAllWindowsAndWait(std::chrono::milliseconds(400));

    // One close request for each window, the second for the viewer's window 22.
    ASSERT_EQ(windows.requests.size(), 2);
    EXPECT_EQ(windows.requests[0].operation, u"Close"_s);
    EXPECT_EQ(windows.requests[1].window, 22);
    EXPECT_GE(idlePasses, 3);
    int count = -1;
    model->GetViewerService()->GetWindowCount(&count);
    // The viewer's window is still counted after the wait gives up.
    EXPECT_EQ(count, 1);
}

} // namespace
