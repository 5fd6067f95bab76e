/*
 * Exercises CPdfPane on generated sample PDFs: loading, paging that stays inside the document,
 * stepped zoom, a text search that comes round again, and printing a page range to a PDF file.
 * Each test writes its sample under the fixture's Home() directory, loads it into the fixture's
 * single pane, then drives the pane and checks its state.
 */
#include "SamplePdf.h"
#include "support/AmbrelTest.h"
#include "viewer/CPdfPane.h"

#include <QPainter>
#include <QPrinter>

namespace {

using namespace Qt::StringLiterals;

class PdfPaneTest : public AmbrelTest {
protected:
    // Returns the path even when writing fails, so the failure shows here and again as a load
    // error in the test. The file name holds a space, so every load goes through a path with a
    // space.
    QString SamplePath(int pages, int wordPage = -1, const QString& word = {}) {
        const QString path = Home() + u"/sample document.pdf"_s;
        EXPECT_TRUE(WriteSamplePdf(path, pages, wordPage, word));
        return path;
    }
    CPdfPane pane;
};

TEST_F(PdfPaneTest, OpensAtTheFirstPageAndPagesWithinTheDocument) {
    ASSERT_EQ(pane.Load(SamplePath(5)), QPdfDocument::Error::None);
    EXPECT_EQ(pane.PageCount(), 5);
    EXPECT_EQ(pane.CurrentPage(), 0);
    pane.PageUp();
    EXPECT_EQ(pane.CurrentPage(), 0);
    pane.PageDown();
    pane.PageDown();
    EXPECT_EQ(pane.CurrentPage(), 2);
    pane.PageUp();
    EXPECT_EQ(pane.CurrentPage(), 1);
    // A page past the end is held to the last one: page 40 of a five-page document gives index 4.
    pane.GoToPage(40);
    EXPECT_EQ(pane.CurrentPage(), 4);
    pane.PageDown();
    EXPECT_EQ(pane.CurrentPage(), 4);

    // A second document starts at its first page again.
    ASSERT_EQ(pane.Load(SamplePath(3)), QPdfDocument::Error::None);
    EXPECT_EQ(pane.PageCount(), 3);
    EXPECT_EQ(pane.CurrentPage(), 0);
}

TEST_F(PdfPaneTest, ZoomWalksTheStepsAndStopsAtTheEnds) {
    ASSERT_EQ(pane.Load(SamplePath(1)), QPdfDocument::Error::None);
    EXPECT_DOUBLE_EQ(pane.ZoomFactor(), 1.0);
    // Zoom moves in fixed steps: one step in from 1.0 gives 1.25, two steps out from there give
    // 0.75, and repeated steps stop at 0.25 and 4.0 rather than wrapping round.
    pane.ZoomIn();
    EXPECT_DOUBLE_EQ(pane.ZoomFactor(), 1.25);
    pane.ZoomOut();
    pane.ZoomOut();
    EXPECT_DOUBLE_EQ(pane.ZoomFactor(), 0.75);
    for (int i = 0; i < 10; ++i)
        pane.ZoomOut();
    EXPECT_DOUBLE_EQ(pane.ZoomFactor(), 0.25);
    for (int i = 0; i < 20; ++i)
        pane.ZoomIn();
    EXPECT_DOUBLE_EQ(pane.ZoomFactor(), 4.0);
}

TEST_F(PdfPaneTest, FindShowsThePageThatHoldsTheWordAndComesRoundAgain) {
    ASSERT_EQ(pane.Load(SamplePath(6, 3, u"Marmalade"_s)), QPdfDocument::Error::None);
    // The search ignores letter case: the sample holds "Marmalade" on page index 3.
    EXPECT_TRUE(pane.FindNext(u"marmalade"_s));
    EXPECT_EQ(pane.CurrentPage(), 3);
    // Starting after the match, on page 5, the search comes round from the start and lands on page
    // 3 again.
    pane.GoToPage(5);
    EXPECT_TRUE(pane.FindNext(u"marmalade"_s));
    EXPECT_EQ(pane.CurrentPage(), 3);
    // A word that is absent answers false and leaves the current page as it was.
    EXPECT_FALSE(pane.FindNext(u"Quince"_s));
    EXPECT_EQ(pane.CurrentPage(), 3);
}

TEST_F(PdfPaneTest, PrintsThePrintersPageRange) {
    ASSERT_EQ(pane.Load(SamplePath(4)), QPdfDocument::Error::None);
    const QString printed = Home() + u"/printed.pdf"_s;
    {
        QPrinter printer(QPrinter::ScreenResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printed);
        printer.setPrintRange(QPrinter::PageRange);
        // setFromTo counts from one, so pages 2 and 3 of the four are printed, giving a two-page
        // result.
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
    // Counts pixels darker than mid grey; the page's heading text must give more than 50 of them.
    int dark = 0;
    for (int y = 0; y < sheet.height(); ++y)
        for (int x = 0; x < sheet.width(); ++x)
            dark += qGray(sheet.pixel(x, y)) < 128 ? 1 : 0;
    EXPECT_GT(dark, 50);
}

} // namespace
