/*
 * Drives the note constructors end to end. A source file is written under the home folder,
 * CreateNoteConstructor picks a constructor by its extension, and Create writes note.htm into an
 * item folder of the catalog. The fixture records every message box, so a test can compare
 * refusals word for word, and it reads back the body between the DIV tags. FifoRelease guards the
 * tests that hand over a FIFO, so a constructor that blocks on it fails instead of hanging. The
 * cases cover encodings, the size limit, control bytes, escaping of names, and refusals that must
 * leave the item folder untouched.
 */
#include "common/ReleasePtr.h"
#include "notes/CImageFileNoteConstructor.h"
#include "notes/CTextFileNoteConstructor.h"
#include "notes/NoteConstructorRegistry.h"
#include "support/AmbrelTest.h"
#include "support/RecordingMessageBox.h"

#include <QDir>
#include <QFile>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The refusal text. %1 takes the source's file name without its folder, as every expected list
// below shows.
const QString kCannotOpen = QStringLiteral(
    "Quillmark Ambrel was not able to open the file %1\nThe file may contain invalid characters.");

class NoteConstructorTest : public AmbrelTest {
protected:
    void SetUp() override {
        AmbrelTest::SetUp();
        // Messages go to the recorder instead of a dialog, so each test can assert what would have
        // been shown.
        Platform::SetMessageBox(&messages);
        itemFolder = Home() + QStringLiteral("/Catalog/2F1A4C3E-0B5D-4E6F-8A7B-9C0D1E2F3A4B");
        ASSERT_TRUE(QDir().mkpath(itemFolder));
        notePath = itemFolder + QStringLiteral("/note.htm");
    }

    // Makes a note from a source file with the given bytes, as the navigator does.
    int MakeNote(const QString& fileName, const QByteArray& bytes, int preformatted = 1,
                 const NoteDefaults& defaults = NoteDefaults()) {
        // The source goes into drop/ under the home folder, apart from the item folder, so a
        // picture copied beside the note is a separate file.
        const QString source = WriteFile(QStringLiteral("drop/") + fileName, bytes);
        ReleasePtr<CBasicNoteConstructor> constructor(CreateNoteConstructor(source));
        // -1 tells a missing constructor apart from the 0 of a refused Create and the 1 of a made
        // note.
        if (!constructor)
            return -1;
        constructor->SetPreformatted(preformatted);
        constructor->SetNoteDefaults(defaults);
        return constructor->Create(notePath, QStringLiteral("Title"));
    }

    // The text between the DIV tags of the note, decoded.
    QString Body() const {
        const QString text = QString::fromUtf8(ReadFile(notePath));
        const qsizetype start = text.indexOf(QStringLiteral("<BODY><DIV>"));
        const qsizetype end = text.lastIndexOf(QStringLiteral("</DIV></BODY>"));
        if (start < 0 || end < start)
            return QStringLiteral("(no note)");
        // 11 is the length of <BODY><DIV>, so the result starts just after it and stops before the
        // last </DIV></BODY>. A file without both markers reads as (no note), which the tests use
        // to detect a refused source.
        return text.mid(start + 11, end - start - 11);
    }

    QStringList MessageTexts() const {
        QStringList texts;
        for (const RecordingMessageBox::Shown& shown : messages.shown)
            texts.append(shown.text);
        return texts;
    }

    RecordingMessageBox messages;
    QString itemFolder;
    QString notePath;
};

