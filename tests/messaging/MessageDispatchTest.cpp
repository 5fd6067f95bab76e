/*
 * Tests how the navigator handles messages that other programs post on the session bus. A Peer
 * calls the broker's Post method on its own connection and records the broker's Notify signals.
 * The broker is registered for the navigator's instance manager, which queues incoming messages;
 * Deliver posts a message and then runs the queue as the idle pass would. The tests check that
 * handlers act only on well-formed keys and change only what other programs own. They also check
 * that oversized sets are refused, that the queue keeps arrival order across slices, that window
 * commands reach only their owner, and that the blog receives only a notebook note's own file.
 */
#include "../navigator/NavigatorModelFixture.h"

#include "app/CNavigatorApp.h"
#include "libs/postwick/IPostwick.h"
#include "libs/toolwell/CMessageBroker.h"
#include "messaging/CNavInstanceMgr.h"
#include "messaging/INoteToolService.h"
#include "messaging/IViewerService.h"
#include "support/FakeNavigatorBroker.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <functional>

namespace {

// The bus name, object path and interface the broker serves; Peer calls Post and listens for
// Notify on them.
const QString kService = u"com.brindle.QuillmarkAmbrel.AmbrelService"_s;
const QString kPath = u"/AmbrelService"_s;
const QString kBroker = u"com.brindle.QuillmarkAmbrel.Broker"_s;

// Another program on the session bus: posts messages and hears the broker's notifications.
class Peer final : public QObject {
    Q_OBJECT
public:
    // Each Peer opens its own named connection, so the broker sees it as a separate sender, and
    // subscribes to Notify on it.
    explicit Peer(const QString& name)
        : bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, name)) {
        bus.connect(kService, kPath, kBroker, u"Notify"_s, this,
                    SLOT(OnNotify(QString, QMap<QString, QString>)));
    }
    // Leaving on destruction closes the connection, which the broker hears as the sender's
    // departure.
    ~Peer() override { Leave(); }

    // Waits for the answer while the broker, in this same thread, handles the call.
    QDBusMessage Post(const QString& name, const Props& properties) {
        QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kBroker, u"Post"_s);
        call << name << QVariant::fromValue(properties);
        // Without a running event loop, the broker in this thread could not answer, and the call
        // would block until it timed out.
        return bus.call(call, QDBus::BlockWithGui);
    }
    // Posts without waiting and leaves before the broker has heard the message.
    void PostAndLeave(const QString& name, const Props& properties) {
        QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kBroker, u"Post"_s);
        call << name << QVariant::fromValue(properties);
        bus.send(call);
        Leave();
    }
    // The connection closes once nothing holds it any more.
    void Leave() {
        // The name is saved first, because the replacement connection no longer carries it.
        const QString name = bus.name();
        bus = QDBusConnection(QString());
        QDBusConnection::disconnectFromBus(name);
    }

    QList<std::pair<QString, Props>> heard;

public Q_SLOTS:
    void OnNotify(const QString& name, const QMap<QString, QString>& properties) {
        // Keeps notifications in arrival order, which the ordering checks rely on.
        heard.append({name, properties});
    }

private:
    QDBusConnection bus;
};

// A blogging library that keeps what it was asked to post.
class RecordingBlog final : public IPostwick {
public:
    // The list belongs to the test and outlives the blog object, which deletes only itself.
    explicit RecordingBlog(QList<std::pair<QString, QString>>* posts) : m_posts(posts) {}
    HRESULT SetWorkingFolder(const QString&) override { return S_OK; }
    IBlogAccountManager* GetAccountManager() override { return nullptr; }
    // Records the title and the path; the result callback is never called.
    HRESULT PostNote(const QString& title, const QString& notePath,
                     std::function<void(const Postwick::PostResult&)>) override {
        m_posts->append({title, notePath});
        return S_OK;
    }
    unsigned long Release() override {
        // Deletes at once, with no reference count, so each object must be released exactly once.
        delete this;
        return 0;
    }

private:
    QList<std::pair<QString, QString>>* m_posts;
};

