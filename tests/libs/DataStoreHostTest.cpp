#include "common/ReleasePtr.h"
#include "libs/toolwell/IDataStoreHost.h"
#include "libs/toolwell/ItemIdentifier.h"
#include "support/AmbrelTest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

class DataStoreHostTest : public AmbrelTest {
protected:
    void SetUp() override {
        AmbrelTest::SetUp();
        host.reset(GetDataStoreHost());
    }
    QString StoreFolder() const { return AppDataFolder() + QStringLiteral("/Catalog"); }
    ReleasePtr<IDataStoreHost> host;
};

// Where the store lies every notebook test reads; here, how its item folders are made.
TEST_F(DataStoreHostTest, ItemFoldersAreMadeOnlyWhenAskedForUnderEitherCaseOfTheirId) {
    QString folder;
    const QString id = NewItemIdentifier();
    EXPECT_EQ(id, id.toUpper());
    EXPECT_EQ(host->GetItemFolder(&folder, id, false), 0);
    EXPECT_FALSE(QFileInfo::exists(StoreFolder() + u'/' + id));

    EXPECT_EQ(host->GetItemFolder(&folder, id, true), 1);
    EXPECT_EQ(folder, StoreFolder() + u'/' + id);
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(host->GetItemFolder(&folder, id, false), 1);
    EXPECT_EQ(host->GetItemFolder(&folder, id.toLower(), true), 1) << "either case is an id";
}

// What an identifier looks like is tested with the formats; here, that nothing else becomes a
// folder and that a link in the store is never taken for one.
TEST_F(DataStoreHostTest, OnlyAnIdentifierMakesAFolderAndALinkIsNotTrusted) {
    QString folder;
    EXPECT_EQ(host->GetItemFolder(&folder, QStringLiteral("../x"), true), 0);
    EXPECT_FALSE(QFileInfo::exists(AppDataFolder() + QStringLiteral("/x")));

    const QString id = NewItemIdentifier();
    ASSERT_TRUE(QDir().mkpath(StoreFolder()));
    ASSERT_TRUE(QDir().mkpath(Home() + QStringLiteral("/elsewhere")));
    ASSERT_TRUE(QFile::link(Home() + QStringLiteral("/elsewhere"), StoreFolder() + u'/' + id));
    EXPECT_EQ(host->GetItemFolder(&folder, id, false), 0);
    EXPECT_EQ(host->GetItemFolder(&folder, id, true), 0);
}

} // namespace
