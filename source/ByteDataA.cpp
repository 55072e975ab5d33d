// The chunked byte buffer and its rich-edit stream callbacks.
#include "source/ByteDataA.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/mfc/RichEditCtrl.h"
#include "platform/richedit/RtfCodePage.h"
#include "text/HtmlStr.h"

namespace {

// The thread's ANSI code page of a Japanese system. The RTF the control writes is 7-bit
// (other characters are escaped), so this only matters for text a caller put in itself.
constexpr UINT kAnsiCodePage = kRtfShiftJisCodePage;

}  // namespace

// Replaces the whole content. A negative n counts as 0 and empties the buffer; bytes is not read
// then, so it may be null.
void CByteData::SetBytes(const BYTE* bytes, int n) {
  n = std::max(n, 0);
  SetSize(n);
  if (n > 0) std::memcpy(GetData(), bytes, static_cast<size_t>(n));
}

void CByteData::AppendFilled(BYTE value, int n) {
  if (n <= 0) return;
  m_data.insert(m_data.end(), static_cast<size_t>(n), value);
}

CByteDataA::~CByteDataA() { RemoveChunks(); }

// The array holds owning pointers, so each chunk is deleted before the array is emptied. m_readPos
// stays as it was; Reset clears both.
void CByteDataA::RemoveChunks() {
  for (CByteData* chunk : *this) delete chunk;
  RemoveAll();
}

// Stores a copy, so the caller may reuse its buffer at once. Null or empty input adds no chunk.
void CByteDataA::AppendChunk(const BYTE* bytes, int n) {
  if (n <= 0 || !bytes) return;
  auto* chunk = new CByteData;
  chunk->SetBytes(bytes, n);
  Add(chunk);
}

// Maps a position in the joined bytes to a chunk index and an offset within that chunk. With
// chunks of 10 and 5 bytes, position 12 gives index 1, offset 2; position 15 is past the end and
// gives index 2, offset 0.
int CByteDataA::FindChunk(int pos, int& offset) const {
  int start = 0;
  for (INT_PTR i = 0; i < GetSize(); ++i) {
    const int size = static_cast<int>(GetAt(i)->GetSize());
    if (pos >= start && pos < start + size) {
      offset = pos - start;
      return static_cast<int>(i);
    }
    start += size;
  }
  offset = 0;
  return static_cast<int>(GetSize());
}

int CByteDataA::TotalSize() const {
  int total = 0;
  for (const CByteData* chunk : *this) total += static_cast<int>(chunk->GetSize());
  return total;
}

// Copies across chunk borders and moves the read position on. With chunks of 10 and 5 bytes and
// the position at 7, a request for 8 takes 3 bytes, then 5. At the end it returns 0, which ends
// the loop in ReadAllAsText.
int CByteDataA::Read(BYTE* buffer, int n) {
  if (n <= 0 || !buffer) return 0;
  int offset = 0;
  int chunk = FindChunk(m_readPos, offset);
  int copied = 0;
  while (copied < n && chunk < GetSize()) {
    const CByteData& data = *GetAt(chunk);
    const int take = std::min(n - copied, static_cast<int>(data.GetSize()) - offset);
    std::memcpy(buffer + copied, data.GetData() + offset, static_cast<size_t>(take));
    copied += take;
    ++chunk;
    // Only the first chunk is entered midway; later ones are read from their start.
    offset = 0;
  }
  m_readPos += copied;
  return copied;
}

void CByteDataA::Reset() {
  m_readPos = 0;
  RemoveChunks();
}

// Reads from the current position, not from the start, and leaves the position at the end.
CString CByteDataA::ReadAllAsText() {
  std::string bytes;
  BYTE block[4096];
  for (int got = Read(block, sizeof block); got > 0; got = Read(block, sizeof block))
    bytes.append(reinterpret_cast<const char*>(block), static_cast<size_t>(got));
  // A terminating NUL (as NormalizeRtf leaves) is no part of the text.
  if (const size_t nul = bytes.find('\0'); nul != std::string::npos) bytes.resize(nul);
  std::u16string text;
  // Decoded only once all blocks are joined, so a double-byte character split between two blocks
  // stays whole.
  RtfCodePages().Decode(kAnsiCodePage, bytes, text);
  return CString(text.c_str(), static_cast<int>(text.size()));
}

void CByteDataA::NormalizeRtf() {
  CHtmlStr text(ReadAllAsText());
  text.NormalizeRtfIndents();
  std::string bytes;
  RtfCodePages pages;
  for (char16_t unit : text.GetText().str()) {
    std::string encoded = pages.Encode(kAnsiCodePage, unit);
    // A character the code page cannot hold becomes "?".
    bytes += encoded.empty() ? std::string("?") : encoded;
  }
  bytes.push_back('\0');
  // The old chunks can go now, since bytes holds the full new text; the read position returns to 0
  // with them.
  Reset();
  AppendChunk(reinterpret_cast<const BYTE*>(bytes.data()), static_cast<int>(bytes.size()));
}

// The control may call this many times for one stream; each call adds one chunk.
DWORD CByteDataA::StreamOutCallback(DWORD_PTR cookie, LPBYTE bytes, LONG cb, LONG* pcb) {
  auto* self = reinterpret_cast<CByteDataA*>(cookie);
  self->AppendChunk(bytes, cb);
  *pcb = cb;
  return 0;
}

// A count of 0 tells the control that the stream has ended.
DWORD CByteDataA::StreamInCallback(DWORD_PTR cookie, LPBYTE bytes, LONG cb, LONG* pcb) {
  auto* self = reinterpret_cast<CByteDataA*>(cookie);
  *pcb = self->Read(bytes, cb);
  return 0;
}

BOOL CByteDataA::StreamOutFrom(CRichEditCtrl& control, BOOL selectionOnly) {
  Reset();
  EDITSTREAM stream{reinterpret_cast<DWORD_PTR>(this), 0, &CByteDataA::StreamOutCallback};
  control.StreamOut(static_cast<int>(SF_RTFNOOBJS | (selectionOnly ? SFF_SELECTION : 0)), stream);
  return stream.dwError == 0 ? TRUE : FALSE;
}

BOOL CByteDataA::StreamInto(CRichEditCtrl& control, BOOL selectionOnly) {
  Rewind();
  EDITSTREAM stream{reinterpret_cast<DWORD_PTR>(this), 0, &CByteDataA::StreamInCallback};
  control.StreamIn(static_cast<int>(SF_RTF | (selectionOnly ? SFF_SELECTION : 0)), stream);
  return stream.dwError == 0 ? TRUE : FALSE;
}

// If streaming out fails, the target is left untouched. Afterwards this object still holds the
// copied RTF.
BOOL CByteDataA::CopyRichText(CRichEditCtrl& from, CRichEditCtrl& to, BOOL fromSelection, BOOL toSelection) {
  if (!StreamOutFrom(from, fromSelection)) return FALSE;
  return StreamInto(to, toSelection);
}