class MessageDispatchTest : public NavigatorModelFixture {
protected:
    void SetUp() override {
        NavigatorModelFixture::SetUp();
        // Without this registration, the map argument of Notify could not be converted into
        // QMap<QString, QString>, and OnNotify would not be reached.
        qDBusRegisterMetaType<QMap<QString, QString>>();
        pdf = WriteFile(u"files/report.pdf"_s, "%PDF-1.4");
        note = Add(u"note"_s);
        document = Linked(pdf, 1000);
        folder = Folder();
        Load();
        // The catalog is written and loaded before the broker connects and registers the manager
        // under AmbrelService.
        broker.reset(CMessageBroker::Connect());
        ASSERT_TRUE(broker);
        ASSERT_EQ(broker->RegisterService(u"AmbrelService"_s, &manager), S_OK);
        // Listens once the name has its owner.
        peer = std::make_unique<Peer>(u"peer"_s);
    }
    void TearDown() override {
        // The objects are released in the reverse order of their creation in SetUp.
        peer.reset();
        broker.reset();
        NavigatorModelFixture::TearDown();
    }

    // Posts from the peer and runs the queue as the idle pass does.
    void Deliver(const QString& name, const Props& properties) {
        peer->Post(name, properties);
        manager.ProcessQueue();
    }
    static int WindowCount(auto* service) {
        int count = 0;
        // Works for either service; if the call writes nothing, the count stays at zero.
        service->GetWindowCount(&count);
        return count;
    }

    QString pdf, note, document, folder;
    CNavigatorApp application{{u"ambrel-navigator"_s}};
    // Declared after application, so the manager is built with an application that already exists.
    CNavInstanceMgr manager{&application};
    ReleasePtr<IMessageBroker> broker;
    std::unique_ptr<Peer> peer;
};

TEST_F(MessageDispatchTest, EachMessageActsOnlyWithWellFormedKeys) {
    const QString other = Add(u"note"_s);
    // The identifier of the selected item, or empty when nothing is selected.
    const auto selected = [] {
        const auto* item = WNavDS::Instance()->GetSelected();
        return item ? item->GetItemId() : QString();
    };
    // True when some document item's catalog path equals the given path.
    const auto linkedTo = [this](const QString& path) {
        for (const auto& item : WNavDS::Instance()->GetItems())
            if (item->GetKind() == ItemKindDocument &&
                CatalogValue(item->GetItemId(), u"path"_s) == path)
                return true;
        return false;
    };
    Deliver(u"EventNotification"_s, {{u"itemid"_s, note}, {u"event"_s, u"WindowOnActivate"_s}});
    EXPECT_EQ(selected(), note);
    Deliver(u"EventNotification"_s, {{u"itemid"_s, other}, {u"event"_s, u"WindowOnClose"_s}});
    EXPECT_EQ(selected(), note) << "another event selected";

    Deliver(u"RequestNewNoteWithClipboard"_s,
            {{u"type"_s, u"Note"_s}, {u"title"_s, u"Clip"_s}, {u"deleted"_s, u"true"_s}});
    const QString clip = selected();
    EXPECT_NE(clip, note);
    EXPECT_EQ(CatalogValue(clip, u"type"_s), u"note"_s);
    EXPECT_TRUE(CatalogValue(clip, u"deleted"_s).isNull()) << "a note took another pair";
    const qsizetype items = WNavDS::Instance()->GetItems().size();
    Deliver(u"RequestNewNoteWithClipboard"_s, {{u"type"_s, u"document"_s}, {u"title"_s, u"No"_s}});
    // A type other than note makes no item, so the item count is unchanged.
    EXPECT_EQ(WNavDS::Instance()->GetItems().size(), items) << "a document was made from outside";

    const QString second = WriteFile(u"files/second report.pdf"_s, "%PDF-1.4");
    Deliver(u"RequestViewerFromFile"_s, {{u"filename"_s, second}});
    EXPECT_TRUE(linkedTo(second));
    // A name relative to the navigator's folder, where such a file is.
    const QString relative = WriteFile(u"files/other.pdf"_s, "%PDF-1.4");
    const QString cwd = QDir::currentPath();
    QDir::setCurrent(Home());
    // The current folder is Home, where files/other.pdf exists, yet the relative name is not
    // linked; only absolute paths are taken.
    Deliver(u"RequestViewerFromFile"_s, {{u"filename"_s, u"files/other.pdf"_s}});
    QDir::setCurrent(cwd);
    EXPECT_FALSE(linkedTo(relative)) << "a relative path was taken";
    // Without a file an empty viewer starts, even with an itemid.
    Deliver(u"RequestViewerFromFile"_s, {{u"itemid"_s, other}});
    ASSERT_FALSE(launcher.starts.isEmpty());
    EXPECT_TRUE(launcher.starts.last().program.endsWith(u"/AmbrelViewer"_s));
    // The item identifier given without a file adds nothing; the viewer starts with a single
    // argument.
    EXPECT_EQ(launcher.starts.last().arguments.size(), 1);
}

