// The address sanitizer's settings for every fuzz target, linked into each of them.
//
// Freed memory stays with the sanitizer's allocator instead of going back to the system
// every few seconds: each run frees what it made (a page, a tree of tags), and memory handed
// back was faulted in afresh by the next runs, a fifth of the page target's time between
// mutations.
//
// Freed memory waits in a quarantine of 32 MB rather than 256 MB before it is used again:
// each run's frees pushed the allocator on through fresh memory, faulted in and cleared,
// until a quarter gigabyte had gone by, which cost the page target two thirds of its runs.
// 32 MB is more than a run of these input sizes frees, so a use after free within a run, or
// from one run into the next, is still caught.
//
// Each allocation and free records ten frames of its stack instead of thirty: the sanitizer
// walks and stores that stack at every one of them, and the engine's targets make thousands
// a run. Ten frames still reach from the allocator, through the standard library's containers,
// to the code of ours that asked and its callers; the stack of the faulty access itself is
// reported in full.
extern "C" const char* __asan_default_options() {
  return "allocator_release_to_os_interval_ms=-1:quarantine_size_mb=32:malloc_context_size=10";
}
