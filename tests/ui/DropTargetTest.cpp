/*
 * Tests how the navigator tree's viewport answers drags from outside the program: file URLs,
 * hand-built uri-lists and plain text dropped on a folder row. Drag sends a synthetic enter, move
 * and drop in that order and reports which action each step accepted. The tests then check the
 * records under the folder, the note files and catalog values written for them, the launcher's
 * starts and the recorded message boxes. TMPDIR points into the test home for each test, so any
 * temporary file a drop leaves can be counted.
 */
#include "navigator/NavigatorTreeFixture.h"

#include "messaging/INoteToolService.h"

#include <QCoreApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

#include <functional>

#include <sys/stat.h>

namespace {

// The drop action each step of a drag was answered with; Qt::IgnoreAction where it was refused.
struct DragOutcome {
    Qt::DropAction entered;
    Qt::DropAction over;
    Qt::DropAction dropped;
};

class DropTargetTest : public NavigatorTreeFixture {
protected:
    void SetUp() override {
        NavigatorTreeFixture::SetUp();
        // The old TMPDIR is kept so TearDown can put it back. The new value is set only after the
        // folder exists.
        m_oldTemp = qgetenv("TMPDIR");
        ASSERT_TRUE(QDir().mkpath(TempFolder()));
        // QFile::encodeName gives the path in the local 8-bit encoding that environment variables
        // use.
        qputenv("TMPDIR", QFile::encodeName(TempFolder()));
        folder = Folder();
        model = Show();
        // Computed once here; every DragFiles and DragText call drops at this point.
        atFolder = At(folder);
    }
    void TearDown() override {
        qputenv("TMPDIR", m_oldTemp);
        NavigatorTreeFixture::TearDown();
    }

    // Lies inside Home, so it belongs to this test's home tree.
    QString TempFolder() const { return Home() + u"/tmp"_s; }

    // Enters, hovers and drops at the point as a drag from another program does; what the
    // user's other programs do meanwhile happens just before the drop.
    DragOutcome Drag(const QMimeData& data, const QPoint& at,
                     Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction,
                     const std::function<void()>& beforeDrop = {}) {
        // The events go to the viewport, where an item view receives its drag events.
        QWidget* viewport = tree->viewport();
        // All three events carry the same data and offered actions, so each step judges the same
        // offer.
        QDragEnterEvent enter(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &enter);
        QDragMoveEvent move(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &move);
        // Runs after the move was answered and before the drop. Tests use it to change the file
        // system or scroll the tree after the target has already accepted.
        if (beforeDrop)
            beforeDrop();
        QDropEvent drop(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &drop);
        // An event that was not accepted counts as refused, whatever action it carries. An
        // accepted one reports the action the target chose.
        const auto answer = [](const QDropEvent& event) {
            return event.isAccepted() ? event.dropAction() : Qt::IgnoreAction;
        };
        return {answer(enter), answer(move), answer(drop)};
    }
    // Turns each path into a file URL, keeping the order given, and drops at the folder with copy,
    // move and link all offered.
    DragOutcome DragFiles(const QStringList& paths) {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& path : paths)
            urls.append(QUrl::fromLocalFile(path));
        data.setUrls(urls);
        return Drag(data, atFolder);
    }
    // Offers text/plain alone, so the drop carries no URLs.
    DragOutcome DragText(const QByteArray& text) {
        QMimeData data;
        data.setData(u"text/plain"_s, text);
        return Drag(data, atFolder);
    }

