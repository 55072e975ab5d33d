/*
 * Cuts storage from chunks and takes it back by way of a head written before each object. Allocate
 * tries the free list of the rounded size, then the current chunk, then a new one; Free reads the
 * head to choose between pool and heap. A pool must outlive its objects, whose heads point to it.
 */
#include "text/FinderPool.h"

#include <new>

#include "platform/base/Sanitizer.h"

namespace {

// The head before every object: the pool it came from (null for the heap) and the size of the
// cut, head included. Its size keeps the object aligned.
struct alignas(16) CutHead {
  CFinderPool* pool;
  std::size_t cut;
};

CutHead* HeadOf(void* p) { return reinterpret_cast<CutHead*>(static_cast<char*>(p) - sizeof(CutHead)); }

}  // namespace

CFinderPool::~CFinderPool() {
  for (std::size_t i = 0; i < m_chunks.size(); ++i) {
    // The size is worked out again from the index, so m_chunks must keep its order of creation.
    QV_UNPOISON(m_chunks[i], ChunkBytes(i));
    ::operator delete(m_chunks[i], std::align_val_t{kAlignment});
  }
}

std::size_t CFinderPool::ChunkBytes(std::size_t index) {
  std::size_t bytes = kFirstChunkBytes;
  while (index-- > 0 && bytes < kChunkBytes) bytes *= 2;
  return bytes;
}

void* CFinderPool::Allocate(std::size_t size) {
  // With a 16-byte head, 40 bytes become 56, rounded to a cut of 64, which uses list 4.
  const std::size_t cut = Rounded(size + sizeof(CutHead));
  if (cut > kLargestCut) return AllocateUnpooled(size);
  char* cell;
  if (FreeCell*& list = m_free[cut / kAlignment]) {
    cell = reinterpret_cast<char*>(list);
    // The link lies inside the poisoned cell, so this must precede the read of list->next.
    QV_UNPOISON(cell, cut);
    list = list->next;
  } else {
    if (static_cast<std::size_t>(m_end - m_cursor) < cut) {
      const std::size_t bytes = ChunkBytes(m_chunks.size());
      char* chunk = static_cast<char*>(::operator new(bytes, std::align_val_t{kAlignment}));
      m_chunks.push_back(chunk);
      QV_POISON(chunk, bytes);
      m_cursor = chunk;
      m_end = chunk + bytes;
    }
    cell = m_cursor;
    m_cursor += cut;
    QV_UNPOISON(cell, cut);
  }
  auto* head = new (cell) CutHead{this, cut};
  return head + 1;
}

void* CFinderPool::AllocateUnpooled(std::size_t size) {
  void* cell = ::operator new(size + sizeof(CutHead), std::align_val_t{kAlignment});
  auto* head = new (cell) CutHead{nullptr, 0};
  return head + 1;
}

void CFinderPool::Free(void* p) noexcept {
  if (!p) return;
  CutHead* head = HeadOf(p);
  if (CFinderPool* pool = head->pool) {
    pool->Release(head, head->cut);
    return;
  }
  ::operator delete(head, std::align_val_t{kAlignment});
}

void CFinderPool::Release(void* cell, std::size_t cut) noexcept {
  auto* freed = new (cell) FreeCell{m_free[cut / kAlignment]};
  m_free[cut / kAlignment] = freed;
  // Poisoned last, because the link has just been written into the cell.
  QV_POISON(cell, cut);
}
