#pragma once

#include <cstddef>

namespace Platform {

// Asks the kernel to back the untouched memory at data with huge pages where it can. A large
// buffer filled once (a big notebook's catalog text) then costs a few hundred page faults
// instead of tens of thousands, which on a virtualised machine is most of its start. Only
// advice: on a kernel without huge pages, or for a buffer smaller than one, nothing changes.
void AdviseHugePages(void* data, std::size_t size);

} // namespace Platform
