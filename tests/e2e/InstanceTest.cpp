#include "support/AmbrelTest.h"
#include "support/NavigatorProcess.h"

#include <QDir>
#include <QTest>

#include <csignal>
#include <memory>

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

TEST_F(InstanceTest, StartsAtTheSameMomentGiveOneNavigator) {
    constexpr int kStarts = 5;
    std::vector<std::unique_ptr<NavigatorProcess>> starts;
    for (int i = 0; i < kStarts; ++i) {
        starts.push_back(std::make_unique<NavigatorProcess>(Home()));
        starts.back()->Start({QStringLiteral("/NewNote")});
    }
    // Four hand over and end; one stays.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            int ended = 0;
            for (const auto& start : starts)
                ended += start->Process().state() == QProcess::NotRunning ? 1 : 0;
            return ended == kStarts - 1;
        },
        30000));
    NavigatorProcess* running = nullptr;
    for (const auto& start : starts) {
        if (start->Process().state() == QProcess::Running)
            running = start.get();
        else
            EXPECT_EQ(start->Process().exitCode(), 0);
    }
    ASSERT_NE(running, nullptr);
    // Every start's note was made, the navigator's own included.
    EXPECT_TRUE(QTest::qWaitFor([&] { return ItemFolderCount() == kStarts; }, 10000))
        << ItemFolderCount();
    ASSERT_TRUE(running->Terminate());
    EXPECT_EQ(running->Process().exitCode(), 0);
}

TEST_F(InstanceTest, TheNextStartAfterACrashBecomesTheNavigator) {
    {
        NavigatorProcess crashed(Home());
        crashed.Start();
        ASSERT_TRUE(crashed.WaitUntilRunning());
        crashed.Process().kill();
        ASSERT_TRUE(crashed.Process().waitForFinished(5000));
    }
    NavigatorProcess next(Home());
    next.Start();
    ASSERT_TRUE(next.WaitUntilRunning()) << "the crashed navigator's lock or socket stayed";
    EXPECT_EQ(next.RunToEnd({QStringLiteral("/NewNote")}), 0);
    ASSERT_TRUE(next.Terminate());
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
