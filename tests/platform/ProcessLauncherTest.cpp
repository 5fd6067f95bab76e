#include "InstanceTestSupport.h"
#include "platform/IProcessLauncher.h"
#include "support/AmbrelTest.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

using namespace Qt::StringLiterals;

// The real launcher: a program starts with its arguments as given, a missing one is a failed
// start, and a program that ended leaves no zombie behind in the navigator.
TEST(ProcessLauncherTest, StartsProgramsWithTheirArgumentsAndCollectsThemWhenTheyEnd) {
    Platform::IProcessLauncher& launcher = Platform::ProcessLauncher();
    for (const QString& missing : {u"/nonexistent/ambrel-viewer"_s, u"ambrel-no-such-program"_s})
        EXPECT_FALSE(launcher.StartDetached(missing, {})) << missing.toStdString();

    const QString out =
        QDir::tempPath() + u"/process-launcher-%1"_s.arg(QCoreApplication::applicationPid());
    QFile::remove(out);
    ASSERT_TRUE(launcher.StartDetached(
        u"sh"_s, {u"-c"_s, u"printf '%s|%s' \"$$\" \"$1\" > \"$0.part\" && mv \"$0.part\" \"$0\""_s,
                  out, u"two words & \"quotes\""_s}));
    ASSERT_TRUE(WaitForEvents([&] { return QFileInfo::exists(out); }, 20000));
    QFile file(out);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> fields = file.readAll().split('|');
    file.remove();
    ASSERT_EQ(fields.size(), 2);
    EXPECT_EQ(fields[1], "two words & \"quotes\"");
    const QString process = u"/proc/"_s + QString::fromLatin1(fields[0]);
    EXPECT_TRUE(WaitForEvents([&] { return !QFileInfo::exists(process); }, 20000))
        << "the ended program was not collected";
}

} // namespace