TEST_F(MessageDispatchTest, MetadataChangesOnlyWhatTheOtherProgramsOwn) {
    Deliver(u"NoteOpenNotification"_s, {{u"itemid"_s, note}, {u"openwindowhandle"_s, u"41"_s}});
    Deliver(u"DocumentOpenNotification"_s,
            {{u"itemid"_s, document}, {u"openwindowhandle"_s, u"42"_s}});
    INoteToolService* noteTool = WNavDS::Instance()->GetNoteToolService();
    IViewerService* viewer = WNavDS::Instance()->GetViewerService();
    ASSERT_EQ(WindowCount(noteTool), 1);
    // Window 41 is recorded for the note tool and window 42 for the viewer, one each.
    ASSERT_EQ(WindowCount(viewer), 1);

    Deliver(u"UpdateMetadata"_s, {{u"itemid"_s, note},
                                  {u"title"_s, u"Renamed"_s},
                                  {u"open"_s, u"FALSE"_s},
                                  {u"linked"_s, u"true"_s},
                                  {u"deleted"_s, u"true"_s},
                                  {u"path"_s, u"/etc/passwd"_s}});
    // Only the title is taken. linked, deleted and path stay unset, and open given as upper-case
    // FALSE closes the note's window record.
    EXPECT_EQ(CatalogValue(note, u"title"_s), u"Renamed"_s);
    EXPECT_TRUE(CatalogValue(note, u"linked"_s).isNull());
    EXPECT_TRUE(CatalogValue(note, u"deleted"_s).isNull());
    EXPECT_TRUE(CatalogValue(note, u"path"_s).isNull());
    EXPECT_EQ(WindowCount(noteTool), 0) << "a closed note forgets its window";
    EXPECT_EQ(WindowCount(viewer), 1) << "only the service of the item's kind";

    Deliver(u"UpdateMetadata"_s, {{u"itemid"_s, folder}, {u"title"_s, u"Taken"_s}});
    EXPECT_NE(CatalogValue(folder, u"title"_s), u"Taken"_s) << "folders take nothing from outside";

    const QString filed = Add(u"document"_s, folder, {{u"subtype"_s, u"pdf"_s}});
    // Load reads the catalog again so that the data source knows the newly filed document.
    WNavDS::Instance()->Load();
    Deliver(u"SaveDocumentToNotebook"_s, {{u"itemid"_s, note}});
    Deliver(u"SaveDocumentToNotebook"_s, {{u"itemid"_s, document}});
    Deliver(u"SaveDocumentToNotebook"_s, {{u"itemid"_s, filed}});
    // The linked document is marked linked false, while the document already in the notebook keeps
    // its folder as parent.
    EXPECT_EQ(CatalogValue(document, u"linked"_s), u"false"_s);
    EXPECT_EQ(Item(filed)->GetParent(), Item(folder)) << "a notebook document stays in place";
}

TEST_F(MessageDispatchTest, OversizedSetsAreRefusedAndNothingWaits) {
    Props pairs;
    for (int i = 0; i < 5000; ++i)
        pairs.insert(u"key%1"_s.arg(i), u"value"_s);
    pairs.insert(u"itemid"_s, note);
    // 5000 extra pairs, and separately a 600000-character title, each make Post answer with a bus
    // error instead of queueing.
    EXPECT_EQ(peer->Post(u"UpdateMetadata"_s, pairs).type(), QDBusMessage::ErrorMessage);
    EXPECT_EQ(
        peer->Post(u"UpdateMetadata"_s, {{u"itemid"_s, note}, {u"title"_s, QString(600000, u'x')}})
            .type(),
        QDBusMessage::ErrorMessage);
    // Neither refused set reached the queue.
    EXPECT_EQ(manager.QueueLength(), 0);
}