// Stands by while a FIFO may be read: a reader still waiting on it after a while gets some text
// and the end of it, so that a test that would block for ever fails instead.
class FifoRelease {
public:
    // The thread starts at once and waits up to two seconds for Finish. If Finish has not come, a
    // non-blocking open for writing succeeds only while a reader has the FIFO open. The thread
    // then writes four bytes and closes the descriptor, which gives a blocked reader data and end
    // of file.
    explicit FifoRelease(const QString& fifo)
        : m_thread([this, path = QFile::encodeName(fifo)] {
              std::unique_lock lock(m_mutex);
              if (m_finished.wait_for(lock, std::chrono::seconds(2), [this] { return m_done; }))
                  return;
              // Opening for writing without waiting succeeds only while someone reads.
              if (const int fd = ::open(path.constData(), O_WRONLY | O_NONBLOCK); fd >= 0) {
                  // Finish reads this only after join, so it needs no lock.
                  m_released = ::write(fd, "text", 4) == 4;
                  ::close(fd);
              }
          }) {}
    // Answers whether a reader had to be let go.
    bool Finish() {
        {
            const std::lock_guard lock(m_mutex);
            // Set under the mutex so the waiting thread cannot miss it between its predicate check
            // and its wait.
            m_done = true;
        }
        m_finished.notify_one();
        m_thread.join();
        return m_released;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_finished;
    bool m_done = false;
    bool m_released = false;
    // Declared last because members are built in declaration order. The thread's lambda uses the
    // mutex, the condition and both flags, so they must exist before it starts.
    std::thread m_thread;
};

template <class Expected> bool Makes(const QString& fileName) {
    ReleasePtr<CBasicNoteConstructor> constructor(CreateNoteConstructor(fileName));
    // A null pointer from an unknown extension also gives false, since dynamic_cast of null is
    // null.
    return dynamic_cast<Expected*>(constructor.get()) != nullptr;
}

// Only the file name's last extension counts, in any case; the other cases make notes of the
// rest of the table.
TEST_F(NoteConstructorTest, ExtensionChoosesTheConstructor) {
    // The dot in the folder b.c does not count, and upper-case TXT still chooses the text
    // constructor.
    EXPECT_TRUE(Makes<CTextFileNoteConstructor>(QStringLiteral("/a/b.c/list.TXT")));
    EXPECT_TRUE(Makes<CImageFileNoteConstructor>(QStringLiteral("/a/p.Png")));
    // A .jpeg, a .htm, a name without extension, a second extension after .txt and a .txt folder
    // each yield no constructor.
    for (const char* name :
         {"/a/p.jpeg", "/a/page.htm", "/a/readme", "/a/x.txt.gz", "/a/b.txt/readme"})
        EXPECT_FALSE(
            ReleasePtr<CBasicNoteConstructor>(CreateNoteConstructor(QLatin1StringView(name))))
            << name;
}

// Inside the attribute the font name of the settings cannot end the element early.
TEST_F(NoteConstructorTest, TheSettingsFontNameIsEscapedInTheNote) {
    NoteDefaults defaults;
    defaults.font = QStringLiteral("Bad \"Font\" & Co");
    // Preformatted 1 wraps the text in PRE and in a FONT element named after the defaults' font.
    EXPECT_EQ(MakeNote(QStringLiteral("a.txt"), QByteArrayLiteral("text"), 1, defaults), 1);
    EXPECT_EQ(Body(), QStringLiteral(
                          "<PRE><FONT FACE=\"Bad &quot;Font&quot; &amp; Co\">text</FONT></PRE>"));
}

TEST_F(NoteConstructorTest, EveryEncodingOfTextFiles) {
    const struct {
        const char* what;
        QByteArray bytes;
        const char16_t* text; // null: no note is made
    } cases[] = {
        {"ASCII", QByteArrayLiteral("Hello\r\n\tthere"), u"Hello\r\n\tthere"},
        // Text stays text in the note.
        {"markup", QByteArrayLiteral("a<b>c & <script>x()</script>"),
         u"a&lt;b&gt;c &amp; &lt;script&gt;x()&lt;/script&gt;"},
        {"UTF-8 without mark", QByteArrayLiteral("caf\xc3\xa9 \xe2\x82\xac"), u"caf\u00e9 \u20ac"},
        {"Windows-1252", QByteArrayLiteral("caf\xe9 \x80\x96\x93\x81\x9f\xff"),
         u"caf\u00e9 \u20ac\u2013\u201c\u0081\u0178\u00ff"},
        {"UTF-8 mark", QByteArrayLiteral("\xef\xbb\xbf\xc3\xa9t\xc3\xa9"), u"\u00e9t\u00e9"},
        {"UTF-8 mark, bad byte, zero", QByteArrayLiteral("\xef\xbb\xbfz\xffz\0c"), u"z\ufffdz"},
        {"UTF-16 LE", QByteArrayLiteral("\xff\xfeh\0\xe9\0\xac\x20"), u"h\u00e9\u20ac"},
        {"UTF-16 LE odd", QByteArrayLiteral("\xff\xfeh\0i"), u"hi"},
        {"UTF-16 LE zero unit", QByteArrayLiteral("\xff\xfeh\0\0\0i\0"), u"h"},
        {"UTF-16 BE even", QByteArrayLiteral("\xfe\xff\0h\0\xe9\x20\xac"), u"h\u00e9\u20ac"},
        {"UTF-16 BE odd", QByteArrayLiteral("\xfe\xff\0h\0i\0"), nullptr},
        {"UTF-32 BE", QByteArrayLiteral("\0\0\xfe\xff\0\0\0h"), nullptr},
        {"UTF-32 LE", QByteArrayLiteral("\xff\xfe\0\0h\0\0\0"), nullptr},
        {"UTF-16 LE starting with a zero", QByteArrayLiteral("\xff\xfe\0\0h\0"), nullptr},
    };
    // Each case expects one of two results. Either the decoded text is the whole body and no
    // message is shown, or Create returns 0, no note is made and the refusal is shown. The case
    // names give the rules. Without a mark, invalid UTF-8 is read as Windows-1252. After a UTF-8
    // mark, a bad byte becomes U+FFFD and a zero byte ends the text. UTF-16 LE drops an odd last
    // byte and stops at a zero unit. An odd UTF-16 BE file, either UTF-32 mark, or a UTF-16 LE
    // file whose first unit is zero is refused.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous note is removed so a refused case reads as (no note) instead of the earlier
        // body.
        QFile::remove(notePath);
        messages.shown.clear();
        // Preformatted 0 leaves the body as the bare text, without PRE and FONT.
        const int made = MakeNote(QStringLiteral("e.txt"), c.bytes, 0);
        EXPECT_EQ(made, c.text ? 1 : 0);
        EXPECT_EQ(Body(), c.text ? QString::fromUtf16(c.text) : QStringLiteral("(no note)"));
        EXPECT_EQ(MessageTexts(),
                  c.text ? QStringList() : QStringList{kCannotOpen.arg(QStringLiteral("e.txt"))});
    }
}

