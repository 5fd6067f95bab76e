#include "settings/Bool.h"
#include "settings/StorageRegistry.h"
#include "support/AmbrelTest.h"

#include <memory>

using namespace Settings;

namespace {

class StorageTest : public AmbrelTest {};

} // namespace

// A storage that outlived its registration would be written from freed memory at the next save.
TEST_F(StorageTest, AStorageIsRegisteredForItsLifetimeOnly) {
    auto flag = std::make_unique<Bool>(QStringLiteral("temporary"), true);
    const IStorage* storage = flag.get();
    EXPECT_TRUE(StorageRegistry::Contains(storage));
    flag.reset();
    EXPECT_FALSE(StorageRegistry::Contains(storage));
}
