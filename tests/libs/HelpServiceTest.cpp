/*
 * Checks that the help service offers a website only when the machine-wide settings hold a
 * complete https address. It also checks that opening the site goes through the recording URL
 * handler, which opens nothing for any refused value.
 */
#include "RecordingUrlHandler.h"
#include "ServicesTestSupport.h"

#include "libs/toolwell/CHelpService.h"
#include "platform/Registry.h"

#include <QSettings>

namespace {

using HelpServiceTest = ServicesTest;

TEST_F(HelpServiceTest, WebsiteIsOnlyAWebAddressFromTheMachineSettings) {
    RecordingUrlHandler browser;
    IHelpService* help = GetHelpService();
    EXPECT_FALSE(help->HasWebsite());
    EXPECT_EQ(help->OpenWebsite(), E_FAIL);

    QSettings machine(Platform::Registry::MachineFile(), QSettings::IniFormat);
    const QString key = QStringLiteral("SOFTWARE/Brindle/Quillmark Ambrel/Website");
    // Each value is written and synced before the service is asked. Refused values include an
    // address with no scheme, other schemes, an address with no host and a space inside the host.
    for (const char* refused : {"", "www.example.com", "file:///etc/passwd", "ftp://example.com/",
                                "https://", "https://exa mple.com/"}) {
        machine.setValue(key, QString::fromUtf8(refused));
        machine.sync();
        EXPECT_FALSE(help->HasWebsite()) << refused;
        EXPECT_EQ(help->OpenWebsite(), E_FAIL) << refused;
    }
    EXPECT_TRUE(browser.opened.isEmpty());

    // Spaces around the address are trimmed before it is opened.
    machine.setValue(key, QStringLiteral(" https://www.example.com/ambrel?from=navigator "));
    machine.sync();
    EXPECT_TRUE(help->HasWebsite());
    ASSERT_EQ(help->OpenWebsite(), S_OK);
    EXPECT_EQ(browser.opened,
              QList<QUrl>{QUrl(QStringLiteral("https://www.example.com/ambrel?from=navigator"))});
}

} // namespace
