#pragma once
// CFinderPool: the memory of one analyser's finder nodes. A page of some megabytes makes
// tens of thousands of nodes at once and drops them together; taken one by one from the
// general heap, their allocation and release were a large part of the analysis. Here they
// are cut in order from chunks, a released node's room is kept on a list by size and
// given to the next node of that size (an incremental re-parse drops and makes a few nodes
// per edit, so the pool does not grow with the edits), and the chunks go back together when
// the analyser goes. The first chunk is small and each next one twice the last, up to a
// largest: an analyser of a short text (a tag, an attribute, a charset check) costs a few
// kilobytes rather than a large block mapped and unmapped for it.
//
// Each cut carries a small head naming its pool, so a node finds its way back whoever
// deletes it; a node made with plain new names none and goes back to the heap.
//
// Threads: a pool belongs to one analyser and is used, like it, by one thread at a time.
// With the address sanitizer on, released room is poisoned until it is cut again.
#include <cstddef>
#include <vector>

class CFinderPool {
 public:
  CFinderPool() = default;
  CFinderPool(const CFinderPool&) = delete;
  CFinderPool& operator=(const CFinderPool&) = delete;
  ~CFinderPool();

  // Room for an object of size bytes, headed by this pool.
  void* Allocate(std::size_t size);
  // Room for an object of size bytes from the general heap, headed by no pool.
  static void* AllocateUnpooled(std::size_t size);
  // Gives back room from either of the above.
  static void Free(void* p) noexcept;

 private:
  static constexpr std::size_t kAlignment = 16;
  static constexpr std::size_t kLargestCut = 1024;
  static constexpr std::size_t kFirstChunkBytes = 4 * 1024;
  static constexpr std::size_t kLargestChunkBytes = 256 * 1024;

  struct FreeCell {
    FreeCell* next;
  };

  static std::size_t Rounded(std::size_t size) { return (size + kAlignment - 1) / kAlignment * kAlignment; }
  // The size of the pool's chunk of that index.
  static std::size_t ChunkBytes(std::size_t index);
  void Release(void* cell, std::size_t cut) noexcept;

  std::vector<char*> m_chunks;
  char* m_cursor = nullptr;
  char* m_end = nullptr;
  // By cut size in steps of kAlignment.
  FreeCell* m_free[kLargestCut / kAlignment + 1] = {};
};
