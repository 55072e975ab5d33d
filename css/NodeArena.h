#pragma once
// Memory for the CSS parser's many small objects: regions, tokens and simple selectors. A
// long sheet makes hundreds of thousands of them at once and drops them together; taken one
// by one from the general heap, their pages were the larger part of the parse's time (every
// new page faulted in, and the tree spread over more pages than the processor keeps mapped).
// They are cut in order from large aligned blocks, which the system is asked to back with
// large pages; each block counts the objects it holds and goes back when the last one goes
// (the last few such blocks are kept for the next parse, already touched, rather than given
// back to the system).
// A block a thread cuts from is started over once everything cut from it has gone, so parses
// of short texts one after another keep using the same memory.
//
// Threads: each thread cuts from a block of its own; an object may be freed on any thread
// (the counts are atomic). A block outlives the thread that cut it while its objects live.
// With the address sanitizer on, freed room is poisoned until it is cut again.
#include <cstddef>

namespace cssarena {

// Larger requests go to the general heap.
constexpr std::size_t kLargestCut = 512;

void* Allocate(std::size_t size);
// size is the one given to Allocate.
void Free(void* p, std::size_t size) noexcept;
// Gives the emptied blocks kept for the next parse back to the system, as a heap's trim does
// (a benchmark of first parses starts each run so).
void GiveBackSpares() noexcept;

}  // namespace cssarena

// The class-wide allocation of a parser object.
#define QV_CSS_ARENA_OBJECT                                                                    \
  static void* operator new(std::size_t size) { return cssarena::Allocate(size); }            \
  static void operator delete(void* p, std::size_t size) noexcept { cssarena::Free(p, size); }
