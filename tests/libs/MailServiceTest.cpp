/*
 * Checks that mailing a file starts the xdg-email script found on PATH through the recording
 * launcher. The subject and the file path must each arrive as one argument, exactly as spelt. An
 * empty path, a missing file or a folder starts nothing, and neither does an empty PATH.
 */
#include "ServicesTestSupport.h"

#include "libs/toolwell/IMailService.h"

namespace {

using MailServiceTest = ServicesTest;

TEST_F(MailServiceTest, MailProgramGetsEachValueAsOneArgumentAndOnlyAFileIsSent) {
    // The script is placed where PATH finds it, and the launcher records each start so the
    // arguments can be checked exactly.
    const QString program = WriteScript(QStringLiteral("bin/xdg-email"));
    IMailService* mail = GetMailService();
    ASSERT_TRUE(mail->CanSendMail());
    // A note goes with its title as the subject; a document without one, however its path is
    // spelt.
    const QString note = WriteFile(QStringLiteral("Catalog/ABC/note.htm"), "<p>x</p>");
    const QString document =
        WriteFile(QStringLiteral("My Papers/Über die Brücke -- 2.pdf"), "%PDF-1.4");
    // The subject carries quotes, a semicolon, an ampersand and a dollar sign, and it must still
    // arrive as a single unchanged argument.
    ASSERT_EQ(mail->SendFileByMailWithSubject(note, QStringLiteral("Plans; \"big\" & $HOME"), 1),
              S_OK);
    ASSERT_EQ(mail->SendFileByMail(document, 1), S_OK);
    ASSERT_EQ(launcher.starts.size(), 2);
    EXPECT_EQ(launcher.starts[0].program, program);
    const QString utf8 = QStringLiteral("--utf8");
    EXPECT_EQ(launcher.starts[0].arguments, (QStringList{utf8, QStringLiteral("--subject"),
                                                         QStringLiteral("Plans; \"big\" & $HOME"),
                                                         QStringLiteral("--attach"), note}));
    EXPECT_EQ(launcher.starts[1].arguments,
              (QStringList{utf8, QStringLiteral("--attach"), document}));

    // Nothing is sent without a file or a mail program.
    launcher.starts.clear();
    const QString folder = Home() + QStringLiteral("/My Papers");
    QDir().mkpath(folder);
    for (const QString& path : {QString(), Home() + QStringLiteral("/gone.pdf"), folder}) {
        EXPECT_EQ(mail->SendFileByMail(path, 1), E_FAIL) << path.toStdString();
        EXPECT_EQ(mail->SendFileByMailWithSubject(path, QStringLiteral("Title"), 1), E_FAIL);
    }
    EXPECT_TRUE(launcher.starts.isEmpty());

    // With PATH empty the mail program can no longer be found, so CanSendMail turns false and
    // sending fails before anything starts.
    qputenv("PATH", "");
    EXPECT_FALSE(mail->CanSendMail());
    EXPECT_EQ(mail->SendFileByMail(document, 1), E_FAIL);
    EXPECT_TRUE(launcher.starts.isEmpty());
}

} // namespace
