#include "support/AmbrelTest.h"
#include "support/NavigatorProcess.h"
#include "support/PrivateBus.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusReply>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <csignal>

namespace {

using namespace Qt::StringLiterals;

const QString kNoteToolPrefix = u"com.brindle.QuillmarkAmbrel.NoteTool."_s;

class NoteToolTest : public AmbrelTest {
protected:
    // A note tool that a failed test left behind would hold the test's output open.
    void TearDown() override {
        if (m_noteToolPid != 0 && ::kill(static_cast<pid_t>(m_noteToolPid), 0) == 0)
            ::kill(static_cast<pid_t>(m_noteToolPid), SIGKILL);
        AmbrelTest::TearDown();
    }

    static QString NoteToolName() {
        const QStringList names =
            QDBusConnection::sessionBus().interface()->registeredServiceNames().value();
        for (const QString& name : names) {
            if (name.startsWith(kNoteToolPrefix))
                return name;
        }
        return {};
    }

    static QDBusMessage CallNoteTool(const QString& name, const QString& method,
                                     const QVariantList& arguments = {}) {
        QDBusMessage call = QDBusMessage::createMethodCall(
            name, u"/NoteTool"_s, u"com.brindle.QuillmarkAmbrel.NoteTool"_s, method);
        call.setArguments(arguments);
        return QDBusConnection::sessionBus().call(call);
    }

    // Starts the navigator and has it make and open a new note; answers the note tool's name.
    QString OpenNewNote(NavigatorProcess& navigator) {
        navigator.Start();
        EXPECT_TRUE(navigator.WaitUntilRunning());
        const QDBusMessage newNote = QDBusMessage::createMethodCall(
            u"com.brindle.QuillmarkAmbrel.AmbrelService"_s, u"/AmbrelService"_s,
            u"com.brindle.QuillmarkAmbrel.Navigator"_s, u"NewNote"_s);
        // The navigator may hold its lock before it owns its bus name.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                return QDBusConnection::sessionBus().call(newNote).type() ==
                       QDBusMessage::ReplyMessage;
            },
            kProgramWaitMs));
        QString name;
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return !(name = NoteToolName()).isEmpty(); }, kProgramWaitMs));
        if (!name.isEmpty())
            m_noteToolPid = QDBusConnection::sessionBus().interface()->servicePid(name).value();
        return name;
    }

    uint m_noteToolPid = 0;
};

// What the running navigator's Search answers: (itemid, title) pairs.
QList<QPair<QString, QString>> Search(const QString& query) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        u"com.brindle.QuillmarkAmbrel.AmbrelService"_s, u"/AmbrelService"_s,
        u"com.brindle.QuillmarkAmbrel.Navigator"_s, u"Search"_s);
    call << query;
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call);
    QList<QPair<QString, QString>> pairs;
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return pairs;
    const QDBusArgument argument = reply.arguments().constFirst().value<QDBusArgument>();
    argument.beginArray();
    while (!argument.atEnd()) {
        QString itemId;
        QString title;
        argument.beginStructure();
        argument >> itemId >> title;
        argument.endStructure();
        pairs.append({itemId, title});
    }
    argument.endArray();
    return pairs;
}

TEST_F(NoteToolTest, NotesSavedInTheNoteToolAreFoundByTheirNewWords) {
    NavigatorProcess navigator(Home());
    const QString noteTool = OpenNewNote(navigator);
    ASSERT_FALSE(noteTool.isEmpty());
    EXPECT_EQ(CallNoteTool(noteTool, u"SetTitle"_s, {u"Quince marmalade"_s}).type(),
              QDBusMessage::ReplyMessage);
    EXPECT_EQ(CallNoteTool(noteTool, u"Save"_s).type(), QDBusMessage::ReplyMessage);
    QList<QPair<QString, QString>> hits;
    EXPECT_TRUE(QTest::qWaitFor([&] { return (hits = Search(u"quince marm"_s)).size() == 1; },
                                kProgramWaitMs));
    ASSERT_EQ(hits.size(), 1);
    EXPECT_EQ(hits[0].second, u"Quince marmalade"_s);
    // Closing saves a title not saved yet, and the navigator marks the note closed.
    CallNoteTool(noteTool, u"SetTitle"_s, {u"Quince jam"_s});
    EXPECT_EQ(CallNoteTool(noteTool, u"Close"_s).type(), QDBusMessage::ReplyMessage);
    EXPECT_TRUE(QTest::qWaitFor([] { return NoteToolName().isEmpty(); }, kProgramWaitMs));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            const QString catalog = CatalogFileText();
            return catalog.contains(u"<title>Quince jam</title>"_s) &&
                   catalog.contains(u"<open>false</open>"_s);
        },
        kProgramWaitMs))
        << CatalogFileText().toStdString();

    // A save tells the navigator through UpdateMetadata; the note's file is then read again.
    const QString itemId = hits[0].first;
    QFile note(Home() + u"/data/Brindle/Quillmark Ambrel/Catalog/"_s + itemId + u"/note.htm"_s);
    ASSERT_TRUE(note.open(QIODevice::WriteOnly));
    note.write(
        "<HTML><BODY><P>Two pounds of quinces, one lemon and a vanilla pod.</P></BODY></HTML>");
    note.close();
    ASSERT_TRUE(PostToNavigator(u"UpdateMetadata"_s,
                                {{u"itemid"_s, itemId}, {u"title"_s, u"Quince marmalade"_s}}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return Search(u"vanilla"_s).value(0).first == itemId; },
                                kProgramWaitMs));
    ASSERT_TRUE(navigator.Terminate());
}

