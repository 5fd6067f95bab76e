#include "common/ReleasePtr.h"
#include "notes/INoteDocumentCreator.h"
#include "support/AmbrelTest.h"

#include <QFile>

namespace {

class NoteDocumentCreatorTest : public AmbrelTest {
protected:
    void SetUp() override {
        AmbrelTest::SetUp();
        creator.reset(CreateNoteDocumentCreator());
        ASSERT_TRUE(creator);
        path = Home() + QStringLiteral("/note.htm");
        creator->SetFilePath(path);
    }

    QByteArray Written() {
        EXPECT_EQ(creator->Write(), S_OK);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    ReleasePtr<INoteDocumentCreator> creator;
    QString path;
};

const QByteArray kHead = QByteArrayLiteral(
    "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\"><HTML><HEAD><TITLE>");

TEST_F(NoteDocumentCreatorTest, TitleAndStyleValuesAndTheirRefusals) {
    EXPECT_EQ(creator->SetFontSize(14, QStringLiteral("Points")), E_INVALIDARG);
    EXPECT_EQ(creator->SetFontSize(14, QStringLiteral("pt")), E_INVALIDARG);
    EXPECT_EQ(creator->SetFontFamily(QString()), S_OK);
    EXPECT_EQ(creator->SetBackgroundImage(QStringLiteral("NONE")), S_OK);
    EXPECT_EQ(creator->SetBackgroundColor(0x1000FF), S_OK);
    EXPECT_EQ(creator->SetTextColor(0x563412), S_OK);
    EXPECT_EQ(creator->SetMargin(2), S_OK);
    // Only the first way the table escapes a character is used.
    EXPECT_EQ(creator->SetTitle(QStringLiteral("a<b & \"c\" 100% #1 x>y '\t\u00e9\u20ac/")), S_OK);

    const QByteArray text = Written();
    EXPECT_TRUE(text.startsWith(kHead + "a%3Cb%20&amp;%20&quot;c&quot;%20100%25%20%231%20x%3Ey%20'"
                                        "\t\xc3\xa9\xe2\x82\xac/</TITLE>"))
        << text.toStdString();
    EXPECT_TRUE(text.contains("BODY { BACKGROUND : #ff0010 none repeat top left scroll;FONT-SIZE "
                              ": 12 pt;COLOR : #123456; } P { MARGIN-TOP : 2 em;MARGIN-BOTTOM : "
                              "2 em; } "))
        << text.toStdString();
    EXPECT_FALSE(text.contains("FONT-FAMILY"));
}

// The user's note stays as it is; only a file that cannot be made is a failure.
TEST_F(NoteDocumentCreatorTest, WriteNeverReplacesAFile) {
    WriteFile(QStringLiteral("note.htm"), QByteArrayLiteral("the user's note"));
    creator->SetContent(QStringLiteral("new"));
    EXPECT_EQ(Written(), QByteArrayLiteral("the user's note"));
    creator->SetFilePath(Home() + QStringLiteral("/missing/note.htm"));
    EXPECT_EQ(creator->Write(), E_FAIL);
}

} // namespace
