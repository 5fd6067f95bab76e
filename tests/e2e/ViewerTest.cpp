#include "companion/CompanionBus.h"
#include "support/AmbrelTest.h"
#include "support/NavigatorProcess.h"
#include "viewer/SamplePdf.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <csignal>

namespace {

using namespace Qt::StringLiterals;

// The process ids of the viewers on the bus.
QList<uint> ViewersOnTheBus() {
    QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
    QList<uint> viewers;
    for (const QString& name : bus->registeredServiceNames().value()) {
        const uint pid = name.startsWith(u':') ? bus->servicePid(name).value() : 0;
        if (QFileInfo(u"/proc/%1/exe"_s.arg(pid)).symLinkTarget().endsWith(u"/AmbrelViewer"_s))
            viewers.append(pid);
    }
    return viewers;
}

// Gone, or a zombie that nobody has reaped yet: either way it has ended.
bool HasEnded(uint pid) {
    QFile status(u"/proc/%1/stat"_s.arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return true;
    const QByteArray text = status.readAll();
    return text.mid(text.lastIndexOf(')') + 2, 1) == "Z";
}

// The navigator's hand-overs of a file to a viewer, as a companion hears them.
struct HubListener {
    HubListener() {
        QObject::connect(&bus, &CompanionBus::HubNotified,
                         [this](const QString& name, const CompanionBus::Properties& properties) {
                             if (name == u"OpenDocumentInViewer"_s)
                                 handedOver.append(properties);
                         });
    }
    CompanionBus bus;
    QList<CompanionBus::Properties> handedOver;
};

class ViewerTest : public AmbrelTest {};

// A document viewed from the command line opens in the viewer, which reports its window. A
// viewer that dies has closed its document: it is marked closed and opens again; the navigator
// closing down closes the new viewer's window and that viewer ends.
TEST_F(ViewerTest, AViewedPdfOpensInTheViewerAgainAfterAKillAndEndsWithTheNavigator) {
    const QString pdf = Home() + u"/my papers/three pages.pdf"_s;
    ASSERT_TRUE(QDir().mkpath(Home() + u"/my papers"_s));
    ASSERT_TRUE(WriteSamplePdf(pdf, 3));
    HubListener hub;
    NavigatorProcess navigator(Home());
    navigator.Start({u"/ViewDocument"_s, pdf});
    ASSERT_TRUE(navigator.WaitUntilRunning());
    // The file is handed over once the navigator has taken the viewer's window report.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !hub.handedOver.isEmpty(); }, kProgramWaitMs));
    const uint viewer = ViewersOnTheBus().value(0);
    ASSERT_NE(viewer, 0u);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            const QString text = CatalogFileText();
            return text.contains(u"<path>"_s + pdf + u"</path>"_s) &&
                   text.contains(u"<open>true</open>"_s);
        },
        kProgramWaitMs))
        << CatalogFileText().toStdString();
    const QString itemId = hub.handedOver[0].value(u"itemid"_s);

    ::kill(static_cast<pid_t>(viewer), SIGKILL);
    ASSERT_TRUE(QTest::qWaitFor([&] { return HasEnded(viewer); }, kProgramWaitMs));
    EXPECT_TRUE(QTest::qWaitFor([&] { return CatalogFileText().contains(u"<open>false</open>"_s); },
                                kProgramWaitMs))
        << CatalogFileText().toStdString();

    ASSERT_TRUE(PostToNavigator(u"OpenItemByItemID"_s, {{u"itemid"_s, itemId}}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return hub.handedOver.size() == 2; }, kProgramWaitMs));
    const uint again = ViewersOnTheBus().value(0);
    EXPECT_NE(again, 0u);
    ASSERT_TRUE(navigator.Terminate());
    EXPECT_TRUE(QTest::qWaitFor([&] { return HasEnded(again); }, 5000));
    if (again != 0 && !HasEnded(again))
        ::kill(static_cast<pid_t>(again), SIGKILL);
}

// A viewer's request that opens nothing, or one naming no viewer, leaves the next document its
// own viewer.
TEST_F(ViewerTest, ARequestThatOpensNothingLeavesTheNextDocumentItsOwnViewer) {
    QStringList pdfs;
    for (const QString& name : {u"shown"_s, u"second"_s, u"third"_s}) {
        pdfs.append(Home() + u'/' + name + u".pdf"_s);
        ASSERT_TRUE(WriteSamplePdf(pdfs.last(), 1));
    }
    HubListener hub;
    NavigatorProcess navigator(Home());
    navigator.Start({u"/ViewDocument"_s, pdfs[0]});
    ASSERT_TRUE(navigator.WaitUntilRunning());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !hub.handedOver.isEmpty(); }, kProgramWaitMs));
    // An empty viewer, handed no file: the user is to choose one.
    ASSERT_TRUE(PostToNavigator(u"RequestViewerFromFile"_s, {}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return hub.handedOver.size() == 2; }, kProgramWaitMs));
    const QString emptyViewer = hub.handedOver[1].value(u"viewerid"_s);
    ASSERT_TRUE(hub.handedOver[1].value(u"path"_s).isEmpty());

    ASSERT_TRUE(PostToNavigator(u"RequestViewerFromFile"_s,
                                {{u"filename"_s, pdfs[0]}, {u"itemid"_s, emptyViewer}}));
    ASSERT_TRUE(PostToNavigator(u"RequestViewerFromFile"_s, {{u"filename"_s, pdfs[1]}}));
    EXPECT_TRUE(QTest::qWaitFor([] { return ViewersOnTheBus().size() == 3; }, kProgramWaitMs));
    ASSERT_TRUE(PostToNavigator(
        u"RequestViewerFromFile"_s,
        {{u"filename"_s, pdfs[2]}, {u"itemid"_s, u"0A0A0A0A-BBBB-CCCC-DDDD-EEEEEEEEEEEE"_s}}));
    EXPECT_TRUE(QTest::qWaitFor([] { return ViewersOnTheBus().size() == 4; }, kProgramWaitMs));

    const QList<uint> viewers = ViewersOnTheBus();
    ASSERT_TRUE(navigator.Terminate());
    for (const uint viewer : viewers) {
        if (!QTest::qWaitFor([&] { return HasEnded(viewer); }, 5000))
            ::kill(static_cast<pid_t>(viewer), SIGKILL);
    }
}

} // namespace
