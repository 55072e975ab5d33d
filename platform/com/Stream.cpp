/*
 * Provides a growable in-memory byte stream behind the COM stream interface, along with the
 * interface ids. Reads and writes share one position, which each moves by the bytes transferred
 * and which Seek can place anywhere from the start onwards. The buffer grows only through writes
 * and SetSize, never through seeking.
 */
#include "platform/com/Stream.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/com/RefCounted.h"

const IID IID_ISequentialStream = {0x0c733a30, 0x2a1c, 0x11ce, {0xad, 0xe5, 0x00, 0xaa, 0x00, 0x44, 0x77, 0x3d}};
const IID IID_IStream = {0x0000000c, 0x0000, 0x0000, {0xc0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IPersistStreamInit = {0x7fd52380, 0x4e07, 0x101b, {0xae, 0x2d, 0x08, 0x00, 0x2b, 0x2e, 0xc7, 0x13}};

namespace {

// Memory streams are used by one thread at a time, as the platform's are.
class MemoryStream final : public CRefCounted, public IStream {
 public:
  QV_IUNKNOWN_MEMBERS

  HRESULT Read(void* buffer, ULONG count, ULONG* read) override {
    if (!buffer && count) return E_POINTER;
    // A position past the end counts as nothing available, which also keeps the unsigned
    // subtraction from wrapping.
    size_t available = m_position < m_bytes.size() ? m_bytes.size() - m_position : 0;
    ULONG n = static_cast<ULONG>(std::min<size_t>(count, available));
    if (n) std::memcpy(buffer, m_bytes.data() + m_position, n);
    m_position += n;
    if (read) *read = n;
    // A short read is S_FALSE, not an error: with 10 bytes and the position at 8, a read of 5
    // copies 2, leaves the position at 10 and returns S_FALSE.
    return n == count ? S_OK : S_FALSE;
  }

  HRESULT Write(const void* buffer, ULONG count, ULONG* written) override {
    if (!buffer && count) return E_POINTER;
    // Only a write that crosses the end grows the buffer. With 4 bytes and the position at 6,
    // writing 2 makes the size 8, and bytes 4 and 5 are zero.
    if (m_position + count > m_bytes.size()) m_bytes.resize(m_position + count);
    if (count) std::memcpy(m_bytes.data() + m_position, buffer, count);
    m_position += count;
    if (written) *written = count;
    return S_OK;
  }

  HRESULT Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) override {
    long long base = origin == STREAM_SEEK_SET ? 0
                     : origin == STREAM_SEEK_CUR ? static_cast<long long>(m_position)
                     : origin == STREAM_SEEK_END ? static_cast<long long>(m_bytes.size())
                                                 : -1;
    // An unknown origin arrives here as base -1. Both refusals come before the position is
    // touched, so a failed seek leaves it where it was.
    if (base < 0 || base + move.QuadPart < 0) return STG_E_INVALIDFUNCTION;
    m_position = static_cast<size_t>(base + move.QuadPart);
    if (newPosition) newPosition->QuadPart = m_position;
    return S_OK;
  }

  HRESULT SetSize(ULARGE_INTEGER size) override {
    // The position stays put, so after shrinking it may lie beyond the new end.
    m_bytes.resize(static_cast<size_t>(size.QuadPart));
    return S_OK;
  }

  HRESULT Commit(DWORD) override { return S_OK; }  // memory holds every write at once

  HRESULT Stat(STATSTG* stat, DWORD) override {
    if (!stat) return E_POINTER;
    *stat = STATSTG{};
    stat->type = STGTY_STREAM;
    stat->cbSize.QuadPart = m_bytes.size();
    return S_OK;
  }

 private:
  HRESULT QueryInterfaceImpl(REFIID riid, void** ppv) {
    if (riid != IID_IUnknown && riid != IID_ISequentialStream && riid != IID_IStream) return E_NOINTERFACE;
    *ppv = static_cast<IStream*>(this);
    // The pointer handed out is the IStream part, which is not at the object's start because
    // CRefCounted is the first base.
    AddRef();
    return S_OK;
  }

  std::vector<unsigned char> m_bytes;
  size_t m_position = 0;  // may lie past the end: a write there fills the gap with zeros
};

}  // namespace

HRESULT CreateMemoryStream(IStream** stream) {
  if (!stream) return E_POINTER;
  *stream = new MemoryStream;
  (*stream)->AddRef();
  return S_OK;
}
