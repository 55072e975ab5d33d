#pragma once
// CByteData and CByteDataA: a chunked byte buffer for copying rich text from one rich-edit
// control to another. Streaming out keeps the chunks as the control hands them over, so a
// large text is never copied into a growing block; streaming in reads them back in order.
//
// Threads: a buffer belongs to the thread that made it (the UI thread); nothing is shared.
#include "platform/base/Types.h"
#include "platform/mfc/Array.h"
#include "platform/mfc/String.h"

class CRichEditCtrl;

// One chunk: the class library's byte array with two fill helpers.
class CByteData : public CByteArray {
 public:
  // Size n, holding a copy of the n bytes.
  void SetBytes(const BYTE* bytes, int n);
  // Grows by n bytes set to value.
  void AppendFilled(BYTE value, int n);
};

class CByteDataA : public CArray<CByteData*, CByteData*> {
 public:
  CByteDataA() = default;
  ~CByteDataA() override;
  CByteDataA(const CByteDataA&) = delete;
  CByteDataA& operator=(const CByteDataA&) = delete;

  // Appends a new chunk holding a copy of the n bytes (nothing for n <= 0).
  void AppendChunk(const BYTE* bytes, int n);
  // Copies up to n bytes from the read position into the buffer, across chunks, advances the
  // read position and answers the count; 0 at the end or without data.
  int Read(BYTE* buffer, int n);
  // Read position 0 and no chunks.
  void Reset();
  // Read position 0.
  void Rewind() { m_readPos = 0; }
  // The chunk holding byte pos and the offset inside it; the chunk count beyond the data.
  int FindChunk(int pos, int& offset) const;
  int TotalSize() const;

  // The bytes from the read position as text in the thread's ANSI code page (Japanese).
  CString ReadAllAsText();
  // Rewrites the paragraphs' left indents so that the smallest becomes zero, and leaves
  // the result as one chunk ending in a NUL.
  void NormalizeRtf();

  // Replaces the buffer with the control's RTF (without objects), of the selection or of
  // the whole text. FALSE when the control reported a failure.
  BOOL StreamOutFrom(CRichEditCtrl& control, BOOL selectionOnly);
  // Streams the buffer's RTF into the control, replacing the selection or the whole text.
  // FALSE when the control could not read it (it then keeps its text).
  BOOL StreamInto(CRichEditCtrl& control, BOOL selectionOnly);
  // Both of the above: the rich text of one control (or its selection) into another.
  BOOL CopyRichText(CRichEditCtrl& from, CRichEditCtrl& to, BOOL fromSelection, BOOL toSelection);

  // The control's stream callbacks; the cookie is the buffer.
  static DWORD StreamOutCallback(DWORD_PTR cookie, LPBYTE bytes, LONG cb, LONG* pcb);
  static DWORD StreamInCallback(DWORD_PTR cookie, LPBYTE bytes, LONG cb, LONG* pcb);

 private:
  void RemoveChunks();

  int m_readPos = 0;
};
