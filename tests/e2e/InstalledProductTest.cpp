/*
 * Installs the built tree into a fresh prefix and checks the installed program end to end. The
 * installed files must sit in the program's own folder, with the bin entry on the prefix being a
 * symlink. The desktop entry and the metainfo must pass their validators. Finally the navigator,
 * started through that link, must carry out a /NewNote start.
 */
#include "support/AmbrelTest.h"
#include "support/NavigatorProcess.h"

#include <QFileInfo>
#include <QTest>

namespace {

using namespace Qt::StringLiterals;

class InstalledProductTest : public AmbrelTest {};

// Installed into a fresh prefix, the navigator runs through the link on the PATH and finds its
// language file beside its real folder; the desktop entry passes the desktop's own checker.
TEST_F(InstalledProductTest, InstalledTreeRunsThroughItsLink) {
    const QString prefix = Home() + u"/prefix"_s;
    QProcess install;
    install.setProcessChannelMode(QProcess::MergedChannels);
    // The prefix lies under the test's home, so each run installs into an empty tree.
    install.start(u"cmake"_s,
                  {u"--install"_s, QStringLiteral(AMBREL_BUILD_DIR), u"--prefix"_s, prefix});
    ASSERT_TRUE(install.waitForFinished(60000));
    // Output is merged, so a failed install prints cmake's own errors.
    ASSERT_EQ(install.exitCode(), 0) << install.readAll().toStdString();

    // The real files live here, not under the prefix's bin.
    const QString folder = prefix + u"/lib/quillmark-ambrel/"_s;
    for (const QString& file : {u"bin/ambrel-navigator"_s, u"bin/AmbrelStartPanel"_s,
                                u"Languages/EN/Programs/NoteToolIntl.lang"_s, u"help/index.html"_s})
        EXPECT_TRUE(QFileInfo::exists(folder + file)) << file.toStdString();
    const QFileInfo link(prefix + u"/bin/ambrel-navigator"_s);
    ASSERT_TRUE(link.isSymLink());

    // What desktops and software centres check before they list the program.
    const QString share = prefix + u"/share/"_s;
    // Each entry is a command line: the program first, then its arguments.
    for (const QStringList& check :
         {QStringList{u"desktop-file-validate"_s,
                      share + u"applications/com.brindle.QuillmarkAmbrel.desktop"_s},
          QStringList{u"appstreamcli"_s, u"validate"_s, u"--no-net"_s,
                      share + u"metainfo/com.brindle.QuillmarkAmbrel.metainfo.xml"_s}}) {
        QProcess validate;
        validate.setProcessChannelMode(QProcess::MergedChannels);
        validate.start(check.first(), check.mid(1));
        ASSERT_TRUE(validate.waitForFinished(20000)) << check.first().toStdString();
        EXPECT_EQ(validate.exitCode(), 0) << validate.readAll().toStdString();
    }

    // The navigator is started through the link, not the real binary, so the link must lead it to
    // its folder.
    NavigatorProcess navigator(Home(), link.filePath());
    navigator.Start({u"/NewNote"_s});
    ASSERT_TRUE(navigator.WaitUntilRunning());
    // The New Note title turning up in the catalog shows that the /NewNote start was carried out.
    EXPECT_TRUE(
        QTest::qWaitFor([this] { return CatalogFileText().contains(u"<title>New Note</title>"_s); },
                        kProgramWaitMs))
        << CatalogFileText().toStdString();
    EXPECT_TRUE(navigator.Terminate());
}

} // namespace
