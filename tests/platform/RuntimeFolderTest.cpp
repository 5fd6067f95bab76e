#include "support/AmbrelTest.h"

#include "platform/AppFolders.h"
#include "platform/SharedMemory.h"
#include "platform/StartupMutex.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <unistd.h>

namespace {

using namespace Qt::StringLiterals;

constexpr QFile::Permissions kPrivate = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
constexpr QFile::Permissions kOpen =
    kPrivate | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther; // 0755

// The runtime folder is where the lock and the socket live: only a private folder will do.
// Failing that, the program makes one of its own in the temporary folder, and failing that in
// the user's cache folder.
class RuntimeFolderTest : public AmbrelTest {
protected:
    void SetUp() override {
        AmbrelTest::SetUp();
        m_savedTmp = qgetenv("TMPDIR");
        ASSERT_TRUE(QDir().mkpath(Home() + u"/tmp"_s));
        qputenv("TMPDIR", QFile::encodeName(Home() + u"/tmp"_s));
    }
    void TearDown() override {
        qputenv("TMPDIR", m_savedTmp);
        AmbrelTest::TearDown();
    }
    QString Fallback() const {
        return Home() + u"/tmp/ambrel-runtime-"_s + QString::number(::geteuid());
    }
    QString CacheFallback() const {
        return Home() + u"/cache/ambrel-runtime-"_s + QSysInfo::machineHostName();
    }

    QByteArray m_savedTmp;
};

// Linked or open to others, the runtime folder gives way to a private one of the program's own;
// with no private folder anywhere, neither lock nor socket is made.
TEST_F(RuntimeFolderTest, PassesOverALinkedOrOpenFolderAndWithoutAPrivateOneMakesNothing) {
    const QString target = Home() + u"/elsewhere"_s;
    ASSERT_TRUE(QDir().mkpath(target));
    QFile::setPermissions(target, kPrivate);
    ASSERT_TRUE(QFile::link(target, Home() + u"/linked-runtime"_s));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(Home() + u"/linked-runtime"_s));
    EXPECT_EQ(Platform::RuntimeFolder(), Fallback());
    EXPECT_EQ(QFileInfo(Fallback()).permissions() & QFile::Permissions(0x7077), kPrivate);

    QFile::setPermissions(RuntimeHome(), kOpen);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(RuntimeHome()));
    EXPECT_EQ(Platform::RuntimeFolder(), Fallback());

    for (const QString& folder : {Fallback(), CacheFallback()}) {
        ASSERT_TRUE(QDir().mkpath(folder));
        QFile::setPermissions(folder, kOpen);
    }
    EXPECT_TRUE(Platform::RuntimeFolder().isEmpty());
    StartupMutex mutex;
    EXPECT_FALSE(mutex.Create(u"AmbrelNavigator-test"_s));
    EXPECT_FALSE(mutex.Wait(std::chrono::milliseconds(0)));
    SharedMemory channel;
    EXPECT_FALSE(channel.Listen(u"AmbrelNavigator-test"_s));
    for (const QString& folder : {RuntimeHome(), Fallback(), CacheFallback()})
        EXPECT_TRUE(QDir(folder).isEmpty()) << folder.toStdString();
}

// Another user can make the folder in the temporary folder first; the navigator must start all
// the same.
TEST_F(RuntimeFolderTest, AFolderTakenByAnotherUserGivesWayToOneInTheCacheFolder) {
    qunsetenv("XDG_RUNTIME_DIR");
    ASSERT_TRUE(QDir().mkpath(Fallback()));
    if (::geteuid() == 0) {
        // Closed to others, so that only its owner tells it apart.
        ASSERT_EQ(::chown(QFile::encodeName(Fallback()).constData(), 65534, 65534), 0);
        QFile::setPermissions(Fallback(), kPrivate);
    } else {
        QFile::setPermissions(Fallback(), kOpen | QFile::WriteGroup | QFile::WriteOther);
    }
    EXPECT_EQ(Platform::RuntimeFolder(), CacheFallback());
    EXPECT_EQ(QFileInfo(CacheFallback()).permissions() & QFile::Permissions(0x7077), kPrivate);
    SharedMemory channel;
    EXPECT_TRUE(channel.Listen(u"AmbrelNavigator-test"_s));
}

} // namespace
