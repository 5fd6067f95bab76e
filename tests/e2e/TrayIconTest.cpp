/*
 * Runs the navigator on a private X server beside a fake tray watcher and reads its tray icon over
 * the bus. The icon must register with the watcher, and its exported menu must hold the expected
 * labels in order. Activating the icon must hide the window and then show it again. CollectLabels
 * walks the menu layout that GetLayout returns, and Call sends each synchronous call on the
 * session bus.
 */
#include "support/AmbrelTest.h"
#include "support/FakeStatusNotifierWatcher.h"
#include "support/NavigatorProcess.h"
#include "support/PrivateXServer.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QTest>

namespace {

using namespace Qt::StringLiterals;

// The labels of a menu the way the tray host reads them, depth first.
void CollectLabels(const QDBusArgument& node, QStringList& labels) {
    // Each node is a structure of an id, a property map and an array of children. They are read in
    // that order, and each begin must be matched by its end.
    int id = 0;
    QVariantMap properties;
    node.beginStructure();
    node >> id >> properties;
    // Items with no label add nothing, but their children are still walked.
    if (const QString label = properties.value(u"label"_s).toString(); !label.isEmpty())
        labels.append(label);
    node.beginArray();
    while (!node.atEnd()) {
        QDBusVariant child;
        node >> child;
        // Each child comes wrapped in a variant that holds another node of the same shape, hence
        // the recursion.
        CollectLabels(child.variant().value<QDBusArgument>(), labels);
    }
    node.endArray();
    node.endStructure();
}

// An error comes back as an error message rather than a reply, so callers check its type.
QDBusMessage Call(const QString& service, const QString& path, const QString& interface,
                  const QString& method, const QVariantList& arguments) {
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, method);
    call.setArguments(arguments);
    return QDBusConnection::sessionBus().call(call);
}

class TrayIconTest : public AmbrelTest {};

// Where a panel's tray host runs, the navigator's icon registers with it and exports its menu,
// and a click on it hides the window in front and shows it again.
TEST_F(TrayIconTest, TheIconRegistersWithTheTrayHostAndAClickShowsTheWindow) {
    const PrivateXServer server;
    // With no display the test is skipped rather than failed.
    if (server.Display().isEmpty())
        GTEST_SKIP() << "a tray needs an X server, and Xvfb is not installed";
    // The watcher is registered before the navigator starts, so the icon has a host to register
    // with.
    FakeStatusNotifierWatcher watcher;
    ASSERT_TRUE(watcher.Register());

    NavigatorProcess navigator(Home());
    QProcessEnvironment environment = navigator.Environment();
    environment.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
    environment.insert(u"DISPLAY"_s, server.Display());
    navigator.Process().setProcessEnvironment(environment);
    navigator.Start();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !watcher.RegisteredStatusNotifierItems().isEmpty(); }, 20000));
    // The registered entry's part before the first slash is taken as the bus name the later calls
    // go to.
    const QString owner = watcher.RegisteredStatusNotifierItems().first().section(u'/', 0, 0);

    // The Menu property arrives as a variant wrapping an object path, which is unwrapped below.
    const QDBusMessage menuPath =
        Call(owner, u"/StatusNotifierItem"_s, u"org.freedesktop.DBus.Properties"_s, u"Get"_s,
             {u"org.kde.StatusNotifierItem"_s, u"Menu"_s});
    ASSERT_EQ(menuPath.type(), QDBusMessage::ReplyMessage) << menuPath.errorMessage().toStdString();
    const QString menu = menuPath.arguments()
                             .value(0)
                             .value<QDBusVariant>()
                             .variant()
                             .value<QDBusObjectPath>()
                             .path();
    // Parent 0 is the root, depth -1 asks for every level, and only the label property is
    // requested.
    const QDBusMessage layout = Call(owner, menu, u"com.canonical.dbusmenu"_s, u"GetLayout"_s,
                                     {0, -1, QStringList{u"label"_s}});
    // A reply carries the revision and the layout; an error carries just its text, so a size of 2
    // rules out an error.
    ASSERT_EQ(layout.arguments().size(), 2) << layout.errorMessage().toStdString();
    QStringList labels;
    CollectLabels(layout.arguments().at(1).value<QDBusArgument>(), labels);
    EXPECT_EQ(labels,
              (QStringList{u"New Note"_s, u"Take Snapshot to New Note"_s, u"Open Document"_s,
                           u"Start Panel"_s, u"Show Navigator"_s, u"Quit"_s}));

    const QString title = u"Quillmark Ambrel"_s;
    const auto shown = [&] { return server.IsWindowShown(title); };
    const auto hidden = [&] { return !server.IsWindowShown(title); };
    // Activate takes the click's x and y, which are given as 0 and 0.
    const auto click = [&] {
        Call(owner, u"/StatusNotifierItem"_s, u"org.kde.StatusNotifierItem"_s, u"Activate"_s,
             {0, 0});
    };
    ASSERT_TRUE(QTest::qWaitFor(shown, 10000));
    // Without a window manager the window may not be in front yet: the first click then
    // brings it there, and the next hides it.
    click();
    // If the first click only raised the window, a second click must hide it.
    if (!QTest::qWaitFor(hidden, 3000)) {
        click();
        ASSERT_TRUE(QTest::qWaitFor(hidden, 5000));
    }
    // Once hidden, a single click must show the window again.
    click();
    EXPECT_TRUE(QTest::qWaitFor(shown, 5000));
    EXPECT_TRUE(navigator.Terminate());
}

} // namespace
