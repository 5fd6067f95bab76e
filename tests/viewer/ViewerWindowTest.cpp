#include "SamplePdf.h"
#include "support/AmbrelTest.h"
#include "viewer/CViewerWindow.h"

#include <QFile>

namespace {

using namespace Qt::StringLiterals;
using Showing = CViewerWindow::Showing;

class ViewerWindowTest : public AmbrelTest {};

// A PDF by its contents whatever the letter case of its name, the details of another kind of
// document, and a message, not a crash, for a file that cannot be shown.
TEST_F(ViewerWindowTest, ShowsEachFileAsItsKindAndAProblemAsAMessage) {
    struct Case {
        QString path;
        Showing showing;
    };
    const QString pdf = Home() + u"/three pages.PDF"_s;
    ASSERT_TRUE(WriteSamplePdf(pdf, 3));
    const QString unreadable = WriteFile(u"locked.pdf"_s, "%PDF-1.4\n");
    QFile::setPermissions(unreadable, QFileDevice::WriteOwner);
    const Case cases[] = {
        {pdf, Showing::Pdf},
        {WriteFile(u"letters/Letter to Ann.doc"_s, QByteArray(1500, 'x')), Showing::Details},
        {Home() + u"/gone.pdf"_s, Showing::Message},
        {WriteFile(u"damaged.pdf"_s, "%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R"),
         Showing::Message},
        {unreadable, Showing::Message},
    };
    CViewerWindow window;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        window.ShowFile(c.path);
        EXPECT_EQ(window.CurrentlyShowing(), c.showing);
    }
}

} // namespace
