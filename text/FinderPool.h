#pragma once
// CFinderPool: the memory of one analyser's finder nodes. A page of some megabytes makes
// tens of thousands of nodes at once and drops them together; taken one by one from the
// general heap, their allocation and release were a large part of the analysis. Here they
// are cut in order from large chunks, a released node's room is kept on a list by size and
// given to the next node of that size (an incremental re-parse drops and makes a few nodes
// per edit, so the pool does not grow with the edits), and the chunks go back together when
// the analyser goes. The chunks grow from a small first one: most analysers read one tag or a
// short text and make a handful of nodes, and a chunk of the full size for each of them cost
// more than their analysis (the address sanitizer maps, poisons and unmaps a large block each
// time).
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
  static constexpr std::size_t kChunkBytes = 256 * 1024;
  static_assert(kLargestCut <= kFirstChunkBytes);

  struct FreeCell {
    FreeCell* next;
  };

  static std::size_t Rounded(std::size_t size) { return (size + kAlignment - 1) / kAlignment * kAlignment; }
  void Release(void* cell, std::size_t cut) noexcept;
  // The size of the index-th chunk: the first one's, doubled with each chunk up to kChunkBytes.
  static std::size_t ChunkBytes(std::size_t index);

  std::vector<char*> m_chunks;
  char* m_cursor = nullptr;
  char* m_end = nullptr;
  // By cut size in steps of kAlignment.
  FreeCell* m_free[kLargestCut / kAlignment + 1] = {};
};