    // The records in the folder, in list order.
    QList<NavListItemData*> InFolder() const {
        QList<NavListItemData*> records;
        // Filters the model's whole item list by parent, so the result keeps the model's own
        // order.
        for (const auto& record : model->GetItems()) {
            if (record->GetParent() == model->FindItem(folder))
                records.append(record.get());
        }
        return records;
    }
    QStringList TitlesInFolder() const {
        QStringList titles;
        for (const NavListItemData* record : InFolder())
            titles.append(record->GetTitle());
        return titles;
    }
    QByteArray NoteFile(const NavListItemData* record) const {
        return ReadFile(ItemFile(record->GetItemId()));
    }
    // The title the note tool service gives a new note; dropped text is expected to carry it.
    QString DefaultTitle() const {
        QString title;
        UnicodeStringPtr sink(&title);
        model->GetNoteToolService()->GetDefaultNoteTitle(&sink);
        return title;
    }
    QStringList TempFiles() const {
        // Hidden and system entries are listed too, so a dot-named temporary file is counted.
        return QDir(TempFolder()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    }

    QString folder;
    WNavDS* model = nullptr;
    QPoint atFolder;

private:
    QByteArray m_oldTemp;
};

TEST_F(DropTargetTest, DroppedFilesLandOnTheDropTargetAsNotesAndLinkedDocuments) {
    const QString text = WriteFile(u"in/a.txt"_s, "meeting minutes");
    const QString picture = WriteFile(u"in/b.jpg"_s, "picture bytes");
    // A name with blanks, quotes and letters beyond ASCII, as a file manager encodes it.
    const QString pdf = WriteFile(u"in/Q3 r\u00E9port 'x'.PDF"_s, "%PDF");
    QMimeData data;
    const QByteArray in = "file://" + QUrl::toPercentEncoding(Home(), "/") + "/in/";
    data.setData(u"text/uri-list"_s,
                 in + "a.txt\r\n" + in + "b.jpg\r\n" + in + "Q3%20r%C3%A9port%20%27x%27.PDF\r\n");

    // Copy is chosen, although move and link are offered too.
    EXPECT_EQ(Drag(data, atFolder).dropped, Qt::CopyAction);

    const QList<NavListItemData*> dropped = InFolder();
    // Titles are the plain file names, decoded and with their extensions, in the order the list
    // gave them.
    ASSERT_EQ(TitlesInFolder(), (QStringList{u"a.txt"_s, u"b.jpg"_s, u"Q3 r\u00E9port 'x'.PDF"_s}));
    for (const NavListItemData* note : dropped.first(2))
        EXPECT_EQ(note->GetKind(), ItemKindNote);
    // The text file's words go into the new note's own file.
    EXPECT_TRUE(NoteFile(dropped[0]).contains("meeting minutes"));
    // The picture is kept as b.jpg under the new note's item.
    EXPECT_TRUE(QFile::exists(ItemFile(dropped[1]->GetItemId(), u"b.jpg"_s)));
    for (const QString& source : {text, picture, pdf})
        EXPECT_TRUE(QFile::exists(source)) << "a dropped file is the user's and stays";

    // A document dropped into the notebook joins it: the model copies the linked file in.
    const QString documentId = dropped[2]->GetItemId();
    EXPECT_EQ(dropped[2]->GetKind(), ItemKindDocument);
    EXPECT_EQ(CatalogValue(documentId, u"subtype"_s), u"PDF"_s);
    EXPECT_EQ(ReadFile(ItemFile(documentId, QFileInfo(pdf).fileName())), "%PDF");
    EXPECT_TRUE(launcher.starts.isEmpty()) << "nothing dropped is opened";
    EXPECT_TRUE(messages.shown.isEmpty());
}

// A document viewed once and closed joins the notebook closed, and opens when asked.
TEST_F(DropTargetTest, ADroppedDocumentViewedBeforeStaysClosedUntilOpened) {
    const QString pdf = WriteFile(u"in/seen.pdf"_s, "%PDF");
    // Linking with true starts the launcher once, as the assertion after the close checks.
    model->LinkDocument(pdf, true);
    NavListItemData* document = model->GetSelected();
    ASSERT_NE(document, nullptr);
    model->CloseItem(document);
    ASSERT_EQ(launcher.starts.size(), 1);

    // Dropping a file that is already linked gives back the same record under the folder, not a
    // second one.
    EXPECT_EQ(DragFiles({pdf}).dropped, Qt::CopyAction);
    ASSERT_EQ(InFolder(), QList{document});
    EXPECT_FALSE(document->IsOpen());
    // The record and the catalog both keep it closed.
    EXPECT_EQ(CatalogValue(document->GetItemId(), u"open"_s), u"false"_s);
    model->OpenItem(document, true);
    // Only the explicit open starts the launcher again.
    EXPECT_EQ(launcher.starts.size(), 2);
}

TEST_F(DropTargetTest, ADragWithAnyEntryThatCannotBeTakenIsRefusedWhole) {
    const QString text = WriteFile(u"in/a.txt"_s, "meeting minutes");
    const QString pdf = WriteFile(u"in/b.pdf"_s, "%PDF");
    const QString zip = WriteFile(u"in/c.zip"_s, "PK");
    // A directory named like a text file.
    ASSERT_TRUE(QDir().mkpath(Home() + u"/in/old.txt"_s));
    const QString fifo = Home() + u"/in/pipe.txt"_s;
    // A named pipe with a text-file name. mkfifo returns 0 on success.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);

    const struct {
        const char* name;
        QList<QUrl> urls;
    } drags[] = {
        {"one zip among three",
         {QUrl::fromLocalFile(text), QUrl::fromLocalFile(zip), QUrl::fromLocalFile(pdf)}},
        {"a folder named like text", {QUrl::fromLocalFile(Home() + u"/in/old.txt"_s)}},
        {"a pipe named like text", {QUrl::fromLocalFile(fifo)}},
        {"a remote file", {QUrl::fromLocalFile(text), QUrl(u"https://example.org/a.txt"_s)}},
    };
    // The record count before any drag; no refused drag may change it.
    const qsizetype records = model->GetItems().size();
    for (const auto& drag : drags) {
        // Labels any failure with the case's name.
        SCOPED_TRACE(drag.name);
        QMimeData data;
        data.setUrls(drag.urls);
        const DragOutcome outcome = Drag(data, atFolder);
        // Refused already on entering, not just at the drop: one entry that cannot be taken spoils
        // the whole drag. That entry may be a zip, a directory, a pipe or a non-file URL.
        EXPECT_EQ(outcome.entered, Qt::IgnoreAction);
        EXPECT_EQ(outcome.over, Qt::IgnoreAction);
        EXPECT_EQ(outcome.dropped, Qt::IgnoreAction);
        EXPECT_EQ(model->GetItems().size(), records);
    }
    // These refusals are silent.
    EXPECT_TRUE(messages.shown.isEmpty());
}

// Only a regular file is taken: a pipe would keep a note's reader waiting for good, or be
// linked as a document.
TEST_F(DropTargetTest, AFileThatBecameAPipeDuringTheDragIsReportedNotTaken) {
    const qsizetype records = model->GetItems().size();
    for (const QString& name : {u"late.txt"_s, u"late.pdf"_s}) {
        SCOPED_TRACE(name.toStdString());
        const QString path = WriteFile(u"in/"_s + name, "minutes");
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        // Only copy is offered. The swap runs after enter and move have seen a regular file, so
        // the pipe is found only at the drop.
        const DragOutcome outcome = Drag(data, atFolder, Qt::CopyAction, [&] {
            ASSERT_TRUE(QFile::remove(path));
            ASSERT_EQ(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        });
        EXPECT_EQ(outcome.dropped, Qt::IgnoreAction);
        EXPECT_EQ(model->GetItems().size(), records);
    }
    // One message per case, two in all.
    EXPECT_EQ(messages.shown.size(), 2);
}

TEST_F(DropTargetTest, AMissingFileAmongGoodOnesIsReportedOnceAndTheOthersAreTaken) {
    const QString text = WriteFile(u"in/a.txt"_s, "meeting minutes");
    const DragOutcome outcome =
        DragFiles({Home() + u"/in/gone.png"_s, text, Home() + u"/in/gone.pdf"_s});

    // Enter is accepted although two of the three files do not exist.
    EXPECT_EQ(outcome.entered, Qt::CopyAction);
    // The drop is refused because not every file was taken, yet the existing text file is still
    // added.
    EXPECT_EQ(outcome.dropped, Qt::IgnoreAction) << "not every file was taken";
    EXPECT_EQ(TitlesInFolder(), QStringList{u"a.txt"_s});
    // Each missing file gives one message.
    EXPECT_EQ(messages.shown.size(), 2);
}

TEST_F(DropTargetTest, DroppedTextBecomesAnUnopenedNoteOnlyBelowTheSizeLimit) {
    // 324159 bytes is the largest drop taken. The newline at index 80 splits the text, and the
    // 324078 bytes after it (324159 − 81) must appear unchanged in the note file.
    QByteArray text(324159, 'x');
    text[80] = '\n';
    EXPECT_EQ(DragText(text).dropped, Qt::CopyAction);
    // The note gets the default title.
    ASSERT_EQ(TitlesInFolder(), QStringList{DefaultTitle()});
    // The note is stored closed.
    EXPECT_EQ(CatalogValue(InFolder()[0]->GetItemId(), u"open"_s), u"false"_s);
    EXPECT_TRUE(NoteFile(InFolder()[0]).contains(text.sliced(81)));
    EXPECT_EQ(TempFiles(), QStringList()) << "the temporary file is left behind";

    // One byte more, 324160, is still accepted on entering but refused at the drop. It adds no
    // record, shows no message and leaves no temporary file.
    const DragOutcome tooLong = DragText(text + 'x');
    EXPECT_EQ(tooLong.entered, Qt::CopyAction);
    EXPECT_EQ(tooLong.dropped, Qt::IgnoreAction);
    EXPECT_EQ(InFolder().size(), 1);
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_EQ(TempFiles(), QStringList());
}

TEST_F(DropTargetTest, DroppedTextLetsControlBytesAndBrokenEncodingThrough) {
    const struct {
        QByteArray text;
        QString body;
    } drops[] = {
        {QByteArray("kept\0dropped", 12), u"kept"_s},
        {"caf\xE9 \xFF!", u"caf\u00E9 \u00FF!"_s},
        {"\t  \r\n ", u"\t  \r\n "_s},
    };
    for (const auto& drop : drops) {
        SCOPED_TRACE(drop.body.toStdString());
        const qsizetype before = InFolder().size();
        EXPECT_EQ(DragText(drop.text).dropped, Qt::CopyAction);
        ASSERT_EQ(InFolder().size(), before + 1);
        // The note file is read as UTF-8, then searched for the body inside its PRE and FONT
        // wrapper.
        const QString note = QString::fromUtf8(NoteFile(InFolder().last()));
        EXPECT_TRUE(note.contains(u"<PRE><FONT FACE=\"Times New Roman\">"_s + drop.body +
                                  u"</FONT></PRE>"_s))
            << note.toStdString();
    }
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_EQ(TempFiles(), QStringList());
}

TEST_F(DropTargetTest, TheFirstOfferedFormatDecidesWhatIsDropped) {
    const QString text = WriteFile(u"in/a.txt"_s, "meeting minutes");
    QMimeData textFirst;
    textFirst.setData(u"text/plain"_s, "words dragged from an editor");
    textFirst.setUrls({QUrl::fromLocalFile(text)});
    QMimeData filesFirst;
    filesFirst.setUrls({QUrl::fromLocalFile(text)});
    filesFirst.setData(u"text/plain"_s, "words dragged from an editor");

    // With text listed first, the drop makes a text note. With URLs first, the same drop links the
    // file instead.
    EXPECT_EQ(Drag(textFirst, atFolder).dropped, Qt::CopyAction);
    EXPECT_EQ(Drag(filesFirst, atFolder).dropped, Qt::CopyAction);
    // The text note comes first in the folder, then a.txt.
    EXPECT_EQ(TitlesInFolder(), (QStringList{DefaultTitle(), u"a.txt"_s}));
    EXPECT_TRUE(NoteFile(InFolder()[0]).contains("words dragged from an editor"));
}

TEST_F(DropTargetTest, ADropIsACopyOrALinkAndNeverAMove) {
    const QString text = WriteFile(u"in/a.txt"_s, "meeting minutes");
    const struct {
        Qt::DropActions offered;
        Qt::DropAction answered; // Qt::IgnoreAction: refused
    } cases[] = {
        {Qt::CopyAction | Qt::MoveAction, Qt::CopyAction},
        {Qt::LinkAction | Qt::MoveAction, Qt::LinkAction},
        {Qt::MoveAction, Qt::IgnoreAction},
    };
    for (const auto& drag : cases) {
        SCOPED_TRACE(static_cast<int>(drag.offered));
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(text)});
        const qsizetype before = InFolder().size();
        const DragOutcome outcome = Drag(data, atFolder, drag.offered);
        EXPECT_EQ(outcome.entered, drag.answered);
        EXPECT_EQ(outcome.over, drag.answered);
        EXPECT_EQ(outcome.dropped, drag.answered);
        // Each accepted case adds one record, even though the same a.txt is dropped each time.
        EXPECT_EQ(InFolder().size(), before + (drag.answered != Qt::IgnoreAction ? 1 : 0));
    }
}

