/*
 * Drives the blog poster against a local BlogServer. Accounts are added through the settings page
 * and its modal dialog, notes are posted, and the XML-RPC bodies the server recorded are
 * inspected. Message boxes go to a recorder that answers Yes, so confirmations go ahead without a
 * user. Each test queues server answers in the order the poster will make its requests, and Post
 * waits for the completion callback.
 */
#include "BlogServer.h"
#include "support/AmbrelTest.h"
#include "support/RecordingMessageBox.h"

#include "common/ReleasePtr.h"
#include "libs/postwick/CPostwick.h"
#include "settings/CNavigatorBloggingSettingsDlg.h"
#include "ui/CBmpButton.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Wraps a value in a successful XML-RPC methodResponse.
QByteArray Response(const QByteArray& value) {
    return "<?xml version=\"1.0\"?><methodResponse><params><param><value>" + value +
           "</value></param></params></methodResponse>";
}

// Builds an XML-RPC fault answer with code 403; the text is inserted as given, so it must already
// be XML-escaped.
QByteArray Fault(const QByteArray& text) {
    return "<?xml version=\"1.0\"?><methodResponse><fault><value><struct>"
           "<member><name>faultCode</name><value><int>403</int></value></member>"
           "<member><name>faultString</name><value><string>" +
           text + "</string></value></member></struct></value></fault></methodResponse>";
}

// The answer to the account check: one blog, whose url the account file is later expected to hold.
const QByteArray kUsersBlogs = Response(
    "<array><data><value><struct><member><name>blogid</name><value><string>7</string></value>"
    "</member><member><name>url</name><value><string>https://travel.example/</string></value>"
    "</member></struct></value></data></array>");

// The password with the characters that XML and encodings get wrong.
const QString kPassword = u"p&<\u00DF\u20ACss"_s;

QStringList Entries(const QListWidget* list) {
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        texts.append(list->item(row)->text());
    return texts;
}

class PostwickTest : public AmbrelTest {
protected:
    // The recorder answers Yes, so both the plain-http question and the removal confirmation go
    // ahead.
    void SetUp() override {
        AmbrelTest::SetUp();
        Platform::SetMessageBox(&boxes);
        boxes.answer = Platform::MessageBoxAnswer::Yes;
        postwick.reset(new CPostwick);
        postwick->SetWorkingFolder(AppDataFolder() + u'/');
    }

    // Adds an account through the page's Add button and the account dialog.
    void AddThroughPage(CNavigatorBloggingSettingsDlg& page, const QString& name) {
        // The check request sent when the dialog's OK is clicked takes this queued answer.
        server.answers.append({.body = kUsersBlogs});
        // The dialog runs modally inside the click below, so its fields are filled from a
        // zero-delay timer, which fires once the dialog's event loop is running.
        QTimer::singleShot(0, [name, this] {
            QWidget* dialog = QApplication::activeModalWidget();
            // An ASSERT inside this lambda leaves only the lambda, not the test.
            ASSERT_NE(dialog, nullptr);
            const auto set = [dialog](const char* field, const QString& text) {
                dialog->findChild<QLineEdit*>(QLatin1StringView(field))->setText(text);
            };
            set("accountName", name);
            set("xmlRpcAddress", QString::fromLatin1(server.Url()));
            set("user", u"ann"_s);
            set("password", kPassword);
            for (QPushButton* button : dialog->findChildren<QPushButton*>())
                if (button->text().contains(u"OK"_s))
                    button->click();
        });
        // The dialog this click opens is filled in and confirmed by the timer above.
        page.Button(1094)->click();
    }

    // Posts a note with the given body from a note folder and waits for the outcome.
    Postwick::PostResult Post(const QByteArray& body) {
        // The note has a title and a style block in its head and ends in a NUL byte. The post
        // tests expect only the body's DIV to be sent.
        const QString note = WriteFile(
            u"note/note.htm"_s,
            "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\"><HTML><HEAD>"
            "<TITLE>Trip</TITLE><STYLE type=\"text/css\" > BODY { COLOR : black; } </STYLE>"
            "</HEAD><BODY><DIV>" +
                body + "</DIV></BODY></HTML>" + QByteArray(1, '\0'));
        Postwick::PostResult outcome;
        bool done = false;
        EXPECT_EQ(postwick->PostNote(u"Trip & Co"_s, note,
                                     [&](const Postwick::PostResult& result) {
                                         outcome = result;
                                         done = true;
                                     }),
                  S_OK);
        // Waits up to 15 seconds; if the callback never comes, the default PostResult is returned
        // and the caller's checks fail.
        EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 15000));
        return outcome;
    }

    // An account "Travel" on the test server, the default, as the account dialog keeps it.
    void AddDefaultAccount() {
        // Afterwards the recorded check request and the plain-http question are cleared, so tests
        // see only what their own post causes.
        CNavigatorBloggingSettingsDlg page(postwick->GetAccountManager());
        AddThroughPage(page, u"Travel"_s);
        // The first account added becomes the default, as the suffix shows.
        ASSERT_EQ(Entries(page.AccountList()), QStringList{u"Travel (Default)"_s});
        server.requests.clear();
        boxes.shown.clear();
    }

    RecordingMessageBox boxes;
    BlogServer server;
    ReleasePtr<CPostwick> postwick;
};

