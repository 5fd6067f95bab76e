/*
 * Tests the data store service: a single service that owns the catalog file, covering creation,
 * shut-down, saving, property editing, suspension, refusal of broken catalogs and removal of files
 * left by a killed save. SetUp takes the host and asks it for the catalog path. Service() returns
 * the live service or creates one with that host. So after Shutdown the next call opens the
 * catalog again from disk, which is how the tests read back what was saved. Create calls any
 * creator through a member pointer and collects the new identifier through a UnicodeStringPtr
 * bound to a QString. Property reads one property back the same way.
 */
#include "CatalogTestSupport.h"

#include "catalog/IDataStoreService.h"
#include "common/ReleasePtr.h"
#include "dataexchange/CBasicStringIDReporter.h"
#include "dataexchange/CRecursiveChildrenReporter.h"
#include "dataexchange/WProperties.h"
#include "libs/toolwell/IDataStoreHost.h"
#include "support/FileSizeLimit.h"
#include "support/FileWatch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>
#include <initializer_list>
#include <utility>

namespace {

using DataExchange::IProperties;
using Creator = HRESULT (IDataStoreService::*)(IProperties*, IUnicodeString*);
// Identifier of the organization's root, used as the parent when children or descendants are
// reported.
const QString kRoot = QStringLiteral("root");

// Builds a property bag from UTF-8 pairs. An empty list gives an empty bag, which SetProperties
// answers with S_FALSE. Callers pass get() inside the call's full expression, so the bag outlives
// the call.
ReleasePtr<IProperties>
Properties(std::initializer_list<std::pair<const char*, const char*>> pairs) {
    ReleasePtr<IProperties> properties(DataExchange::CreateProperties());
    for (const auto& [name, value] : pairs)
        properties->SetProperty(QString::fromUtf8(name), QString::fromUtf8(value));
    return properties;
}

class DataStoreServiceTest : public AmbrelTest {
protected:
    void SetUp() override {
        AmbrelTest::SetUp();
        m_host.reset(GetDataStoreHost());
        m_host->GetCatalogPath(&m_catalog, nullptr);
    }

    // After Shutdown, GetDataStoreService gives null, so this creates and opens a fresh service
    // over the same file.
    IDataStoreService* Service() {
        IDataStoreService* service = GetDataStoreService();
        return service != nullptr ? service : CreateDataStoreService(m_host.get());
    }

    // EXPECT rather than ASSERT, so a failed creation yields an empty identifier and the test goes
    // on. Properties default to null for the folder and document creators.
    QString Create(Creator create, IProperties* properties = nullptr) {
        QString id;
        UnicodeStringPtr sink(&id);
        EXPECT_EQ((Service()->*create)(properties, &sink), S_OK);
        return id;
    }
    QString Note(const char* title) {
        return Create(&IDataStoreService::CreateNote, Properties({{"title", title}}).get());
    }
    QString Folder() { return Create(&IDataStoreService::CreateFolder); }

    // A property the item lacks leaves the value empty, which the replacement check relies on.
    QString Property(const QString& id, const QString& name) {
        ReleasePtr<IProperties> properties(DataExchange::CreateProperties());
        Service()->GetProperties(id, properties.get());
        QString value;
        UnicodeStringPtr sink(&value);
        properties->GetProperty(name, &sink);
        return value;
    }

