#include "support/AmbrelTest.h"
#include "support/FakeNavigatorBroker.h"
#include "support/NavigatorProcess.h"
#include "support/PrivateBus.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

#include <csignal>

namespace {

class StartupTest : public AmbrelTest {};

// The help answers before anything starts: without a display, a start that got as far as the
// window would fail.
TEST_F(StartupTest, HelpAnswersWithoutADisplayOrANavigator) {
    QProcessEnvironment environment = NavigatorProcess(Home()).Environment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    QProcess start;
    start.setProcessEnvironment(environment);
    start.start(QStringLiteral(AMBREL_NAVIGATOR_PATH),
                {QStringLiteral("/NewNote"), QStringLiteral("--help")});
    ASSERT_TRUE(start.waitForFinished(10000));
    EXPECT_EQ(start.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(start.exitCode(), 0);
    EXPECT_TRUE(start.readAllStandardOutput().contains("  /NewNoteFromFile FILE   a note made"));
    // Neither the start-up lock nor a catalog was made: nothing started.
    EXPECT_TRUE(QDir(RuntimeHome()).isEmpty());
    EXPECT_FALSE(QFile::exists(AppDataFolder()));
}

// A start that a stopped navigator does not answer fails, and its action is not done later.
TEST_F(StartupTest, ANavigatorThatDoesNotAnswerIsReportedNotReplaced) {
    NavigatorProcess navigator(Home());
    navigator.Start();
    ASSERT_TRUE(navigator.WaitUntilRunning());
    const auto pid = static_cast<pid_t>(navigator.Process().processId());
    ::kill(pid, SIGSTOP);
    const int code = navigator.RunToEnd({QStringLiteral("/NewNote")}, 30000);
    ::kill(pid, SIGCONT);
    EXPECT_EQ(code, 1);
    EXPECT_TRUE(QDir(AppDataFolder() + QStringLiteral("/Catalog"))
                    .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
                    .isEmpty())
        << "the refused start's note was made after all";
    ASSERT_TRUE(navigator.Terminate());
}

} // namespace

// The start panel ends with its bus: nothing could steer or close it any more.
TEST_F(StartupTest, AStartPanelEndsWhenItsBusEnds) {
    PrivateBus bus;
    if (bus.Address().isEmpty())
        GTEST_SKIP() << "no dbus-daemon to start a bus of its own";
    FakeNavigatorBroker navigator(bus.Address());
    ASSERT_TRUE(navigator.registered);
    QProcess panel;
    panel.setProcessEnvironment(bus.Environment(Home()));
    panel.start(QStringLiteral(AMBREL_BUILD_DIR) + QStringLiteral("/src/AmbrelStartPanel"), {});
    ASSERT_TRUE(panel.waitForStarted());
    {
        // The panel answers an activation from its event loop, past its start's blocking
        // calls, which a bus ending under them would leave waiting for good.
        const QDBusConnection probe =
            QDBusConnection::connectToBus(bus.Address(), QStringLiteral("probe"));
        const QString panelName = QStringLiteral("com.brindle.QuillmarkAmbrel.StartPanel");
        const QDBusMessage activate = QDBusMessage::createMethodCall(
            panelName, QStringLiteral("/StartPanel"), panelName, QStringLiteral("Activate"));
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                return probe.call(activate, QDBus::Block, 1000).type() ==
                       QDBusMessage::ReplyMessage;
            },
            15000));
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("probe"));
    bus.Kill();
    EXPECT_TRUE(panel.waitForFinished(10000));
    if (panel.state() != QProcess::NotRunning)
        panel.kill();
}
