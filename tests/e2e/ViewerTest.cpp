#include "support/AmbrelTest.h"
#include "support/FakeNavigatorBroker.h"
#include "support/NavigatorProcess.h"
#include "support/PrivateBus.h"
#include "viewer/SamplePdf.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMetaType>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <csignal>

namespace {

using namespace Qt::StringLiterals;

// The process id of a viewer on the bus, 0 when none is there.
uint ViewerOnTheBus() {
    QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
    for (const QString& name : bus->registeredServiceNames().value()) {
        const uint pid = name.startsWith(u':') ? bus->servicePid(name).value() : 0;
        if (QFileInfo(u"/proc/%1/exe"_s.arg(pid)).symLinkTarget().endsWith(u"/AmbrelViewer"_s))
            return pid;
    }
    return 0;
}

// Gone, or a zombie that nobody has reaped yet: either way it has ended.
bool HasEnded(uint pid) {
    QFile status(u"/proc/%1/stat"_s.arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return true;
    const QByteArray text = status.readAll();
    return text.mid(text.lastIndexOf(')') + 2, 1) == "Z";
}

// The navigator's notifications to its companions, as a companion hears them.
class HubListener final : public QObject {
    Q_OBJECT
public:
    HubListener() {
        qDBusRegisterMetaType<QMap<QString, QString>>();
        QDBusConnection::sessionBus().connect(
            u"com.brindle.QuillmarkAmbrel.AmbrelService"_s, u"/AmbrelService"_s,
            u"com.brindle.QuillmarkAmbrel.Broker"_s, u"Notify"_s, this,
            SLOT(OnNotify(QString, QMap<QString, QString>)));
    }
    QStringList heard;

public Q_SLOTS:
    void OnNotify(const QString& name, const QMap<QString, QString>&) { heard.append(name); }
};

// The identifier of the catalog's first document.
QString FirstDocument(const QString& catalog) {
    static const QRegularExpression document(u"<document uuid=\"([0-9A-F-]{36})\""_s);
    return document.match(catalog).captured(1);
}

class ViewerTest : public AmbrelTest {};

// A document viewed from the command line opens in the viewer, which reports its window. A
// viewer that dies has closed its document: it is marked closed and opens again; the navigator
// closing down closes the new viewer's window and that viewer ends.
TEST_F(ViewerTest, AViewedPdfOpensInTheViewerAgainAfterAKillAndEndsWithTheNavigator) {
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus";
    const QString pdf = Home() + u"/my papers/three pages.pdf"_s;
    ASSERT_TRUE(QDir().mkpath(Home() + u"/my papers"_s));
    ASSERT_TRUE(WriteSamplePdf(pdf, 3));
    HubListener hub;
    NavigatorProcess navigator(Home());
    navigator.Start({u"/ViewDocument"_s, pdf});
    ASSERT_TRUE(navigator.WaitUntilRunning());
    // The file is handed over once the navigator has taken the viewer's window report.
    ASSERT_TRUE(QTest::qWaitFor([&] { return hub.heard.contains(u"OpenDocumentInViewer"_s); },
                                kProgramWaitMs));
    const uint viewer = ViewerOnTheBus();
    ASSERT_NE(viewer, 0u);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            const QString text = CatalogFileText();
            return text.contains(u"<path>"_s + pdf + u"</path>"_s) &&
                   text.contains(u"<open>true</open>"_s);
        },
        kProgramWaitMs))
        << CatalogFileText().toStdString();
    const QString itemId = FirstDocument(CatalogFileText());

    ::kill(static_cast<pid_t>(viewer), SIGKILL);
    ASSERT_TRUE(QTest::qWaitFor([&] { return HasEnded(viewer); }, kProgramWaitMs));
    EXPECT_TRUE(QTest::qWaitFor([&] { return CatalogFileText().contains(u"<open>false</open>"_s); },
                                kProgramWaitMs))
        << CatalogFileText().toStdString();

    ASSERT_TRUE(PostToNavigator(u"OpenItemByItemID"_s, {{u"itemid"_s, itemId}}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return hub.heard.count(u"OpenDocumentInViewer"_s) == 2; },
                                kProgramWaitMs));
    const uint again = ViewerOnTheBus();
    EXPECT_NE(again, 0u);
    ASSERT_TRUE(navigator.Terminate());
    EXPECT_TRUE(QTest::qWaitFor([&] { return HasEnded(again); }, 5000));
    if (again != 0 && !HasEnded(again))
        ::kill(static_cast<pid_t>(again), SIGKILL);
}

// A viewer whose bus ends can never be reached again, and ends too.
TEST_F(ViewerTest, AViewerEndsWhenItsBusEnds) {
    PrivateBus bus;
    if (bus.Address().isEmpty())
        GTEST_SKIP() << "no dbus-daemon to start a bus of its own";
    const QString pdf = Home() + u"/alone.pdf"_s;
    ASSERT_TRUE(WriteSamplePdf(pdf, 1));

    QProcess viewer;
    viewer.setProcessEnvironment(bus.Environment(Home()));
    viewer.start(QStringLiteral(AMBREL_BUILD_DIR) + u"/src/AmbrelViewer"_s,
                 {u"/o"_s, pdf, u"/id:11111111-2222-3333-4444-555555555555"_s});
    ASSERT_TRUE(viewer.waitForStarted());
    {
        // The viewer's open report says that it is past its start, in its event loop: a bus
        // that ends during the start's one blocking call leaves that call waiting inside the
        // bus library for good.
        FakeNavigatorBroker navigator(bus.Address());
        ASSERT_TRUE(navigator.registered);
        EXPECT_EQ(navigator.Posted(1).first, u"DocumentOpenNotification"_s);
    }
    bus.Kill();
    EXPECT_TRUE(viewer.waitForFinished(10000));
    if (viewer.state() != QProcess::NotRunning)
        viewer.kill();
}

} // namespace

#include "ViewerTest.moc"
