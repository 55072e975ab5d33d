// CGlobalMem: the holder the data object builds its blocks in (declared in DataObj.h).
#include <cstring>
#include <utility>

#include "foundation/DataObj.h"

// Keeps one global memory handle with a flag telling whether this holder must free it. Moving
// carries both over and empties the source, so two holders don't free one block. Free releases
// only an owned block, but forgets the handle either way.
CGlobalMem::CGlobalMem(CGlobalMem&& other) noexcept : m_hGlobal(other.m_hGlobal), m_bOwned(other.m_bOwned) {
  other.m_hGlobal = nullptr;
  other.m_bOwned = FALSE;
}

CGlobalMem& CGlobalMem::operator=(CGlobalMem&& other) noexcept {
  if (this != &other) {
    Free();
    m_hGlobal = std::exchange(other.m_hGlobal, nullptr);
    m_bOwned = std::exchange(other.m_bOwned, FALSE);
  }
  return *this;
}

CGlobalMem::~CGlobalMem() { Free(); }

void CGlobalMem::Free() {
  if (m_hGlobal && m_bOwned) GlobalFree(m_hGlobal);
  m_hGlobal = nullptr;
  m_bOwned = FALSE;
}

HGLOBAL CGlobalMem::Detach() {
  m_bOwned = FALSE;
  return std::exchange(m_hGlobal, nullptr);
}

// The copy is marked unowned: its holder's destructor leaves the block allocated.
CGlobalMem CGlobalMem::Duplicate() const { return CGlobalMem(GlobalDuplicate(m_hGlobal), FALSE); }

BOOL CGlobalMem::AssignCopyOf(HGLOBAL other) {
  const SIZE_T size = GlobalSize(other);
  const void* source = GlobalLock(other);
  if (!source) return FALSE;
  // A failed GlobalReAlloc leaves the old block valid, so m_hGlobal changes only on success.
  HGLOBAL target = m_hGlobal ? GlobalReAlloc(m_hGlobal, size, GMEM_MOVEABLE) : GlobalAlloc(GHND, size);
  if (target) {
    // A resized block keeps its earlier ownership flag.
    if (!m_hGlobal) m_bOwned = TRUE;
    m_hGlobal = target;
    if (size) std::memcpy(GlobalLock(target), source, size);
    GlobalUnlock(target);
  }
  GlobalUnlock(other);
  return target ? TRUE : FALSE;
}

BOOL CGlobalMem::SetBytes(const void* bytes, SIZE_T count) {
  Free();
  HGLOBAL block = GlobalAlloc(GHND, count);
  if (!block) return FALSE;
  // GHND zeroes the block, so null bytes with count 16 give 16 zero bytes.
  if (count && bytes) {
    std::memcpy(GlobalLock(block), bytes, count);
    GlobalUnlock(block);
  }
  // The caller decides who keeps the block (a data object's record takes it by Detach).
  m_hGlobal = block;
  m_bOwned = TRUE;
  return TRUE;
}
