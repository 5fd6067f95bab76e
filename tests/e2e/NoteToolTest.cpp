#include "../reliability/Reliability.h"
#include "support/AmbrelTest.h"
#include "support/NavigatorProcess.h"
#include "support/PrivateBus.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDir>
#include <QProcess>
#include <QTest>

#include <csignal>

namespace {

using namespace Qt::StringLiterals;
using Reliability::CallNoteTool;
using Reliability::NoteToolOnBus;

class NoteToolTest : public AmbrelTest {
protected:
    // A note tool that a failed test left behind would hold the test's output open.
    void TearDown() override {
        if (m_noteToolPid != 0 && ::kill(static_cast<pid_t>(m_noteToolPid), 0) == 0)
            ::kill(static_cast<pid_t>(m_noteToolPid), SIGKILL);
        AmbrelTest::TearDown();
    }

    // Waits for a note tool with its note open; answers its bus name.
    QString AwaitNoteTool() {
        QString name;
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return !(name = NoteToolOnBus()).isEmpty(); }, kProgramWaitMs));
        if (!name.isEmpty())
            m_noteToolPid = QDBusConnection::sessionBus().interface()->servicePid(name).value();
        return name;
    }

    // Saves the note under a new title and waits until the catalog holds it: the window report
    // the note tool sent before it has been taken too.
    void SaveTitled(const QString& noteTool, const QString& title) {
        CallNoteTool(noteTool, u"SetTitle"_s, {title});
        const QDBusReply<bool> saved = CallNoteTool(noteTool, u"Save"_s);
        ASSERT_TRUE(saved.isValid() && saved.value());
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return CatalogFileText().contains(u"<title>"_s + title + u"</title>"_s); },
            kProgramWaitMs));
    }

    uint m_noteToolPid = 0;
};

// What the running navigator's Search answers: (itemid, title) pairs.
QList<QPair<QString, QString>> Search(const QString& query) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        u"com.brindle.QuillmarkAmbrel.AmbrelService"_s, u"/AmbrelService"_s,
        u"com.brindle.QuillmarkAmbrel.Navigator"_s, u"Search"_s);
    call << query;
    // An error's one argument, its text, casts to no pairs.
    return qdbus_cast<QList<QPair<QString, QString>>>(
        QDBusConnection::sessionBus().call(call).arguments().value(0));
}

// The navigator opens a new note in the note tool and hears of its saves, its close and its
// death; when the navigator ends, it closes the note tool.
TEST_F(NoteToolTest, TheNavigatorFollowsTheNoteToolFromItsFirstSaveToItsEnd) {
    NavigatorProcess navigator(Home());
    navigator.Start();
    ASSERT_TRUE(navigator.WaitUntilRunning());
    const QDBusMessage newNote = QDBusMessage::createMethodCall(
        u"com.brindle.QuillmarkAmbrel.AmbrelService"_s, u"/AmbrelService"_s,
        u"com.brindle.QuillmarkAmbrel.Navigator"_s, u"NewNote"_s);
    // The navigator may hold its lock before it owns its bus name.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return QDBusConnection::sessionBus().call(newNote).type() == QDBusMessage::ReplyMessage;
        },
        kProgramWaitMs));
    QString noteTool = AwaitNoteTool();
    ASSERT_FALSE(noteTool.isEmpty());
    SaveTitled(noteTool, u"Quince marmalade"_s);
    QList<QPair<QString, QString>> hits;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (hits = Search(u"quince marm"_s)).size() == 1; },
                                kProgramWaitMs));
    const QString itemId = hits[0].first;

    // A note tool that dies has closed its note: the note is marked closed and opens again.
    ::kill(static_cast<pid_t>(m_noteToolPid), SIGKILL);
    ASSERT_TRUE(QTest::qWaitFor([] { return NoteToolOnBus().isEmpty(); }, kProgramWaitMs));
    EXPECT_TRUE(QTest::qWaitFor([&] { return CatalogFileText().contains(u"<open>false</open>"_s); },
                                kProgramWaitMs))
        << CatalogFileText().toStdString();
    ASSERT_TRUE(PostToNavigator(u"OpenItemByItemID"_s, {{u"itemid"_s, itemId}}));
    noteTool = AwaitNoteTool();
    ASSERT_FALSE(noteTool.isEmpty());

    // Closing saves a title not saved yet, and the navigator marks the note closed.
    SaveTitled(noteTool, u"Quince"_s);
    CallNoteTool(noteTool, u"SetTitle"_s, {u"Quince jam"_s});
    EXPECT_EQ(CallNoteTool(noteTool, u"Close"_s).type(), QDBusMessage::ReplyMessage);
    EXPECT_TRUE(QTest::qWaitFor([] { return NoteToolOnBus().isEmpty(); }, kProgramWaitMs));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            const QString catalog = CatalogFileText();
            return catalog.contains(u"<title>Quince jam</title>"_s) &&
                   catalog.contains(u"<open>false</open>"_s);
        },
        kProgramWaitMs))
        << CatalogFileText().toStdString();

    ASSERT_TRUE(PostToNavigator(u"OpenItemByItemID"_s, {{u"itemid"_s, itemId}}));
    noteTool = AwaitNoteTool();
    ASSERT_FALSE(noteTool.isEmpty());
    SaveTitled(noteTool, u"Draft"_s);
    ASSERT_TRUE(navigator.Terminate());
    EXPECT_TRUE(QTest::qWaitFor([] { return NoteToolOnBus().isEmpty(); }, kProgramWaitMs));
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
    noteTool.start(Reliability::NoteToolProgram(),
                   {note, u"/PROPERTY"_s, u"itemid|N1|title|Untitled|"_s});
    ASSERT_TRUE(noteTool.waitForStarted());
    m_noteToolPid = static_cast<uint>(noteTool.processId());
    {
        QDBusConnection own = QDBusConnection::connectToBus(bus.Address(), u"own bus"_s);
        QString name;
        ASSERT_TRUE(QTest::qWaitFor([&] { return !(name = NoteToolOnBus(own)).isEmpty(); },
                                    kProgramWaitMs));
        // A change the user has not saved.
        ASSERT_EQ(own.call(Reliability::NoteToolMessage(name, u"SetTitle"_s, {u"Kept"_s})).type(),
                  QDBusMessage::ReplyMessage);
    }
    QDBusConnection::disconnectFromBus(u"own bus"_s);

    bus.Kill();
    EXPECT_TRUE(noteTool.waitForFinished(10000));
    EXPECT_TRUE(QString::fromUtf8(ReadFile(note)).contains(u"Kept"_s));
}

} // namespace