    ReleasePtr<IDataStoreHost> m_host;
    QString m_catalog;
};

// A navigator killed between writing its new catalog under a temporary name and renaming it
// leaves that file behind; the next start removes it, and nothing else.
TEST_F(DataStoreServiceTest, OpeningRemovesTheNewCatalogThatAKilledSaveLeft) {
    const QString folder = QFileInfo(m_catalog).absolutePath();
    ASSERT_TRUE(QDir().mkpath(folder));
    // Only "catalog.xml." with the six-character suffix counts as left by a save. The backup,
    // another file's temporary and a seven-character suffix must all survive.
    const QStringList left{QStringLiteral("catalog.xml.Tx4yFV")};
    const QStringList kept{QStringLiteral("catalog.xml.bak"), QStringLiteral("other.xml.Tx4yFV"),
                           QStringLiteral("catalog.xml.Tx4yFV2")};
    for (const QString& name : left + kept) {
        QFile file(folder + u'/' + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // The service opens the catalog when it is first created, and that is when the clean-up runs.
    ASSERT_NE(Service(), nullptr);
    for (const QString& name : left)
        EXPECT_FALSE(QFile::exists(folder + u'/' + name)) << name.toStdString();
    for (const QString& name : kept)
        EXPECT_TRUE(QFile::exists(folder + u'/' + name)) << name.toStdString();
}

TEST_F(DataStoreServiceTest, ServiceIsCreatedOnceAndShutdownSaves) {
    // Without a host no service is made, and a later call with one still succeeds.
    EXPECT_EQ(CreateDataStoreService(nullptr), nullptr);
    IDataStoreService* service = CreateDataStoreService(m_host.get());
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(CreateDataStoreService(m_host.get()), service);

    // A change made while a write is under way reaches the file by the shut-down.
    const QString id = Note("kept");
    int written = 0;
    service->SetSaveFinishedHandler([&] { ++written; });
    // Shutdown(1) must wait for this write and still carry "later", created while it ran. The
    // handler fires once for the save that finishes.
    ASSERT_EQ(service->BeginSave(), S_OK);
    const QString later = Note("later");
    service->Shutdown(1);
    EXPECT_EQ(written, 1);
    EXPECT_EQ(GetDataStoreService(), nullptr);
    // Service() inside Property reopens the catalog, so both titles are read from the file.
    EXPECT_EQ(Property(id, QStringLiteral("title")), QStringLiteral("kept"));
    EXPECT_EQ(Property(later, QStringLiteral("title")), QStringLiteral("later"));
}

TEST_F(DataStoreServiceTest, LinkingTheSamePathTwiceHandsOutTheFirstDocument) {
    const Creator document = &IDataStoreService::CreateDocument;
    const auto linked = Properties({{"path", "/home/user/it's.pdf"}, {"linked", "true"}});
    const QString first = Create(document, linked.get());
    EXPECT_EQ(Create(document, linked.get()), first);
    // Stored copies have an empty path; they are distinct documents.
    const auto copy = Properties({{"path", ""}, {"filename", "a.pdf"}});
    // Each stored copy gets an identifier of its own. With the linked one that makes three
    // children of the root.
    EXPECT_NE(Create(document, copy.get()), Create(document, copy.get()));
    DataExchange::CBasicStringIDReporter children;
    Service()->ReportChildren(kRoot, &children);
    EXPECT_EQ(children.StringIDs().size(), 3);
}

TEST_F(DataStoreServiceTest, SetReplacesAllPropertiesAndUpdateReplacesNamedOnes) {
    const QString id =
        Create(&IDataStoreService::CreateNote,
               Properties({{"title", "Old"}, {"type", "note"}, {"size", "5,4"}}).get());
    // Update touches only the named property, so "size" keeps its value.
    EXPECT_EQ(Service()->UpdateProperties(id, Properties({{"title", "New"}}).get()), S_OK);
    EXPECT_EQ(Property(id, QStringLiteral("title")), QStringLiteral("New"));
    EXPECT_EQ(Property(id, QStringLiteral("size")), QStringLiteral("5,4"));

    // An empty bag replaces nothing and reports S_FALSE; a non-empty one drops every property it
    // does not name.
    EXPECT_EQ(Service()->SetProperties(id, Properties({}).get()), S_FALSE);
    EXPECT_EQ(Property(id, QStringLiteral("size")), QStringLiteral("5,4"));
    EXPECT_EQ(Service()->SetProperties(id, Properties({{"open", "true"}}).get()), S_OK);
    EXPECT_EQ(Property(id, QStringLiteral("open")), QStringLiteral("true"));
    EXPECT_TRUE(Property(id, QStringLiteral("size")).isEmpty());

    // A name that is not a valid element name, and an unknown identifier, both fail.
    EXPECT_EQ(Service()->SetProperties(id, Properties({{"bad name", "x"}}).get()), E_FAIL);
    EXPECT_EQ(
        Service()->UpdateProperties(QStringLiteral("missing"), Properties({{"a", "x"}}).get()),
        E_FAIL);
}

TEST_F(DataStoreServiceTest, SuspendedServiceRefusesEverythingAndLeavesTheFileAlone) {
    const QString id = Note("t");
    // Taken after the note was created, so a later difference shows what the first save after
    // Resume wrote.
    const QByteArray before = ReadFile(m_catalog);
    ASSERT_EQ(Service()->Suspend(), S_OK);
    EXPECT_EQ(Service()->Save(), E_FAIL);
    EXPECT_EQ(Service()->CreateFolder(nullptr, nullptr), E_FAIL);
    EXPECT_EQ(Service()->UpdateProperties(id, Properties({{"title", "u"}}).get()), E_FAIL);
    CRecursiveChildrenReporter descendants;
    // Reads are refused while suspended, just as writes are.
    EXPECT_EQ(Service()->ReportDescendants(kRoot, &descendants), E_FAIL);
    EXPECT_EQ(ReadFile(m_catalog), before);

    ASSERT_EQ(Service()->Resume(), S_OK);
    EXPECT_EQ(Service()->Save(), S_OK);
    EXPECT_NE(ReadFile(m_catalog), before);
    EXPECT_EQ(Property(id, QStringLiteral("title")), QStringLiteral("t"));
}

TEST_F(DataStoreServiceTest, CatalogsThatFailToLoadAreRefusedAndSurviveShutdownUntouched) {
    // 600 nested elements, well past the depth a load accepts.
    const QByteArray deep =
        QByteArray("<child uuidref=\"x\">").repeated(600) + QByteArray("</child>").repeated(600);
    // Elements one level short of the bound, with text at the bound.
    const QByteArray deepText = QByteArray("<child uuidref=\"x\">").repeated(509) + "x" +
                                QByteArray("</child>").repeated(509);
    const QByteArray good = CatalogText("", "");
    const QList<QByteArray> broken = {
        QByteArray("<archive><items></archive>"), // malformed
        good.left(good.size() / 2),               // truncated
        QByteArray(),                             // empty
        QByteArray("<?xml version=\"1.0\"?>"),    // no document element
        CatalogText(deep.constData(), ""),        // nested beyond the bound
        CatalogText(deepText.constData(), ""),    // its text nested beyond the bound
    };
    // Each broken file gets a fresh service, since the previous one was shut down. Open, create
    // and save must fail, and shut-down must neither rewrite the file nor leave a temporary beside
    // it.
    for (const QByteArray& content : broken) {
        SCOPED_TRACE(content.left(60).toStdString());
        // WriteFile takes a path relative to the home, hence the home and its slash are cut off.
        WriteFile(QFileInfo(m_catalog).absoluteFilePath().mid(Home().size() + 1), content);
        IDataStoreService* service = CreateDataStoreService(m_host.get());
        ASSERT_NE(service, nullptr);
        EXPECT_EQ(service->Open(), E_FAIL);
        EXPECT_EQ(service->CreateNote(Properties({{"title", "t"}}).get(), nullptr), E_FAIL);
        EXPECT_EQ(service->Save(), E_FAIL);
        service->Shutdown(1);
        EXPECT_EQ(ReadFile(m_catalog), content);
        EXPECT_EQ(QDir(QFileInfo(m_catalog).path()).entryList(QDir::Files),
                  QStringList{QStringLiteral("catalog.xml")});
    }
}

TEST_F(DataStoreServiceTest, SaveWritesTheFileOnlyAfterTheCatalogChanged) {
    const QString note = Note("n");
    const QString folder = Create(&IDataStoreService::CreateFolder,
                                  Properties({{"title", "f"}, {"type", "folder"}}).get());
    const QString bare = Folder();
    ASSERT_EQ(Service()->Save(), S_OK);

    // The watch starts before the action, so a write made by the action itself, such as one at
    // shut-down, counts too.
    const auto expectUntouched = [&](const char* what, const std::function<void()>& act) {
        const FileWatch watch(m_catalog);
        act();
        EXPECT_EQ(Service()->Save(), S_OK) << what;
        EXPECT_TRUE(watch.Untouched()) << what;
    };
    expectUntouched("reading", [&] {
        ReleasePtr<IProperties> read(DataExchange::CreateProperties());
        Service()->GetProperties(note, read.get());
        Service()->GetProperties(bare, read.get()); // makes its empty "properties" element
        CRecursiveChildrenReporter descendants;
        Service()->ReportDescendants(kRoot, &descendants);
    });
    // Replacing the last property by its own value would rebuild the same document.
    expectUntouched("same last value", [&] {
        // The note's only property, set to its current value.
        Service()->UpdateProperties(note, Properties({{"title", "n"}}).get());
    });
    expectUntouched("reloading", [&] {
        // Shut-down and reopening must not rewrite an unchanged catalog. The no-op update after it
        // checks that a catalog read back from disk is compared the same way.
        Service()->Shutdown(1);
        Service();
    });
    expectUntouched("same last value, read back", [&] {
        Service()->UpdateProperties(note, Properties({{"title", "n"}}).get());
    });

    // Every one of these must reach the file on the next save.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"note", [&] { Note("x"); }},
        {"folder", [&] { Folder(); }},
        {"document", [&] { Create(&IDataStoreService::CreateDocument); }},
        {"set",
         [&] {
             Service()->SetProperties(bare, Properties({{"title", "b"}}).get());
         }},
        {"rename",
         [&] {
             Service()->UpdateProperties(note, Properties({{"title", "m"}}).get());
         }},
        {"same value, moved last",
         [&] {
             // The folder holds title and type. Updating title with its own value moves it after
             // type, so the document does change.
             Service()->UpdateProperties(folder, Properties({{"title", "f"}}).get());
         }},
        {"move", [&] { Service()->MoveItem(note, folder); }},
        {"move before", [&] { Service()->MoveItemBefore(bare, folder, note); }},
        {"delete", [&] { Service()->DeleteItem(bare); }},
    };
    for (const auto& [what, change] : changes) {
        const FileWatch watch(m_catalog);
        change();
        EXPECT_EQ(Service()->Save(), S_OK) << what;
        EXPECT_FALSE(watch.Untouched()) << what;
    }
    // A catalog removed behind the navigator's back is written again, though nothing changed.
    ASSERT_TRUE(QFile::remove(m_catalog));
    EXPECT_EQ(Service()->Save(), S_OK);
    EXPECT_TRUE(QFile::exists(m_catalog));
}

TEST_F(DataStoreServiceTest, AFailedSaveLeavesTheOldCatalogWhole) {
    Note("n");
    ASSERT_EQ(Service()->Save(), S_OK);
    const QByteArray old = ReadFile(m_catalog);
    Create(
        &IDataStoreService::CreateFolder,
        Properties({{"title", "A title far too long to fit in what is left of the disk"}}).get());
    {
        // Writes are capped 8 bytes above the old catalog's size, which the longer catalog
        // exceeds, so the save fails partway.
        const FileSizeLimit full(old.size() + 8);
        EXPECT_EQ(Service()->Save(), E_FAIL);
    }
    // The failed write went to a temporary, which is gone; the old file is intact.
    EXPECT_EQ(ReadFile(m_catalog), old);
    EXPECT_EQ(QDir(QFileInfo(m_catalog).path()).entryList(QDir::Files),
              QStringList{QStringLiteral("catalog.xml")});
    // The caller learns which file failed and why, to tell the user.
    QString path;
    QString reason;
    UnicodeStringPtr pathSink(&path);
    UnicodeStringPtr reasonSink(&reason);
    // S_OK means an error is on record; the path is the catalog's, not the temporary's.
    EXPECT_EQ(Service()->GetSaveError(&pathSink, &reasonSink), S_OK);
    EXPECT_EQ(path, m_catalog);
    EXPECT_EQ(reason, QStringLiteral("File too large"));

    ASSERT_EQ(Service()->Save(), S_OK) << "the change waits for the next save";
    // A successful save clears the recorded error, so S_FALSE follows.
    EXPECT_EQ(Service()->GetSaveError(&pathSink, &reasonSink), S_FALSE);
}

} // namespace