// Messages that come while a modal dialog runs wait for the idle pass; a burst is handled in
// slices that keep the order the messages came in.
TEST_F(MessageDispatchTest, MessagesWaitForTheIdlePassWhichTakesABurstInSlicesInArrivalOrder) {
    QDialog dialog;
    // The timer fires inside the dialog's own event loop, so the three posts arrive while the
    // modal dialog runs; accept then ends exec.
    QTimer::singleShot(0, &dialog, [&] {
        for (const QString& title : {u"First"_s, u"Second"_s, u"Third"_s})
            peer->Post(u"UpdateMetadata"_s, {{u"itemid"_s, note}, {u"title"_s, title}});
        dialog.accept();
    });
    dialog.exec();
    // All three messages wait in the queue, and the title has not changed yet.
    ASSERT_EQ(manager.QueueLength(), 3);
    EXPECT_NE(CatalogValue(note, u"title"_s), u"First"_s);
    // A pass whose time is up still handles one message, the oldest, and tells that more wait.
    EXPECT_TRUE(manager.ProcessQueue(QDeadlineTimer(0)));
    EXPECT_EQ(manager.QueueLength(), 2);
    EXPECT_EQ(CatalogValue(note, u"title"_s), u"First"_s);
    // Without a deadline the rest is handled in order, so Third, which came last, is the final
    // title, and false means nothing waits.
    EXPECT_FALSE(manager.ProcessQueue());
    EXPECT_EQ(manager.QueueLength(), 0);
    EXPECT_EQ(CatalogValue(note, u"title"_s), u"Third"_s);
}

TEST_F(MessageDispatchTest, WindowRequestsGoToTheOwningProgramOnlyAndItsLeavingClosesThem) {
    // Both senders report window 7: the peer for the note and the bystander for the document.
    Peer bystander(u"bystander"_s);
    Deliver(u"NoteOpenNotification"_s, {{u"itemid"_s, note}, {u"openwindowhandle"_s, u"7"_s}});
    bystander.Post(u"DocumentOpenNotification"_s,
                   {{u"itemid"_s, document}, {u"openwindowhandle"_s, u"7"_s}});
    manager.ProcessQueue();

    // Acts at once, without an idle pass.
    peer->Post(u"WindowShowNotification"_s, {{u"WindowShowCmdType"_s, u"windowshowminimize"_s}});
    // The peer's minimise request comes back to it alone as a WindowCommand for its own handle 7.
    const Props minimise{
        {u"handle"_s, u"7"_s}, {u"command"_s, u"show"_s}, {u"showcommand"_s, u"6"_s}};
    // The loop runs until the peer hears the command or 2000 ms pass.
    ASSERT_TRUE(WaitForEvents([&] { return !peer->heard.isEmpty(); }, 2000));
    EXPECT_EQ(peer->heard.first(), std::make_pair(u"WindowCommand"_s, minimise));
    // What one sender sends reaches a listener in order: a command for the bystander would
    // come before this notification to everyone.
    GetItemWindowHub()->PrintNote(note);
    ASSERT_TRUE(WaitForEvents([&] { return !bystander.heard.isEmpty(); }, 2000));
    EXPECT_EQ(bystander.heard.first().first, u"PrintNote"_s) << "a command is for its owner only";

    IViewerService* viewer = WNavDS::Instance()->GetViewerService();
    INoteToolService* noteTool = WNavDS::Instance()->GetNoteToolService();
    ASSERT_EQ(WindowCount(viewer), 1);
    peer->Leave();
    // When the peer leaves, its note window is removed from the note tool; the bystander's
    // document window stays recorded.
    EXPECT_TRUE(WaitForEvents([&] { return WindowCount(noteTool) == 0; }, 2000));
    EXPECT_EQ(WindowCount(viewer), 1) << "the other program's window stays";
}

TEST_F(MessageDispatchTest, BoxesOfMessagesWaitForTheEventLoopAndRepeatsShowOnce) {
    const QString unknown = u"0F8E2C1A-3B4D-4E5F-8A9B-0C1D2E3F4A5B"_s;
    // Three rounds of an export for an unknown item and an open request are posted before the
    // queue is run.
    for (int round = 0; round < 3; ++round) {
        peer->Post(u"RequestExportToQm"_s, {{u"itemid"_s, unknown}});
        peer->Post(u"OpenItemByItemID"_s, {{u"itemid"_s, note}});
    }
    manager.ProcessQueue();
    // The idle pass only schedules the boxes; they appear later from the event loop.
    EXPECT_TRUE(messages.shown.isEmpty()) << "the idle pass waited for the user";
    ASSERT_TRUE(WaitForEvents([&] { return messages.shown.size() >= 2; }, 2000));
    // One more event pass lets any further box appear, so the six requests are shown to have
    // produced only two boxes.
    QCoreApplication::processEvents();
    EXPECT_EQ(messages.shown.size(), 2);
}