// The tree scrolls under a resting cursor; the drop is checked where it then lands.
TEST_F(DropTargetTest, AnOutsideDropIsCheckedAgainWhereTheTreeScrolledIt) {
    // One deleted note plus thirty more make a tree tall enough to scroll.
    const QString deleted = Add(u"note"_s, u"root"_s, kDeleted);
    for (int index = 0; index < 30; ++index)
        Add(u"note"_s);
    model->Load();
    model->SetExpanded(model->GetDeletedItems(), true);
    // OnIdle runs after the expansion; then the view starts scrolled to the bottom.
    tree->OnIdle();
    tree->scrollToBottom();
    const std::size_t records = model->GetItems().size();
    // A point near the top edge, where the drag timer scrolls the tree.
    const QPoint edge(40, 4);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(WriteFile(u"in/minutes.txt"_s, "meeting minutes"))});
    const DragOutcome outcome = Drag(data, edge, Qt::CopyAction, [&] {
        // The edge scrolls Deleted Items' contents under the cursor.
        for (int tick = 0; tick < 100 && tree->itemAt(edge) != TreeItem(deleted); ++tick)
            tree->OnDragTimer();
        ASSERT_EQ(tree->itemAt(edge), TreeItem(deleted));
        // One more tick once the deleted note is under the point.
        tree->OnDragTimer();
    });
    // The move was accepted where the cursor first rested, but the drop is refused because it now
    // lands on a deleted item, and no record is added.
    EXPECT_EQ(outcome.over, Qt::CopyAction);
    EXPECT_EQ(outcome.dropped, Qt::IgnoreAction);
    EXPECT_EQ(model->GetItems().size(), records);
}

} // namespace
