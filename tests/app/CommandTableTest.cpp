#include "navigator/NavigatorTreeFixture.h"

#include "app/ApplicationInfo.h"
#include "app/CApplicationCommands.h"
#include "libs/RecordingUrlHandler.h"
#include "platform/Registry.h"
#include "settings/NavigatorSettings.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>
#include <QTimer>

namespace {

class CommandTableTest : public NavigatorTreeFixture {
protected:
    void SetUp() override {
        NavigatorTreeFixture::SetUp();
        // Kept so that TearDown can put PATH back. Every later test in the process would otherwise
        // see only the home bin folder.
        m_oldPath = qgetenv("PATH");
        // A mail program on PATH; the recording launcher takes its start.
        const QString mail = WriteFile(u"bin/xdg-email"_s, "#!/bin/sh\n");
        // Owner read and execute bits make the script count as a runnable program when it is
        // looked up on PATH.
        QFile::setPermissions(mail, QFile::ReadOwner | QFile::ExeOwner);
        // PATH now holds only the home bin folder, so a program looked up by name can only be the
        // file written above.
        qputenv("PATH", QFile::encodeName(Home() + u"/bin"_s));
    }
    void TearDown() override {
        // PATH is restored before the base fixture tears down the home folder that it points into.
        qputenv("PATH", m_oldPath);
        NavigatorTreeFixture::TearDown();
    }

    void SetMachineValue(const QString& key, const QString& value) {
        // Writes a machine-wide value into the ini file that Platform::Registry::MachineFile
        // names. sync puts it on disk at once, before any command reads it.
        QSettings machine(Platform::Registry::MachineFile(), QSettings::IniFormat);
        machine.setValue(key, value);
        machine.sync();
    }

    // What the commands did since the last call: programs started, addresses opened and
    // message boxes shown, in that order.
    QStringList TakeJournal() {
        QCoreApplication::processEvents(); // the boxes are posted
        QStringList journal;
        for (const auto& start : launcher.starts)
            journal.append(
                (QStringList{u"start"_s, QFileInfo(start.program).fileName()} + start.arguments)
                    .join(u' '));
        for (const QUrl& url : urls.opened)
            journal.append(u"open "_s + url.toString());
        for (const auto& box : messages.shown)
            journal.append(u"box "_s + box.caption);
        // Emptied so that the next call reports only what happened after this one.
        launcher.starts.clear();
        urls.opened.clear();
        messages.shown.clear();
        return journal;
    }

    RecordingUrlHandler urls;

private:
    QByteArray m_oldPath;
};

TEST_F(CommandTableTest, EveryCommandReachesItsOwnerOrIsDisabled) {
    const QString folder = Folder();
    const QString note = Add(u"note"_s, u"root"_s, {{u"title"_s, u"Plans"_s}});
    const QString pdfPath = WriteFile(u"docs/a.pdf"_s, "%PDF");
    const QString pdf = Linked(pdfPath, 100);
    // WriteFile takes a path relative to Home(), so the home prefix and its slash are cut from
    // ItemFile's absolute path. For example, with Home() "/h" and "/h/x/y", mid gives "x/y".
    WriteFile(ItemFile(note).mid(Home().size() + 1), "<p>x</p>");
    // The address that the first row's command is expected to open.
    SetMachineValue(u"SOFTWARE/Brindle/Quillmark Ambrel/Website"_s, u"https://example.org/q"_s);
    ReleasePtr<Brindle::Application::IApplicationInfo> info(CreateApplicationInfo(u"/opt/qa"_s));
    // Installed before Show, so the commands built for the window see this application info.
    NavigatorSettings::Instance()->SetApplicationInfo(info.get());
    WNavDS* model = Show();

    // A row names a command id, the item selected before it runs, and the journal prefixes it must
    // produce in order.
    struct Row {
        int id;
        QString selected;
        QStringList journal; // empty: the command is disabled and does nothing
    };
    const QString mail = u"start xdg-email --utf8 "_s;
    const Row rows[] = {
        {32781, u"root"_s, {u"open https://example.org/q"_s}},
        {32778, u"root"_s, {mail + u"--subject Try Quillmark Ambrel --body"_s}},
        {32793, u"root"_s, {u"start AmbrelStartPanel"_s}},
        {32828, note, {mail + u"--subject Plans --attach "_s + ItemFile(note)}},
        {32878, pdf, {mail + u"--attach "_s + pdfPath}},
        {32828, folder, {}},
        // Without a default blog account the user is told so (the navigator then opens the
        // Blogging settings); a document is never posted.
        {32923, note, {u"box Quillmark Ambrel"_s}},
        {32923, pdf, {}},
    };
    for (const Row& row : rows) {
        model->SelectById(row.selected);
        // Execute must report success exactly when the row expects effects; a row with an empty
        // journal is a disabled command.
        EXPECT_EQ(router->Execute(row.id), !row.journal.isEmpty()) << row.id;
        const QStringList journal = TakeJournal();
        // The sizes are checked with ASSERT first, so the loop below never indexes past either
        // list.
        ASSERT_EQ(journal.size(), row.journal.size())
            << row.id << " " << journal.join(u'\n').toStdString();
        // Entries are matched by prefix only, so trailing text after the expected start of a line
        // is not checked.
        for (int index = 0; index < journal.size(); ++index)
            EXPECT_TRUE(journal[index].startsWith(row.journal[index]))
                << row.id << ": " << journal[index].toStdString();
    }
}

TEST_F(CommandTableTest, SaveAsCopiesTheSelectedDocumentWhereTheUserChose) {
    const QString source = WriteFile(u"docs/report"_s, "report text");
    const QString pdf =
        Add(u"document"_s, u"root"_s,
            {{u"linked"_s, u"true"_s}, {u"path"_s, source}, {u"subtype"_s, u"pdf"_s}});
    WNavDS* model = Show();
    model->SelectById(pdf);
    const QString target = Home() + u"/copy"_s;
    // A zero-delay timer fires inside the dialog's modal loop, after Execute has opened it. The
    // timer then picks the target and accepts the dialog, so the test needs no user.
    QTimer::singleShot(0, [&] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            dialog->selectFile(target);
            QMetaObject::invokeMethod(dialog, "accept");
        }
    });
    ASSERT_TRUE(router->Execute(32876));
    EXPECT_EQ(ReadFile(target), "report text");

    // A document gone while the user chose is said, with the system's reason.
    QTimer::singleShot(0, [&] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            // The source disappears after the command opened its dialog but before the choice is
            // made.
            QFile::remove(source);
            dialog->selectFile(target + u'2');
            QMetaObject::invokeMethod(dialog, "accept");
        }
    });
    // The command still counts as run even though the copy fails. The failure reaches the user
    // only as a message box.
    ASSERT_TRUE(router->Execute(32876));
    // Lets the posted message box be shown and recorded before it is counted.
    QCoreApplication::processEvents();
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown[0].text.endsWith(u"No such file or directory"_s));
}

} // namespace