TEST_F(MessageDispatchTest, OnlyANoteOfTheNotebookGoesToTheBlogAndOnlyItsOwnFile) {
    QList<std::pair<QString, QString>> posts;
    // The factory hands the data source a recording blog; it is cleared after the posts.
    WNavDS::SetBlogServiceFactory([&posts] { return new RecordingBlog(&posts); });
    const QString keys = WriteFile(u".ssh/id_rsa"_s, "PRIVATE KEY");
    const QString deleted = Add(u"note"_s, u"root"_s, kDeleted);
    const QString linkedOut = Add(u"note"_s);
    // The data source was loaded by the fixture: it reads the catalog again for the new notes.
    WNavDS::Instance()->Load();
    // Only the note's own file holds content; linkedOut's item file is a link to a file outside
    // the notebook, and the deleted note has a file too.
    WriteFile(ItemFile(note).mid(Home().size() + 1), "<html><body>Mine</body></html>");
    QDir().mkpath(QFileInfo(ItemFile(linkedOut)).path());
    ASSERT_TRUE(QFile::link(keys, ItemFile(linkedOut)));
    WriteFile(ItemFile(deleted).mid(Home().size() + 1), "<html><body>Gone</body></html>");

    // Each set tries a path outside the notebook, a climbing filename, a climbing itemid, or an
    // item that is not a plain notebook note; the last names the note but adds another path and
    // filename.
    const Props hostile[] = {
        {{u"path"_s, Home() + u"/.ssh"_s}, {u"filename"_s, u"id_rsa"_s}, {u"title"_s, u"Keys"_s}},
        {{u"path"_s, QFileInfo(ItemFile(note)).path()},
         {u"filename"_s, u"../../../../.ssh/id_rsa"_s},
         {u"title"_s, u"Keys"_s}},
        {{u"itemid"_s, u".."_s}, {u"title"_s, u"Keys"_s}},
        {{u"itemid"_s, linkedOut}},
        {{u"itemid"_s, deleted}},
        {{u"itemid"_s, folder}},
        {{u"itemid"_s, document}},
        {{u"itemid"_s, note},
         {u"path"_s, Home() + u"/.ssh"_s},
         {u"filename"_s, u"id_rsa"_s},
         {u"title"_s, u"Keys"_s}},
    };
    for (const Props& properties : hostile)
        Deliver(u"SendToBlog"_s, properties);
    WNavDS::SetBlogServiceFactory({});
    // Exactly one post is made, for the note with its own item file; the path and filename in the
    // last set were ignored.
    const QList<std::pair<QString, QString>> expected{{u"note item"_s, ItemFile(note)}};
    EXPECT_EQ(posts, expected);
}

// A program that reports a flood of windows is heard about only its first ones.
TEST_F(MessageDispatchTest, APeerIsHeardAboutAtMostSixtyFourWindows) {
    // Seventy windows are reported for the same note before the queue runs.
    for (int window = 1; window <= 70; ++window)
        peer->Post(u"NoteOpenNotification"_s,
                   {{u"itemid"_s, note}, {u"openwindowhandle"_s, QString::number(window)}});
    manager.ProcessQueue();
    peer->Post(u"WindowShowNotification"_s, {{u"WindowShowCmdType"_s, u"WindowShowRestore"_s}});
    ASSERT_TRUE(WaitForEvents([&] { return !peer->heard.isEmpty(); }, 2000));
    // The first command names handle 64, so windows beyond the sixty-fourth were not kept.
    EXPECT_EQ(peer->heard.first().second.value(u"handle"_s), u"64"_s);
}

// A window reported by a program that left before the report was heard is never recorded:
// nothing would be heard of its end.
TEST_F(MessageDispatchTest, AWindowOfAProgramThatHasLeftIsNotRecorded) {
    peer->PostAndLeave(u"NoteOpenNotification"_s,
                       {{u"itemid"_s, note}, {u"openwindowhandle"_s, u"41"_s}});
    // The report reaches the queue only after its sender's connection has closed.
    ASSERT_TRUE(WaitForEvents([&] { return manager.QueueLength() > 0; }, 2000));
    manager.ProcessQueue();
    // The note tool records no window for a sender that has already left.
    EXPECT_EQ(WindowCount(WNavDS::Instance()->GetNoteToolService()), 0);
}

} // namespace

#include "MessageDispatchTest.moc"
