/*
 * Starts the note tool on one long note again and again, times a full save, then starts a second
 * save and stops and kills the tool at a random moment up to one and a half times that save's
 * length. After each kill the note file must be byte for byte the old one or a whole new one. The
 * next start checks that the folder holds nothing but the note. The final round only starts the
 * tool, makes that check and closes it, so there is one more start than there are kills.
 */
#include "Reliability.h"
#include "support/AmbrelTest.h"
#include "support/NavigatorProcess.h"

#include <QDBusConnection>
#include <QDBusPendingCall>
#include <QDBusReply>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>

#include <csignal>
#include <random>

#include <unistd.h>

namespace {

using namespace Qt::StringLiterals;

constexpr int kWaitMs = 30000;

using Reliability::CallNoteTool;
using Reliability::NoteToolMessage;

class NoteToolCrashTest : public AmbrelTest {};

// The note tool is killed while it saves a long note: the note file is the old one or the new
// one, whole, and the next start opens it and leaves nothing else in its folder.
TEST_F(NoteToolCrashTest, AKillWhileSavingLeavesTheOldNoteOrTheNewOne) {
    // The seed is printed so that a failing round can be run again with the same kill delays.
    const unsigned seed = Reliability::Seed("NoteToolCrashTest");
    std::mt19937 random(seed);
    QByteArray body;
    // Three thousand lines make the save last long enough for a kill to land inside the write; the
    // final literal's 21 bytes keep its closing zero, which the end check after a kill looks for.
    for (int line = 0; line < 3000; ++line)
        body +=
            "<P>Line " + QByteArray::number(line) + " of a long note, with <B>bold</B> words.</P>";
    const QString note =
        WriteFile(u"notebook/item/note.htm"_s,
                  "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\"><HTML><HEAD>"
                  "<TITLE>Long</TITLE></HEAD><BODY><DIV>" +
                      body + QByteArray("</DIV></BODY></HTML>\0", 21));
    const QString folder = QFileInfo(note).absolutePath();

    const int kills = Reliability::Rounds(6, 50);
    int insideSave = 0;
    int oldNotes = 0;
    int newNotes = 0;
    // The comparison is less-than-or-equal so that one more round runs after the last kill, to
    // open what that kill left and check it.
    for (int round = 0; round <= kills; ++round) {
        SCOPED_TRACE(u"round %1, seed %2"_s.arg(round).arg(seed).toStdString());
        NavigatorProcess noteTool(Home(), Reliability::NoteToolProgram());
        noteTool.Start({note});
        QString name;
        // The name is assigned inside the predicate, so once the wait succeeds it holds the bus
        // name found.
        ASSERT_TRUE(WaitForEvents([&] { return !(name = Reliability::NoteToolOnBus()).isEmpty(); },
                                  kWaitMs))
            << "the note tool did not open the note";

        // A save seen to its end shows the note opened whole and writable, and how long one
        // takes.
        CallNoteTool(name, u"SetTitle"_s, {u"Saved %1"_s.arg(round)});
        QElapsedTimer took;
        took.start();
        // A blocking call, timed, so that the later kill delay is scaled to how long this note
        // really takes to save.
        const QDBusReply<bool> saved = QDBusConnection::sessionBus().call(
            NoteToolMessage(name, u"Save"_s), QDBus::Block, kWaitMs);
        const qint64 saveMs = took.elapsed();
        ASSERT_TRUE(saved.isValid() && saved.value()) << "the note could not be saved";
        // A kill inside the last round's write left its new note under a temporary name until
        // this start opened the note.
        EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                         QDir::NoDotAndDotDot),
                  QStringList{u"note.htm"_s});
        // The last round ends after the folder check with a normal close instead of a kill.
        if (round == kills) {
            CallNoteTool(name, u"Close"_s);
            EXPECT_TRUE(noteTool.Process().waitForFinished(kWaitMs));
            break;
        }

        const QByteArray before = ReadFile(note);
        const QString title = u"Killed %1"_s.arg(round);
        CallNoteTool(name, u"SetTitle"_s, {title});
        // Asynchronous, so that the test goes on to the delay and the kill while the save runs.
        QDBusConnection::sessionBus().asyncCall(NoteToolMessage(name, u"Save"_s));
        // For example, a save of 40 ms gives a delay from 0 to 60 ms, so kills fall before, during
        // and after the write.
        const int delayMs =
            std::uniform_int_distribution<int>(0, static_cast<int>(saveMs * 3 / 2))(random);
        QThread::msleep(static_cast<unsigned long>(delayMs));
        // The tool is stopped before its open files are read, so that they cannot change between
        // that look and the kill.
        const qint64 pid = noteTool.Process().processId();
        ::kill(static_cast<pid_t>(pid), SIGSTOP);
        insideSave += Reliability::HoldsOpenFileIn(pid, folder, note);
        ::kill(static_cast<pid_t>(pid), SIGKILL);
        ASSERT_TRUE(noteTool.Process().waitForFinished(kWaitMs));

        const QByteArray after = ReadFile(note);
        // Identical bytes mean the kill came before the new note replaced the old; anything else
        // must be complete: the zero-ended close, the new title with its space as %20, and the
        // last line.
        if (after == before) {
            ++oldNotes;
        } else {
            ++newNotes;
            EXPECT_TRUE(after.endsWith(QByteArray("</HTML>\0", 8)))
                << "the note is cut off after a kill " << delayMs << " ms into its save";
            EXPECT_TRUE(
                after.contains("<TITLE>Killed%20" + QByteArray::number(round) + "</TITLE>"));
            EXPECT_TRUE(after.contains("Line 2999 of a long note"));
        }
    }

    Reliability::Report(u"note tool crash: %1 kills while saving survived (note of %2 KB; %3 "
                        "kills inside the write; old note %4, new note %5)"_s.arg(kills)
                            .arg(ReadFile(note).size() / 1024)
                            .arg(insideSave)
                            .arg(oldNotes)
                            .arg(newNotes));
}

} // namespace