TEST_F(NoteConstructorTest, ControlBytesRefuseTextFilesButNotHandedOverText) {
    // The literal is split because c and e are hex digits. Written as one string, \x14c and \x1fe
    // would each be read as a single escape.
    const QByteArray bytes = QByteArrayLiteral("a\fb\x14"
                                               "c\0d\x1f"
                                               "e");
    EXPECT_EQ(MakeNote(QStringLiteral("page.txt"), bytes, 0), 0);
    EXPECT_EQ(MessageTexts(), QStringList{kCannotOpen.arg(QStringLiteral("page.txt"))});

    messages.shown.clear();
    // Under the .TMP extension the same bytes are text handed over, not a file to check. Each
    // control byte is replaced, as the expected body shows, and the note is made with no message.
    EXPECT_EQ(MakeNote(QStringLiteral("clip.TMP"), bytes, 0), 1);
    EXPECT_EQ(Body(), QStringLiteral("a b-c d e"));
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(NoteConstructorTest, TooShortOrUnreadableSources) {
    // A source that is there but is no regular file is refused in the FIFO case below.
    EXPECT_EQ(MakeNote(QStringLiteral("three.txt"), QByteArrayLiteral("abc")), 0);
    // Both extensions yield a constructor even though neither file exists, and Create then returns
    // 0.
    for (const char* name : {"/gone.txt", "/gone.bmp"}) {
        ReleasePtr<CBasicNoteConstructor> constructor(
            CreateNoteConstructor(Home() + QLatin1StringView(name)));
        constructor->SetNoteDefaults(NoteDefaults());
        EXPECT_EQ(constructor->Create(notePath, QStringLiteral("t")), 0) << name;
    }
    // A missing picture makes nothing without a message.
    EXPECT_EQ(MessageTexts(), (QStringList{kCannotOpen.arg(QStringLiteral("three.txt")),
                                           kCannotOpen.arg(QStringLiteral("gone.txt"))}));
    // No refusal here leaves a note behind.
    EXPECT_FALSE(QFile::exists(notePath));
}

TEST_F(NoteConstructorTest, OnlyRegularFilesAreReadAndNothingWaitsForAFifo) {
    const QString drop = Home() + QStringLiteral("/drop/");
    QDir().mkpath(drop);
    const QString fifo = drop + QStringLiteral("fifo.txt");
    // mkfifo gives a path that exists but is no regular file; a blocking open for reading would
    // wait for a writer.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // Links are followed to what they name.
    ASSERT_TRUE(QFile::link(fifo, drop + QStringLiteral("fifo.png")));
    // Through /dev/null a picture name leads to a device, again no regular file.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), drop + QStringLiteral("null.gif")));
    const QStringList names{QStringLiteral("fifo.txt"), QStringLiteral("fifo.png"),
                            QStringLiteral("null.gif")};
    QStringList expected;
    for (const QString& name : names) {
        ReleasePtr<CBasicNoteConstructor> constructor(CreateNoteConstructor(drop + name));
        constructor->SetNoteDefaults(NoteDefaults());
        // Made after the constructor and before Create, so the two-second watch covers only the
        // Create call.
        FifoRelease release(fifo);
        EXPECT_EQ(constructor->Create(notePath, QStringLiteral("t")), 0) << name.toStdString();
        // False means Create returned within two seconds, or no reader was left on the FIFO when
        // the watch fired.
        EXPECT_FALSE(release.Finish()) << name.toStdString() << " waited for a writer";
        expected.append(kCannotOpen.arg(name));
    }
    EXPECT_EQ(MessageTexts(), expected);
    // Every refusal keeps the item folder empty: no note and no copied picture.
    EXPECT_TRUE(QDir(itemFolder).isEmpty()) << "something was written beside the note";
}

TEST_F(NoteConstructorTest, SizeLimitIsOneMillionTwentyFourThousandBytes) {
    // 1024000 bytes is the limit; the last byte z marks where the kept text must end.
    QByteArray exact(1024000, 'a');
    exact.back() = 'z';
    // The first source is exactly the limit and is kept whole. The second has one byte more, and
    // the y is cut, so the body again ends with aaz.
    for (const QByteArray& bytes : {exact, exact + 'y'}) {
        QFile::remove(notePath);
        EXPECT_EQ(MakeNote(QStringLiteral("big.txt"), bytes, 0), 1);
        EXPECT_EQ(Body().size(), 1024000);
        EXPECT_TRUE(Body().endsWith(QStringLiteral("aaz")));
    }
    EXPECT_EQ(messages.shown.size(), 1) << "only the larger file is cut, and that is said";

    // A UTF-8 character cut by the limit is dropped; the text before it stays UTF-8.
    QFile::remove(notePath);
    messages.shown.clear();
    // This source is 2 + 1023997 + 3 = 1024002 bytes. The cut at 1024000 leaves two of the euro
    // sign's three bytes, which are dropped. That leaves 1023999 bytes, which decode to one é plus
    // 1023997 letters, or 1023998 characters.
    QByteArray cut = QByteArrayLiteral("\xc3\xa9") + QByteArray(1023997, 'a') + "\xe2\x82\xac";
    EXPECT_EQ(MakeNote(QStringLiteral("cut.txt"), cut, 0), 1);
    EXPECT_EQ(Body().size(), 1023998);
    EXPECT_TRUE(Body().startsWith(QStringLiteral("\u00e9aa")));
}

TEST_F(NoteConstructorTest, PictureIsCopiedBesideTheNoteUnderAnEscapedName) {
    const QString name = QStringLiteral("a\" onerror=\"x()&.jpg");
    // The quote and ampersand in the name would end the attribute early unless escaped; src and
    // alt both carry the escaped name.
    EXPECT_EQ(MakeNote(name, QByteArrayLiteral("jpeg")), 1);
    EXPECT_EQ(Body(), QStringLiteral("<img src=\"a&quot; onerror=&quot;x()&amp;.jpg\" "
                                     "alt=\"a&quot; onerror=&quot;x()&amp;.jpg\">"));
    // The copy beside the note keeps the name unescaped, and the source stays in drop/.
    EXPECT_EQ(ReadFile(itemFolder + u'/' + name), QByteArrayLiteral("jpeg"));
    EXPECT_TRUE(QFile::exists(Home() + QStringLiteral("/drop/") + name));
}

TEST_F(NoteConstructorTest, PictureNeverReplacesAFileInTheNoteFolder) {
    WriteFile(QStringLiteral("Catalog/2F1A4C3E-0B5D-4E6F-8A7B-9C0D1E2F3A4B/p.gif"), "older");
    // A file of the picture's name is already in the item folder, so Create refuses instead of
    // overwriting it and writes no note.
    EXPECT_EQ(MakeNote(QStringLiteral("p.gif"), QByteArrayLiteral("newer")), 0);
    EXPECT_EQ(MessageTexts(), QStringList{kCannotOpen.arg(QStringLiteral("p.gif"))});
    EXPECT_FALSE(QFile::exists(notePath));
    EXPECT_EQ(ReadFile(itemFolder + QStringLiteral("/p.gif")), QByteArrayLiteral("older"));
}

TEST_F(NoteConstructorTest, NoNoteWhenTheFileCannotBeWritten) {
    const QString source = WriteFile(QStringLiteral("drop/a.txt"), "text");
    ReleasePtr<CBasicNoteConstructor> constructor(CreateNoteConstructor(source));
    constructor->SetNoteDefaults(NoteDefaults());
    // The missing folder is not made, so writing fails. Unlike a refused source, this gives 0 with
    // no message.
    EXPECT_EQ(
        constructor->Create(itemFolder + QStringLiteral("/missing/note.htm"), QStringLiteral("t")),
        0);
    EXPECT_TRUE(messages.shown.isEmpty());
}

} // namespace
