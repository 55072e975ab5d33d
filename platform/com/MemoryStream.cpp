/*
 * Implements IStream over a movable global memory block. Each stream holds a shared pointer to the
 * block and a position of its own, so a write through one clone is seen by the others while their
 * positions stay put. The block's length is not cached: reads, writes and seeks from the end ask
 * GlobalSize anew, because another clone may have resized it. The block is locked only around each
 * copy, which leaves it free to be reallocated between calls.
 */
#include "platform/com/MemoryStream.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/com/RefCounted.h"

const IID IID_ISequentialStream = {0x0c733a30, 0x2a1c, 0x11ce, {0xad, 0xe5, 0x00, 0xaa, 0x00, 0x44, 0x77, 0x3d}};
const IID IID_IStream = {0x0000000c, 0x0000, 0x0000, {0xc0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

namespace {

// The block shared by a stream and its clones; freed with the last of them when asked to.
struct SharedBlock {
  HGLOBAL memory = nullptr;
  // Stays false until CreateStreamOnHGlobal has passed its checks, so a failed creation does not
  // free the caller's block.
  bool deleteOnRelease = false;
  ~SharedBlock() {
    if (deleteOnRelease) GlobalFree(memory);
  }
};

class CMemoryStream final : public IStream, public CRefCounted {
 public:
  explicit CMemoryStream(std::shared_ptr<SharedBlock> block) : m_block(std::move(block)) {}

  QV_IUNKNOWN_MEMBERS

  HGLOBAL Memory() const { return m_block->memory; }

  HRESULT Read(void* pv, ULONG cb, ULONG* pcbRead) override {
    if (pcbRead) *pcbRead = 0;
    if (!pv && cb) return STG_E_INVALIDPOINTER;
    const SIZE_T size = GlobalSize(m_block->memory);
    // A position at or past the end gives 0 instead of wrapping in the subtraction. With 10 bytes,
    // position 8 and cb 5, count is 2 and the answer is S_FALSE.
    const ULONG count = m_position >= size ? 0 : static_cast<ULONG>(std::min<ULONGLONG>(cb, size - m_position));
    if (count) {
      const BYTE* bytes = static_cast<const BYTE*>(GlobalLock(m_block->memory));
      std::memcpy(pv, bytes + m_position, count);
      GlobalUnlock(m_block->memory);
    }
    m_position += count;
    if (pcbRead) *pcbRead = count;
    return count == cb ? S_OK : S_FALSE;
  }

  HRESULT Write(const void* pv, ULONG cb, ULONG* pcbWritten) override {
    if (pcbWritten) *pcbWritten = 0;
    if (!pv && cb) return STG_E_INVALIDPOINTER;
    if (cb == 0) return S_OK;
    const ULONGLONG end = m_position + cb;
    // Grows the block only when the write passes its end; overwriting inside it keeps the size. On
    // failure neither the position nor the data has changed.
    if (end > GlobalSize(m_block->memory) && !GlobalReAlloc(m_block->memory, static_cast<SIZE_T>(end), GMEM_MOVEABLE))
      return STG_E_MEDIUMFULL;
    // Locked only after the reallocation, which may move the bytes and would make an earlier
    // pointer stale.
    BYTE* bytes = static_cast<BYTE*>(GlobalLock(m_block->memory));
    std::memcpy(bytes + m_position, pv, cb);
    GlobalUnlock(m_block->memory);
    m_position = end;
    if (pcbWritten) *pcbWritten = cb;
    return S_OK;
  }

  HRESULT Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) override {
    LONGLONG base = 0;
    switch (origin) {
      case STREAM_SEEK_SET: base = 0; break;
      case STREAM_SEEK_CUR: base = static_cast<LONGLONG>(m_position); break;
      case STREAM_SEEK_END: base = static_cast<LONGLONG>(GlobalSize(m_block->memory)); break;
      default: return STG_E_INVALIDFUNCTION;
    }
    // Positions past the end are accepted: the block does not grow until a Write, and Read there
    // returns no bytes. With 10 bytes, STREAM_SEEK_END and a move of -4 lands at 6, while -11 is
    // refused and leaves the position as it was.
    const LONGLONG target = base + move.QuadPart;
    if (target < 0) return STG_E_INVALIDFUNCTION;
    m_position = static_cast<ULONGLONG>(target);
    if (newPosition) newPosition->QuadPart = m_position;
    return S_OK;
  }

  // Leaves the position alone, so after shrinking it may lie past the end; Read copes with that by
  // returning nothing.
  HRESULT SetSize(ULARGE_INTEGER size) override {
    return GlobalReAlloc(m_block->memory, static_cast<SIZE_T>(size.QuadPart), GMEM_MOVEABLE) ? S_OK
                                                                                          : STG_E_MEDIUMFULL;
  }

  HRESULT CopyTo(IStream* target, ULARGE_INTEGER cb, ULARGE_INTEGER* pcbRead, ULARGE_INTEGER* pcbWritten) override {
    if (!target) return STG_E_INVALIDPOINTER;
    const SIZE_T size = GlobalSize(m_block->memory);
    const ULONGLONG available = m_position >= size ? 0 : size - m_position;
    // Clamped to what is left in the block, so a caller may pass a huge cb to mean the rest, and
    // to 32 bits because Read and Write count in ULONG.
    const ULONG count = static_cast<ULONG>(std::min<ULONGLONG>({cb.QuadPart, available, 0xFFFFFFFFull}));
    // The bytes go through a buffer so that the block is not locked during the target's Write. The
    // target may be a clone whose Write reallocates this same block.
    std::vector<BYTE> copy(count);
    ULONG read = 0, written = 0;
    Read(copy.data(), count, &read);
    const HRESULT hr = target->Write(copy.data(), read, &written);
    if (pcbRead) pcbRead->QuadPart = read;
    if (pcbWritten) pcbWritten->QuadPart = written;
    return FAILED(hr) ? hr : S_OK;
  }

  // Writes go straight to the block: there is nothing to commit or revert.
  HRESULT Commit(DWORD) override { return S_OK; }
  HRESULT Revert() override { return S_OK; }
  HRESULT LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return STG_E_INVALIDFUNCTION; }
  HRESULT UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return STG_E_INVALIDFUNCTION; }

  HRESULT Stat(STATSTG* stat, DWORD flags) override {
    if (!stat) return STG_E_INVALIDPOINTER;
    if (flags > STATFLAG_NONAME) return STG_E_INVALIDFLAG;
    *stat = STATSTG{};
    stat->type = STGTY_STREAM;
    // Only the type and size are filled in; pwcsName stays null whatever the flag, so there is no
    // name for the caller to free.
    stat->cbSize.QuadPart = GlobalSize(m_block->memory);
    return S_OK;
  }

  HRESULT Clone(IStream** clone) override {
    if (!clone) return STG_E_INVALIDPOINTER;
    // Shares the block and starts at the current position. The shared pointer keeps the block
    // alive until the last clone is gone, in whatever order they are released.
    auto* copy = new CMemoryStream(m_block);
    copy->m_position = m_position;
    copy->AddRef();
    *clone = copy;
    return S_OK;
  }

 private:
  HRESULT QueryInterfaceImpl(REFIID riid, void** ppv) {
    if (riid == IID_IUnknown || riid == IID_ISequentialStream || riid == IID_IStream) {
      *ppv = static_cast<IStream*>(this);
      AddRef();
      return S_OK;
    }
    return E_NOINTERFACE;
  }

  std::shared_ptr<SharedBlock> m_block;
  ULONGLONG m_position = 0;
};

}  // namespace

