#include "common/ReleasePtr.h"
#include "notes/INoteDocumentCreator.h"
#include "support/AmbrelTest.h"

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
        return ReadFile(path);
    }

    ReleasePtr<INoteDocumentCreator> creator;
    QString path;
};

const QByteArray kHead = QByteArrayLiteral(
    "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\"><HTML><HEAD><TITLE>");

// The title is escaped for the header, each character the first way the table gives.
TEST_F(NoteDocumentCreatorTest, TheTitleIsEscapedForTheHeader) {
    EXPECT_EQ(creator->SetTitle(QStringLiteral("a<b & \"c\" 100% #1 x>y '\t\u00e9\u20ac/")), S_OK);
    const QByteArray text = Written();
    EXPECT_TRUE(text.startsWith(kHead + "a%3Cb%20&amp;%20&quot;c&quot;%20100%25%20%231%20x%3Ey%20'"
                                        "\t\xc3\xa9\xe2\x82\xac/</TITLE>"))
        << text.toStdString();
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
