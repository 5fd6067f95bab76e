/*
 * Tests two system-integration helpers against a temporary home. AddToRun writes an autostart
 * entry under the config home, and its Exec line must quote this test binary's own path.
 * desktop-file-validate must also accept the entry. LaunchActivityCenter reads the program's path
 * from the machine registry file and starts it through a recording launcher only when that file
 * exists. Its flag picks the "/p" argument.
 */
#include "app/SystemIntegration.h"
#include "messaging/ActivityCenter.h"
#include "platform/Registry.h"
#include "support/AmbrelTest.h"
#include "support/RecordingProcessLauncher.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSettings>

namespace {

using namespace Qt::StringLiterals;

class SystemIntegrationTest : public AmbrelTest {};

TEST_F(SystemIntegrationTest, TheAutostartEntryIsAValidDesktopEntryOfThisProgram) {
    ASSERT_TRUE(AddToRun());
    EXPECT_EQ(AutostartFile(), ConfigHome() + u"/autostart/quillmark-ambrel.desktop"_s);
    EXPECT_TRUE(
        ReadFile(AutostartFile())
            .contains("\nExec=\"" + QCoreApplication::applicationFilePath().toUtf8() + "\"\n"));
    QProcess validate;
    validate.start(u"desktop-file-validate"_s, {AutostartFile()});
    ASSERT_TRUE(validate.waitForFinished());
    EXPECT_EQ(validate.exitCode(), 0) << validate.readAllStandardOutput().toStdString();
}

TEST_F(SystemIntegrationTest, TheActivityCentreStartsOnlyWhenItsFileExists) {
    RecordingProcessLauncher launcher;
    Platform::SetProcessLauncher(&launcher);
    // No registry value is set yet, so this call and the one naming a missing file must record no
    // start.
    LaunchActivityCenter(true);
    const QString program = WriteFile(u"opt/activity"_s, "");
    QSettings machine(Platform::Registry::MachineFile(), QSettings::IniFormat);
    machine.setValue(u"SOFTWARE/Brindle/AppLauncher/Activity Center"_s, Home() + u"/opt/gone"_s);
    machine.sync();
    LaunchActivityCenter(true);
    EXPECT_TRUE(launcher.starts.isEmpty());
    machine.setValue(u"SOFTWARE/Brindle/AppLauncher/Activity Center"_s, program);
    machine.sync();
    LaunchActivityCenter(true);
    // The true start got "/p"; the false start gets no argument at all.
    LaunchActivityCenter(false);
    ASSERT_EQ(launcher.starts.size(), 2);
    EXPECT_EQ(launcher.starts[0].program, program);
    EXPECT_EQ(launcher.starts[0].arguments, QStringList{u"/p"_s});
    EXPECT_TRUE(launcher.starts[1].arguments.isEmpty());
}

} // namespace