TEST_F(PostwickTest, AccountsAreCheckedWithTheBlogKeptWithoutTheirPasswordAndRemoved) {
    CNavigatorBloggingSettingsDlg page(postwick->GetAccountManager());
    AddThroughPage(page, u"Travel"_s);
    // The check went to the blog with the password escaped, and the plain http address was
    // agreed to once.
    ASSERT_EQ(server.requests.size(), 1);
    const QByteArray check = server.requests[0].body;
    EXPECT_TRUE(check.contains("<methodName>blogger.getUsersBlogs</methodName>"));
    // The password's & and < arrive XML-escaped, and its non-ASCII letters arrive as UTF-8.
    EXPECT_TRUE(check.contains("<string>p&amp;&lt;\xC3\x9F\xE2\x82\xAC"
                               "ss</string>"))
        << check.toStdString();
    ASSERT_EQ(boxes.shown.size(), 1);

    // A second account on the same server, whose questions are not counted.
    AddThroughPage(page, u"Food"_s);

    // The password is in the owner-only file and nowhere else.
    QTest::qWait(50);
    const QByteArray stored = ReadFile(AppDataFolder() + u"/BlogAccounts.json"_s);
    EXPECT_TRUE(stored.contains("https://travel.example/"));
    // Neither the password's opening characters nor its last non-ASCII character may appear in the
    // account file.
    EXPECT_FALSE(stored.contains("p&<")) << stored.toStdString();
    EXPECT_FALSE(stored.contains("\xE2\x82\xAC"));
    const QString passwordFile = AppDataFolder() + u"/BlogPasswords.json"_s;
    // Owner read and write only; Qt reports the owner flags again as the User flags for the
    // current user.
    EXPECT_EQ(QFile::permissions(passwordFile),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);

    // Removing asks first, and takes the password with the account.
    boxes.shown.clear();
    // Row 0 is Food, since Travel is the account left afterwards.
    page.AccountList()->setCurrentRow(0);
    page.Button(1095)->click();
    // The one message box is the removal confirmation, answered Yes by the recorder.
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(Entries(page.AccountList()), QStringList{u"Travel (Default)"_s});
    QFile passwords(passwordFile);
    ASSERT_TRUE(passwords.open(QIODevice::ReadOnly));
    EXPECT_FALSE(passwords.readAll().contains("Food"));
}

TEST_F(PostwickTest, PostUploadsThePicturesFirstAndSaysWhereThePostIs) {
    AddDefaultAccount();
    WriteFile(u"note/pic one.png"_s, "PNGDATA");
    // Three answers in request order: the picture upload, the new post's id, and then the post
    // with its link.
    server.answers = {
        {.body = Response("<struct><member><name>url</name><value>https://media.example/p1.png"
                          "</value></member></struct>")},
        {.body = Response("<string>42</string>")},
        {.body = Response("<struct><member><name>link</name><value>https://travel.example/?p=42"
                          "</value></member></struct>")},
    };
    // Only the picture inside the note's folder is uploaded; the ../ one is left as it was, so
    // there are three requests in all.
    const Postwick::PostResult result =
        Post("Hi <img src=\"pic one.png\" alt=\"x\"> <img src=\"../elsewhere.png\">");

    EXPECT_TRUE(result.posted) << result.message.toStdString();
    EXPECT_EQ(result.link, u"https://travel.example/?p=42"_s);
    ASSERT_EQ(server.requests.size(), 3);
    const QByteArray media = server.requests[0].body;
    EXPECT_TRUE(media.contains("metaWeblog.newMediaObject"));
    // The picture file's bytes are sent base64-encoded.
    EXPECT_TRUE(media.contains("<base64>" + QByteArray("PNGDATA").toBase64() + "</base64>"));
    const QByteArray post = server.requests[1].body;
    EXPECT_TRUE(post.contains("metaWeblog.newPost"));
    EXPECT_TRUE(post.contains("<string>Trip &amp; Co</string>"));
    // The body only, with the uploaded picture's address; a picture outside the note's folder
    // is left as it was.
    EXPECT_TRUE(post.contains(
        "<string>&lt;DIV&gt;Hi &lt;img src=&quot;https://media.example/p1.png&quot;"
        " alt=&quot;x&quot;&gt; &lt;img src=&quot;../elsewhere.png&quot;&gt;&lt;/DIV&gt;"
        "</string>"))
        << post.toStdString();
    // The head, with its style block, is not part of the post.
    EXPECT_FALSE(post.contains("STYLE"));
}

TEST_F(PostwickTest, FailedPostsSayWhyInWords) {
    AddDefaultAccount();
    // A 300 ms limit keeps the silent row short.
    postwick->SetRequestTimeout(300);
    struct Row {
        const char* name;
        BlogServer::Answer answer;
        QString expected;
    };
    // Each row is one way the single request can go wrong, paired with words the message must
    // contain. The 50 MB stream has to be cut off at the 1 MB limit, and the redirect to another
    // host must not be followed, so every row makes exactly one request.
    const Row rows[] = {
        {"fault", {.body = Fault("Wrong password &amp; user.")}, u"Wrong password & user."_s},
        {"not XML-RPC",
         {.body = "<html><body>Welcome</body></html>"},
         u"not an XML-RPC response"_s},
        {"declarations",
         {.body = "<!DOCTYPE x [<!ENTITY a \"b\">]><methodResponse/>"},
         u"not well-formed XML-RPC"_s},
        {"time-out", {.silent = true}, u"did not answer in time"_s},
        {"50 MB", {.streamedBytes = 50 * 1024 * 1024}, u"larger than 1 MB"_s},
        {"other host",
         {.status = 307, .location = "http://127.0.0.2:9/xmlrpc.php"},
         u"was not followed"_s},
    };
    for (const Row& row : rows) {
        server.requests.clear();
        // Replaces the queue, so each post meets only its own row's answer.
        server.answers = {row.answer};
        const Postwick::PostResult result = Post("Hello");
        EXPECT_FALSE(result.posted) << row.name;
        EXPECT_TRUE(result.message.contains(row.expected))
            << row.name << ": " << result.message.toStdString();
        EXPECT_EQ(server.requests.size(), 1) << row.name;
    }
}

} // namespace
