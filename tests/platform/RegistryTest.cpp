#include "platform/Registry.h"
#include "support/AmbrelTest.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

namespace {

using namespace Qt::StringLiterals;

class RegistryTest : public AmbrelTest {};

// A program killed while it took the file's lock leaves the lock empty; the next write goes
// ahead at once instead of freezing its program until the lock is half a minute old.
TEST_F(RegistryTest, AnEmptyLockLeftByAKilledWriterDoesNotHoldUpTheNextWrite) {
    const QString key = uR"(SOFTWARE\Brindle\Quillmark Ambrel\Recent)"_s;
    ASSERT_TRUE(Platform::Registry::SetUserValue(key, u"Item"_s, u"before"_s));
    QFile lock(Platform::Registry::UserFile() + u".lock"_s);
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    ASSERT_TRUE(lock.setFileTime(QDateTime::currentDateTime().addSecs(-5),
                                 QFileDevice::FileModificationTime));
    lock.close();

    QElapsedTimer took;
    took.start();
    EXPECT_TRUE(Platform::Registry::SetUserValue(key, u"Item"_s, u"after"_s));
    EXPECT_LT(took.elapsed(), 10000) << "the write waited for the abandoned lock";
    EXPECT_EQ(Platform::Registry::UserValue(key, u"Item"_s).toString(), u"after"_s);
}

} // namespace
