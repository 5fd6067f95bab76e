// Linked into a program (the navigator, its benchmarks), this asks the allocator to keep the
// program's heap in huge pages. A large notebook's model is a few hundred megabytes of small
// objects: in huge pages its first touch costs a few thousand page faults instead of some
// fifty thousand, and on a virtual machine those faults were most of the start. Only advice:
// without huge pages the kernel gives ordinary ones.

#include <mimalloc.h>

namespace {

void AskForHugePages(int, char**, char**) {
    mi_option_enable(mi_option_large_os_pages);
}

// Run before any library's start-up code, so that the allocator's very first memory, which
// the model's load fills too, already takes the advice.
[[gnu::section(".preinit_array"),
  gnu::used]] void (*const kAskForHugePages)(int, char**, char**) = AskForHugePages;

} // namespace
