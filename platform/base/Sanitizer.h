#pragma once
// Whether the address sanitizer instruments this build (QV_ADDRESS_SANITIZER), and how a pool
// tells it which of its slots are free (QV_POISON / QV_UNPOISON; nothing in other builds).
// Pools that cut small objects from their own blocks hide those objects from the sanitizer:
// they either poison their free slots or, where that is not enough, take each object from the
// general heap in a sanitizer build, so that a use after free or an overrun is still caught.
// Compilers differ in how they say it: GCC defines __SANITIZE_ADDRESS__, clang answers
// __has_feature(address_sanitizer) (and only its newer versions define the macro too).
#if defined(__SANITIZE_ADDRESS__)
#define QV_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QV_ADDRESS_SANITIZER 1
#endif
#endif

#if defined(QV_ADDRESS_SANITIZER)
#include <sanitizer/asan_interface.h>
#define QV_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define QV_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define QV_POISON(p, n) ((void)(p), (void)(n))
#define QV_UNPOISON(p, n) ((void)(p), (void)(n))
#endif
