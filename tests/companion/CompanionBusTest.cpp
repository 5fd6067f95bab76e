/*
 * Checks the companion's side of the bus against a fake navigator. Window commands reach the
 * WindowCommandReceived signal only when well formed, and the companion hears when the navigator
 * leaves. The fake navigator must be registered before the companion is built, since the companion
 * is expected to see it running at once.
 */
#include "companion/CompanionBus.h"
#include "support/AmbrelTest.h"
#include "support/FakeNavigatorBroker.h"

#include <QDBusConnection>

namespace {

using FakeNavigator = FakeNavigatorBroker;
using namespace Qt::StringLiterals;

class CompanionBusTest : public AmbrelTest {};

TEST_F(CompanionBusTest, OnlyWellFormedWindowCommandsArriveAndTheNavigatorsLeavingIsHeard) {
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus";
    FakeNavigator navigator;
    ASSERT_TRUE(navigator.registered);
    // The companion gets a connection of its own named "c1", so it has its own unique name for the
    // fake navigator to address.
    CompanionBus companion(QDBusConnection::connectToBus(QDBusConnection::SessionBus, u"c1"_s));
    ASSERT_TRUE(companion.IsNavigatorRunning());

    QList<std::tuple<qint64, QString, int>> commands;
    QObject::connect(&companion, &CompanionBus::WindowCommandReceived,
                     [&](qint64 handle, const QString& command, int show) {
                         commands.append({handle, command, show});
                     });

    // A handle of "x" is not a number, so this command must never reach the signal.
    navigator.Notify(companion.UniqueName(), u"WindowCommand"_s,
                     {{u"handle"_s, u"x"_s}, {u"command"_s, u"close"_s}});
    navigator.Notify(
        companion.UniqueName(), u"WindowCommand"_s,
        {{u"handle"_s, u"1"_s}, {u"command"_s, u"show"_s}, {u"showcommand"_s, u"6"_s}});
    navigator.Notify(companion.UniqueName(), u"WindowCommand"_s,
                     {{u"handle"_s, u"1"_s}, {u"command"_s, u"close"_s}});
    // Both valid commands are sent after the bad one. Seeing exactly two means the bad one was
    // dropped, not merely late.
    ASSERT_TRUE(WaitForEvents([&] { return commands.size() == 2; }));
    EXPECT_EQ(commands[0], std::make_tuple(qint64{1}, u"show"_s, 6));
    // With no showcommand given, the show value comes out as -1.
    EXPECT_EQ(commands[1], std::make_tuple(qint64{1}, u"close"_s, -1));

    bool gone = false;
    QObject::connect(&companion, &CompanionBus::NavigatorGone, [&] { gone = true; });
    // Leaving the bus must both raise NavigatorGone and turn IsNavigatorRunning false.
    navigator.Leave();
    EXPECT_TRUE(WaitForEvents([&] { return gone; }));
    EXPECT_FALSE(companion.IsNavigatorRunning());
}

} // namespace
