#include "app/SaveAsDocument.h"

#include "support/AmbrelTest.h"

#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;

namespace {

class SaveAsDocumentTest : public AmbrelTest {};

TEST_F(SaveAsDocumentTest, SavingOntoItsOwnPathLeavesTheDocumentWhole) {
    const QString document = WriteFile(u"docs/a.pdf"_s, "%PDF whole");
    EXPECT_TRUE(SaveAsDocument::Copy(document, document));
    EXPECT_EQ(ReadFile(document), "%PDF whole");
    // The same file reached by another spelling of its path.
    EXPECT_TRUE(SaveAsDocument::Copy(document, Home() + u"/docs/../docs/a.pdf"_s));
    EXPECT_EQ(ReadFile(document), "%PDF whole");
}

TEST_F(SaveAsDocumentTest, SavingOverAnExistingFileReplacesItWhole) {
    const QString document = WriteFile(u"docs/a.pdf"_s, "new text");
    const QString target = WriteFile(u"out/a.pdf"_s, "the old, longer text");
    // A reader that had the old file open goes on reading it whole: the copy took the old
    // file's place instead of being written into it.
    QFile reader(target);
    ASSERT_TRUE(reader.open(QIODevice::ReadOnly));
    EXPECT_TRUE(SaveAsDocument::Copy(document, target));
    EXPECT_EQ(ReadFile(target), "new text");
    EXPECT_EQ(reader.readAll(), "the old, longer text");
    EXPECT_EQ(QDir(Home() + u"/out"_s).entryList(QDir::Files), QStringList{u"a.pdf"_s});

    EXPECT_FALSE(SaveAsDocument::Copy(Home() + u"/docs/gone.pdf"_s, target));
    EXPECT_EQ(ReadFile(target), "new text");
}

} // namespace
