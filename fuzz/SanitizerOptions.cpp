// The address sanitizer's settings for every fuzz target, linked into each of them.
//
// Freed memory stays with the sanitizer's allocator instead of going back to the system
// every few seconds: each run frees what it made (a page, a tree of tags), and memory handed
// back was faulted in afresh by the next runs, a fifth of the page target's time between
// mutations. Detection is unchanged.
extern "C" const char* __asan_default_options() { return "allocator_release_to_os_interval_ms=-1"; }
