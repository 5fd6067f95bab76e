#include "support/AmbrelTest.h"
#include "support/NavigatorProcess.h"

#include <QDir>
#include <QThread>

#include <csignal>

namespace {

class InstanceTest : public AmbrelTest {
protected:
    // The item folders on disk (a note's folder is made with its catalog item).
    int ItemFolderCount() const {
        return static_cast<int>(QDir(AppDataFolder() + QStringLiteral("/Catalog"))
                                    .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
                                    .size());
    }
};

// A start is answered once its command line is queued: an earlier start's action that waits for
// the user does not make it fail.
TEST_F(InstanceTest, StartsAreAnsweredWhileAnEarlierStartsActionWaitsForTheUser) {
    NavigatorProcess navigator(Home());
    navigator.Start();
    ASSERT_TRUE(navigator.WaitUntilRunning());
    // No note can be made from a text file that is not there: a message says so and waits.
    const QStringList startsInARow[] = {
        {QStringLiteral("/NewNoteFromFile"), Home() + QStringLiteral("/missing.txt")},
        {QStringLiteral("/NewNote")},
        {QStringLiteral("/NewNote")},
    };
    for (const QStringList& arguments : startsInARow)
        EXPECT_EQ(navigator.RunToEnd(arguments, 8000), 0) << arguments.join(u' ').toStdString();
    // Only the item of the note that waits for the message is there: the later notes wait
    // their turn behind it.
    QThread::msleep(500);
    EXPECT_EQ(ItemFolderCount(), 1);
    EXPECT_EQ(navigator.Process().state(), QProcess::Running);
}

TEST_F(InstanceTest, ANavigatorThatDoesNotAnswerIsReportedNotReplaced) {
    NavigatorProcess navigator(Home());
    navigator.Start();
    ASSERT_TRUE(navigator.WaitUntilRunning());
    const auto pid = static_cast<pid_t>(navigator.Process().processId());
    ::kill(pid, SIGSTOP);
    const int code = navigator.RunToEnd({QStringLiteral("/NewNote")}, 30000);
    ::kill(pid, SIGCONT);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(ItemFolderCount(), 0) << "the refused start's note was made after all";
    ASSERT_TRUE(navigator.Terminate());
}

} // namespace
