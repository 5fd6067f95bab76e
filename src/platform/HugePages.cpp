#include "platform/HugePages.h"

#include <sys/mman.h>

#include <cstdint>

namespace Platform {

void AdviseHugePages(void* data, std::size_t size) {
    // The advice covers whole huge pages inside the buffer, so that no memory beside it
    // changes how it is kept.
    constexpr std::uintptr_t kHugePage = std::uintptr_t(2) << 20;
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t first = (start + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t end = (start + size) & ~(kHugePage - 1);
    if (end > first)
        madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
}

} // namespace Platform
