// Streaming RTF out and in through the caller's callback, and printing ranges of the text
// onto a device.
#include <algorithm>
#include <memory>

#include "platform/base/MulDiv.h"
#include "platform/gdi/Gdi.h"
#include "platform/richedit/RichEditRtf.h"
#include "platform/richedit/RichEditWindow.h"

namespace richedit {

namespace {

// The most bytes passed through the callback in one call, and the size of StreamIn's buffer.
constexpr LONG kChunk = 4096;
// dwError of a stream the control cannot make: a format it does not write or read, or RTF
// it cannot parse.
constexpr DWORD kStreamFailed = static_cast<DWORD>(E_FAIL);

// The kind sits in the low byte; flags such as SFF_SELECTION lie above it and must be masked off
// before comparing.
bool IsRtf(WPARAM format) {
  WPARAM kind = format & 0xFF;
  return kind == SF_RTF || kind == SF_RTFNOOBJS;
}

}  // namespace

bool WriteRtfOfCopy(const CRichText& copy, std::string& out) {
  return WriteRtfOfText(copy, 0, static_cast<size_t>(copy.Length()), out);
}

// A copy the caller already holds is brought up to date in place, which rewrites only the stretch
// of paragraphs that differs; an empty pointer gets a full new copy, owned by the caller.
LRESULT CopyContent(Window& w, std::unique_ptr<CRichText>* out) {
  if (!out) return FALSE;
  if (*out)
    w.text.RefreshContentCopy(**out);
  else
    *out = std::make_unique<CRichText>(w.text.ContentCopy());
  return TRUE;
}

// The whole RTF is built before the first callback, so a format or range that cannot be written
// sends nothing. The answer is the number of bytes the receiver took, even when it stopped with an
// error.
LRESULT StreamOut(Window& w, WPARAM format, EDITSTREAM* stream) {
  if (!stream || !stream->pfnCallback) return 0;
  stream->dwError = 0;
  std::string bytes;
  const bool selection = (format & SFF_SELECTION) != 0;
  size_t from = selection ? static_cast<size_t>(w.SelMin()) : 0;
  size_t to = selection ? static_cast<size_t>(w.SelMax()) : static_cast<size_t>(w.text.Length());
  if (!IsRtf(format) || !WriteRtfOfText(w.text, from, to, bytes)) {
    stream->dwError = kStreamFailed;
    return 0;
  }
  LONG written = 0;
  while (written < static_cast<LONG>(bytes.size())) {
    // 10000 bytes are offered as 4096, 4096 and 1808 when the receiver takes everything.
    LONG want = std::min<LONG>(kChunk, static_cast<LONG>(bytes.size()) - written);
    LONG done = 0;
    DWORD error = stream->pfnCallback(stream->dwCookie, reinterpret_cast<LPBYTE>(bytes.data() + written), want, &done);
    if (error) {
      stream->dwError = error;
      break;
    }
    if (done <= 0) break;  // the receiver takes no more
    // A receiver may take less than offered, and the next call starts at the first byte it left.
    // The bound keeps an exaggerated count from moving past what was offered.
    written += std::min(done, want);
  }
  return written;
}

// All input is read and parsed before the text is touched, so an error from the callback or the
// parser leaves text and selection as they were. The answer is the number of bytes read.
LRESULT StreamIn(Window& w, WPARAM format, EDITSTREAM* stream) {
  if (!stream || !stream->pfnCallback) return 0;
  stream->dwError = 0;
  if (!IsRtf(format)) {
    stream->dwError = kStreamFailed;
    return 0;
  }
  std::string bytes;
  char buffer[kChunk];
  while (true) {
    LONG done = 0;
    DWORD error = stream->pfnCallback(stream->dwCookie, reinterpret_cast<LPBYTE>(buffer), kChunk, &done);
    if (error) {
      stream->dwError = error;
      return 0;
    }
    if (done <= 0) break;
    bytes.append(buffer, static_cast<size_t>(std::min(done, kChunk)));
  }
  RtfModel model;
  if (!ReadRtf(bytes, model)) {
    stream->dwError = kStreamFailed;
    return 0;
  }
  // Replacing the selection selects what came in; replacing the whole text puts the caret and the
  // view back at the start.
  if (format & SFF_SELECTION) {
    LONG from = w.SelMin();
    LONG added = InsertRtfModel(w.text, from, w.SelMax(), model);
    w.anchor = from;
    w.caret = from + added;
  } else {
    InsertRtfModel(w.text, 0, w.text.Length(), model);
    w.anchor = w.caret = 0;
    w.scrollY = 0;
  }
  w.insertionFormat = -1;
  w.Invalidate();
  // The notifications come last, so that a handler asking the window sees the new text and
  // selection.
  w.NotifySelChange();
  w.NotifyChange();
  return static_cast<LRESULT>(bytes.size());
}

// Places whole lines from cpMin down the rectangle and answers the position reached. Without
// render the same lines are measured but not drawn, so both modes answer alike.
LRESULT FormatRange(Window& w, BOOL render, const FORMATRANGE* range) {
  // A null range only frees what earlier calls kept; nothing is kept between calls here.
  if (!range || !range->hdc) return 0;
  CRichMeasure measure(w.text, range->hdc);
  const int dpiX = std::max(1, GetDeviceCaps(range->hdc, LOGPIXELSX));
  const int dpiY = std::max(1, GetDeviceCaps(range->hdc, LOGPIXELSY));
  // Rectangles come in twips, 1440 to the inch: 720 twips at 600 dpi are 300 pixels.
  const int left = MulDiv(range->rc.left, dpiX, 1440), right = MulDiv(range->rc.right, dpiX, 1440);
  const int top = MulDiv(range->rc.top, dpiY, 1440), bottom = MulDiv(range->rc.bottom, dpiY, 1440);
  const LONG length = w.text.Length();
  const LONG last = range->chrg.cpMax < 0 ? length : std::min(range->chrg.cpMax, length);
  LONG cp = std::clamp<LONG>(range->chrg.cpMin, 0, length);
  int y = top;
  bool any = false;
  LONG offset = 0;
  for (size_t index = w.text.ParagraphOf(cp, &offset); index < w.text.ParagraphCount() && cp < last; ++index) {
    const RichParagraph& p = w.text.Paragraph(index);
    const int indent = measure.FromTwips(p.format.startIndent);
    RichParagraph laid;
    // The lines are made for the device's width in a local paragraph, so the window's own layout
    // stays as it is.
    CRichText::LayOutParagraph(p, measure, std::max(1, right - left), laid);
    const LONG start = w.text.ParagraphStart(index);
    for (size_t li = 0; li < laid.lines.size() && cp < last; ++li) {
      const RichLine& line = laid.lines[li];
      if (start + line.start + line.length < cp && li + 1 < laid.lines.size()) continue;
      // A page takes whole lines; the first line goes on even when it is taller than the page.
      if (any && y + line.height > bottom) return cp;
      if (render) {
        // Saving and restoring undoes the clip as well as the text colour and background mode that
        // drawing a line sets.
        SaveDC(range->hdc);
        IntersectClipRect(range->hdc, left, top, right, bottom);
        DrawParagraphLine(range->hdc, p, line, measure, left + indent, y, -1, -1, w.text);
        RestoreDC(range->hdc, -1);
      }
      any = true;
      y += line.height;
      // The last line of a paragraph also uses up its break: a paragraph of 5 characters starting
      // at 10 moves cp to 16, the start of the next.
      cp = start + line.start + line.length + (li + 1 == laid.lines.size() ? 1 : 0);
    }
  }
  // The final paragraph has no break to count and a range may end inside a line, so cp can have
  // passed the end.
  return std::min(cp, last);
}

}  // namespace richedit