HRESULT CreateStreamOnHGlobal(HGLOBAL memory, BOOL fDeleteOnRelease, IStream** stream) {
  if (!stream) return E_INVALIDARG;
  *stream = nullptr;
  auto block = std::make_shared<SharedBlock>();
  if (memory) {
    // The lock is only a probe that rejects a handle that cannot be locked, before any stream is
    // built on it.
    if (!GlobalLock(memory)) return E_INVALIDARG;
    GlobalUnlock(memory);
    block->memory = memory;
  } else {
    // Starts empty and grows through Write or SetSize. Without fDeleteOnRelease this new block
    // outlives the stream, and GetHGlobalFromStream is the way to get its handle for freeing.
    block->memory = GlobalAlloc(GMEM_MOVEABLE, 0);
    if (!block->memory) return E_OUTOFMEMORY;
  }
  block->deleteOnRelease = fDeleteOnRelease != FALSE;
  auto* created = new CMemoryStream(std::move(block));
  created->AddRef();
  *stream = created;
  return S_OK;
}

HRESULT GetHGlobalFromStream(IStream* stream, HGLOBAL* memory) {
  if (!memory) return E_INVALIDARG;
  *memory = nullptr;
  // The cast also yields null for a null stream, so that case answers E_INVALIDARG too. The handle
  // returned still belongs to the stream if it was created with fDeleteOnRelease.
  auto* ours = dynamic_cast<CMemoryStream*>(stream);
  if (!ours) return E_INVALIDARG;
  *memory = ours->Memory();
  return S_OK;
}
