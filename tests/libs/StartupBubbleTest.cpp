/*
 * Checks that the startup bubble's delay is read from the machine settings file and falls back to
 * 120000, two minutes in milliseconds, when no usable number is stored.
 */
#include "libs/toolwell/StartupBubble.h"
#include "platform/Registry.h"
#include "support/AmbrelTest.h"

#include <QSettings>

namespace {

using StartupBubbleTest = AmbrelTest;

TEST_F(StartupBubbleTest, DelayComesFromTheMachineSettingsOrIsTwoMinutes) {
    EXPECT_EQ(StartupBubble::Delay(), 120000);
    QSettings machine(Platform::Registry::MachineFile(), QSettings::IniFormat);
    const QList<QPair<const char*, int>> cases{{"5000", 5000},         {"0", 0},
                                               {"soon", 120000},       {"-1", 120000},
                                               {"4294967295", 120000}, {"", 120000}};
    // Each value is synced to disk before Delay reads it again; zero is kept, while text, -1,
    // 4294967295 and an empty value all give the default.
    for (const auto& [stored, delay] : cases) {
        machine.setValue(QStringLiteral("Software/Brindle/Quillmark Ambrel/BubbleStartupDelay"),
                         QString::fromUtf8(stored));
        machine.sync();
        EXPECT_EQ(StartupBubble::Delay(), delay) << stored;
    }
}

} // namespace
