#include "SamplePdf.h"
#include "support/AmbrelTest.h"
#include "viewer/CPdfPane.h"
#include "viewer/CViewerWindow.h"

#include <QFile>
#include <QPainter>
#include <QPrinter>

namespace {

using namespace Qt::StringLiterals;
using Showing = CViewerWindow::Showing;

class PdfPaneTest : public AmbrelTest {
protected:
    QString SamplePath(int pages) {
        const QString path = Home() + u"/sample document.pdf"_s;
        EXPECT_TRUE(WriteSamplePdf(path, pages));
        return path;
    }
    CPdfPane pane;
};

TEST_F(PdfPaneTest, PrintsThePrintersPageRange) {
    ASSERT_EQ(pane.Load(SamplePath(4)), QPdfDocument::Error::None);
    const QString printed = Home() + u"/printed.pdf"_s;
    {
        QPrinter printer(QPrinter::ScreenResolution);
        printer.setOutputFileName(printed);
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(2, 3);
        ASSERT_TRUE(pane.Print(&printer));
    }
    QPdfDocument result;
    ASSERT_EQ(result.load(printed), QPdfDocument::Error::None);
    EXPECT_EQ(result.pageCount(), 2);
    // The printed page carries the document's page, not a blank sheet; what renders is laid
    // on white paper, as a blank page renders transparent.
    QImage sheet(200, 283, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter(&sheet).drawImage(0, 0, result.render(0, sheet.size()));
    int dark = 0;
    for (int y = 0; y < sheet.height(); ++y)
        for (int x = 0; x < sheet.width(); ++x)
            dark += qGray(sheet.pixel(x, y)) < 128 ? 1 : 0;
    EXPECT_GT(dark, 50);
}

class ViewerWindowTest : public AmbrelTest {};

// A PDF by its contents whatever the letter case of its name, the details of another kind of
// document, and a message, not a crash, for a file that cannot be shown.
TEST_F(ViewerWindowTest, ShowsEachFileAsItsKindAndAProblemAsAMessage) {
    struct Case {
        QString path;
        Showing showing;
        QString says;
    };
    const QString pdf = Home() + u"/three pages.PDF"_s;
    ASSERT_TRUE(WriteSamplePdf(pdf, 3));
    const QString unreadable = WriteFile(u"locked.pdf"_s, "%PDF-1.4\n");
    QFile::setPermissions(unreadable, QFileDevice::WriteOwner);
    const bool canRead = QFile(unreadable).open(QIODevice::ReadOnly); // root reads everything
    const Case cases[] = {
        {pdf, Showing::Pdf, {}},
        {WriteFile(u"letters/Letter to Ann.doc"_s, QByteArray(1500, 'x')), Showing::Details, {}},
        {Home() + u"/gone.pdf"_s, Showing::Message, u"cannot be found"_s},
        {WriteFile(u"damaged.pdf"_s, "%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R"),
         Showing::Message, u"damaged"_s},
        {WriteFile(u"empty.pdf"_s, {}), Showing::Message, u"damaged"_s},
        {unreadable, Showing::Message, canRead ? u"damaged"_s : u"cannot be read"_s},
    };
    CViewerWindow window;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        window.ShowFile(c.path);
        EXPECT_EQ(window.CurrentlyShowing(), c.showing);
        EXPECT_TRUE(window.MessageText().contains(c.says)) << window.MessageText().toStdString();
    }
}

} // namespace
