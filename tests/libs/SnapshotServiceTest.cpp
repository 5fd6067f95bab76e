#include "ServicesTestSupport.h"

#include "libs/toolwell/CSnapshotService.h"
#include "support/FakeScreenshotPortal.h"
#include "support/RecordingMessageBox.h"

#include <QFileInfo>
#include <QImage>
#include <QTest>

#include <optional>

namespace {

// Takes a snapshot and waits for it to end; nothing when it never does.
std::optional<HRESULT> Take(void (ISnapshotService::*take)(ISnapshotService::Done)) {
    std::optional<HRESULT> result;
    (GetSnapshotService()->*take)([&](HRESULT answer) { result = answer; });
    return QTest::qWaitFor([&] { return result.has_value(); }, 5000) ? result : std::nullopt;
}

using SnapshotServiceTest = ServicesTest;

TEST_F(SnapshotServiceTest, NewNoteIsMadeFromAPngThatIsGoneAfterwards) {
    QString handed;
    QSize size;
    SetSnapshotNoteHandler([&](const QString& path) {
        handed = path;
        size = QImage(path, "PNG").size();
        return S_OK;
    });
    ASSERT_EQ(Take(&ISnapshotService::SnapshotToNewNote), S_OK);
    EXPECT_FALSE(size.isEmpty());
    EXPECT_TRUE(handed.startsWith(TempFolder() + u'/')) << handed.toStdString();

    // A failing handler or none: the answer is passed on. Nothing is ever left behind.
    SetSnapshotNoteHandler([](const QString&) { return E_INVALIDARG; });
    EXPECT_EQ(Take(&ISnapshotService::SnapshotToNewNote), E_INVALIDARG);
    SetSnapshotNoteHandler({});
    EXPECT_EQ(Take(&ISnapshotService::SnapshotToNewNote), E_FAIL);
    EXPECT_TRUE(TempEntries().isEmpty());
}

TEST_F(SnapshotServiceTest, SnapshotOpensInTheWordProcessor) {
    InstallWriter();
    ASSERT_EQ(Take(&ISnapshotService::SnapshotToQm), S_OK);
    ASSERT_EQ(launcher.starts.size(), 1);
    const QFileInfo document(launcher.starts[0].arguments.value(0));
    EXPECT_EQ(document.suffix(), QStringLiteral("htm"));
    // Only the word processor's hand-over folder stays; the grab's own folder is gone.
    EXPECT_EQ(TempEntries(), QStringList{document.dir().dirName()});
}

// A Wayland session shows no program the screen: the desktop portal takes the picture, and
// when it gives none the user is told and no note is made.
TEST_F(SnapshotServiceTest, AWaylandSessionAsksTheDesktopPortal) {
    const QByteArray session = qgetenv("XDG_SESSION_TYPE");
    qputenv("XDG_SESSION_TYPE", "wayland");
    RecordingMessageBox boxes;
    Platform::SetMessageBox(&boxes);
    QSize noted;
    SetSnapshotNoteHandler([&](const QString& path) {
        noted = QImage(path).size();
        return S_OK;
    });
    using Answer = FakeScreenshotPortal::Answer;
    const struct {
        std::optional<Answer> answer;
        HRESULT result;
        QSize noted;
    } cases[] = {
        {Answer::Picture, S_OK, QSize(40, 30)},
        {Answer::Refusal, E_FAIL, {}},
        {std::nullopt, E_FAIL, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        noted = {};
        boxes.shown.clear();
        std::optional<FakeScreenshotPortal> portal;
        if (c.answer) {
            portal.emplace(*c.answer, Home());
            ASSERT_TRUE(portal->Register());
        }
        EXPECT_EQ(Take(&ISnapshotService::SnapshotToNewNote), c.result);
        EXPECT_EQ(noted, c.noted);
        if (c.result == S_OK)
            EXPECT_FALSE(portal->options.value(QStringLiteral("interactive")).toBool());
        else
            EXPECT_TRUE(QTest::qWaitFor([&] { return !boxes.shown.isEmpty(); }, 5000));
    }

    // A portal that never answers is given up after the time-out.
    FakeScreenshotPortal silent(Answer::Silence, Home());
    ASSERT_TRUE(silent.Register());
    CScreenshotPortal portal(200);
    std::optional<QString> reason;
    portal.Take([&](const QImage& picture, const QString& why) {
        EXPECT_TRUE(picture.isNull());
        reason = why;
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return reason.has_value(); }, 5000));
    EXPECT_EQ(silent.requests, 1);
    EXPECT_TRUE(reason->startsWith(QStringLiteral("the desktop portal did not answer")));
    session.isNull() ? qunsetenv("XDG_SESSION_TYPE") : qputenv("XDG_SESSION_TYPE", session);
}

} // namespace