TEST_F(NoteToolTest, TheNavigatorClosesTheNoteToolWhenItEnds) {
    NavigatorProcess navigator(Home());
    const QString noteTool = OpenNewNote(navigator);
    ASSERT_FALSE(noteTool.isEmpty());
    // Once the saved title is in the catalog, the window report sent before it was taken too.
    CallNoteTool(noteTool, u"SetTitle"_s, {u"Draft"_s});
    const QDBusReply<bool> saved = CallNoteTool(noteTool, u"Save"_s);
    ASSERT_TRUE(saved.isValid() && saved.value());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return CatalogFileText().contains(u"<title>Draft</title>"_s); }, kProgramWaitMs));

    ASSERT_TRUE(navigator.Terminate());
    EXPECT_TRUE(QTest::qWaitFor([] { return NoteToolName().isEmpty(); }, kProgramWaitMs));
}

// A note tool that dies has closed its note: the note is marked closed and opens again.
TEST_F(NoteToolTest, ANoteWhoseNoteToolWasKilledOpensAgain) {
    NavigatorProcess navigator(Home());
    const QString noteTool = OpenNewNote(navigator);
    ASSERT_FALSE(noteTool.isEmpty());
    // Once the saved title is in the catalog, the window report sent before it was taken too.
    CallNoteTool(noteTool, u"SetTitle"_s, {u"Killed"_s});
    ASSERT_TRUE(QDBusReply<bool>(CallNoteTool(noteTool, u"Save"_s)).value());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return CatalogFileText().contains(u"<title>Killed</title>"_s); }, kProgramWaitMs));
    const QStringList items = QDir(Home() + u"/data/Brindle/Quillmark Ambrel/Catalog"_s)
                                  .entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(items.size(), 1);

    ::kill(static_cast<pid_t>(m_noteToolPid), SIGKILL);
    ASSERT_TRUE(QTest::qWaitFor([] { return NoteToolName().isEmpty(); }, kProgramWaitMs));
    EXPECT_TRUE(QTest::qWaitFor([&] { return CatalogFileText().contains(u"<open>false</open>"_s); },
                                kProgramWaitMs))
        << CatalogFileText().toStdString();

    ASSERT_TRUE(PostToNavigator(u"OpenItemByItemID"_s, {{u"itemid"_s, items[0]}}));
    QString again;
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return !(again = NoteToolName()).isEmpty(); }, kProgramWaitMs));
    if (!again.isEmpty())
        m_noteToolPid = QDBusConnection::sessionBus().interface()->servicePid(again).value();
    ASSERT_TRUE(navigator.Terminate());
}

// A note tool whose bus ends can never be reached again: it saves the user's text and ends.
TEST_F(NoteToolTest, ANoteToolSavesAndEndsWhenItsBusEnds) {
    PrivateBus bus;
    if (bus.Address().isEmpty())
        GTEST_SKIP() << "no dbus-daemon to start a bus of its own";
    const QString note = Home() + u"/notes/N1/note.htm"_s;
    ASSERT_TRUE(QDir().mkpath(Home() + u"/notes/N1"_s));

    QProcess noteTool;
    noteTool.setProcessEnvironment(bus.Environment(Home()));
    noteTool.start(QStringLiteral(AMBREL_BUILD_DIR) + u"/src/AmbrelNoteTool"_s,
                   {note, u"/PROPERTY"_s, u"itemid|N1|title|Untitled|"_s});
    ASSERT_TRUE(noteTool.waitForStarted());
    m_noteToolPid = static_cast<uint>(noteTool.processId());
    {
        QDBusConnection own = QDBusConnection::connectToBus(bus.Address(), u"own bus"_s);
        QString name;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                for (const QString& taken : own.interface()->registeredServiceNames().value()) {
                    if (taken.startsWith(kNoteToolPrefix))
                        name = taken;
                }
                return !name.isEmpty();
            },
            kProgramWaitMs));
        // A change the user has not saved.
        QDBusMessage rename = QDBusMessage::createMethodCall(
            name, u"/NoteTool"_s, u"com.brindle.QuillmarkAmbrel.NoteTool"_s, u"SetTitle"_s);
        rename << u"Kept"_s;
        ASSERT_EQ(own.call(rename).type(), QDBusMessage::ReplyMessage);
    }
    QDBusConnection::disconnectFromBus(u"own bus"_s);

    bus.Kill();
    EXPECT_TRUE(noteTool.waitForFinished(10000));
    EXPECT_TRUE(QString::fromUtf8(ReadFile(note)).contains(u"Kept"_s));
}

} // namespace
