// Reading, colouring, view state and files of the source edit control.
#include <cstdio>
#include <vector>

#include "platform/base/Utf.h"
#include "platform/win/Paint.h"
#include "source/PasteAttr.h"
#include "source/RichSView.h"

#include "foundation/RichEditFormat.h"
#include "text/HtmlStr.h"

namespace {

// Reads and recolours ranges of the control, searches a cached copy of its text, keeps its view
// state and moves text to and from files. FindText stores the copy with the revision and window
// length it was read at, and FollowFindText patches it after a replacement so that the next search
// need not read everything again. The streaming methods hand their FILE to the chunk callbacks as
// the cookie. A null or empty path counts as a failed open, which the file methods answer with
// FALSE.
FILE* OpenFile(LPCWSTR path, const char* mode) {
  const std::string name = Utf16ToUtf8(path ? std::u16string_view(path) : std::u16string_view());
  return name.empty() ? nullptr : std::fopen(name.c_str(), mode);
}

// A short write returns 1, which stops the stream and reaches StreamOutToFile as dwError.
DWORD WriteChunk(DWORD_PTR cookie, LPBYTE buffer, LONG cb, LONG* pcb) {
  auto* file = reinterpret_cast<FILE*>(cookie);
  const size_t written = std::fwrite(buffer, 1, static_cast<size_t>(cb), file);
  *pcb = static_cast<LONG>(written);
  return written == static_cast<size_t>(cb) ? 0 : 1;
}

DWORD ReadChunk(DWORD_PTR cookie, LPBYTE buffer, LONG cb, LONG* pcb) {
  auto* file = reinterpret_cast<FILE*>(cookie);
  *pcb = static_cast<LONG>(std::fread(buffer, 1, static_cast<size_t>(cb), file));
  // At the end of the file zero bytes are read and 0 is returned, which ends the stream normally;
  // only a real read error gives 1.
  return std::ferror(file) ? 1 : 0;
}

}  // namespace

CString CRichSView::GetRangeText(int a, int b) const {
  if (b <= a) return CString();
  // One extra place holds the terminator the control writes: the range 5 to 8 needs four.
  std::vector<char16_t> buffer(static_cast<size_t>(b - a) + 1, 0);
  TEXTRANGEW range{{a, b}, buffer.data()};
  const LRESULT n = SendMessage(EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&range));
  return CString(buffer.data(), static_cast<int>(n));
}

// The formats apply to the selection, so the range is selected for the purpose and the user's
// selection put back afterwards.
void CRichSView::ColourRange(int a, int b, COLORREF textColour, COLORREF backColour) {
  const CHARRANGE saved = Selection();
  Select(a, b);
  CRichEditFormat format(this);
  format.SetTextColor(textColour, FALSE);
  format.SetBackColor(backColour, FALSE);
  Select(saved.cpMin, saved.cpMax);
}

void CRichSView::ApplyStyledRanges(CPasteAttrA& ranges) { ranges.ApplyInPlace(this, 0); }

void CRichSView::InsertStyledText(CPasteAttrA& ranges) { ranges.InsertAndApply(this); }

int CRichSView::FindText(LPCWSTR what, BOOL matchCase, BOOL wholeWord, int from) const {
  const LRESULT length = SendMessage(WM_GETTEXTLENGTH);
  if (!m_findText || m_findRevision != m_textRevision || m_findWindowLength != length) {
    std::vector<char16_t> buffer(static_cast<size_t>(length) + 1, 0);
    const LRESULT n = SendMessage(WM_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(buffer.data()));
    // The window text ends paragraphs with CR LF; without the LFs its indexes are the control's.
    m_findText = std::make_unique<CHtmlStr>(CString(buffer.data(), static_cast<int>(n)));
    // In "a", CR, LF, "b" the b moves from index 3 to 2, its place in the control.
    m_findText->RemoveLineFeeds();
    m_findRevision = m_textRevision;
    m_findWindowLength = static_cast<LONG>(length);
  }
  return m_findText->FindWithOptions(what, matchCase, wholeWord, from);
}

// revision is the count from before the replacement. With a copy read at 7, a replacement that
// brings the count to 8 is patched in; had it reached 9, the copy would be left stale and FindText
// would read again.
void CRichSView::FollowFindText(unsigned revision, int first, int removed, int inserted) {
  // Anything else the control told of since, or a text never read, is read again at the next
  // find; a replacement it did not tell of changed nothing.
  if (!m_findText || m_findRevision != revision || m_textRevision != revision + 1) return;
  // Read back from the control, because line breaks may be stored otherwise than in the string
  // that was inserted.
  const CString text = GetRangeText(first, first + inserted);
  m_findText->ReplaceRange(first, removed, text.GetString(), text.GetLength());
  m_findRevision = m_textRevision;
  m_findWindowLength = GetTextLength();
}

// The height is in twips, twenty to the point, so 10-point text gives 200.
int CRichSView::GetSelectionFontHeight() const {
  CHARFORMAT2 cf{};
  cf.cbSize = sizeof cf;
  cf.dwMask = CFM_SIZE;
  SendMessage(EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf));
  return cf.yHeight;
}

CPoint CRichSView::GetCaretPoint() const {
  // Reading the point changes nothing; the helper is bound to a control it may change.
  const POINT at = CRichEditFormat(const_cast<CRichSView*>(this)).GetCaretPoint(nullptr);
  return CPoint(at.x, at.y);
}

// Also moves the caret to the character found, dropping any selection.
int CRichSView::CharIndexFromPoint(int x, int y) {
  const int index = CharFromPos(CPoint(x, y));
  Select(index, index);
  return index;
}

void CRichSView::SaveViewState() {
  m_savedFirstLine = GetFirstVisibleLine();
  m_savedCaret = Selection().cpMin;
}

void CRichSView::RestoreViewState() {
  LineScroll(m_savedFirstLine - GetFirstVisibleLine());
  Select(m_savedCaret, m_savedCaret);
}

void CRichSView::FreezeRedraw(BOOL flag) {
  SendMessage(WM_SETREDRAW, flag ? FALSE : TRUE);
  // Changes made while drawing was off were not painted, so the whole window is redrawn at once.
  if (!flag) RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
}

// Writes UTF-16 with the low byte first and adds no byte order mark: U+3042 becomes 42 30. A null
// text leaves an empty file.
BOOL CRichSView::WriteTextFile(LPCWSTR path, LPCWSTR text) {
  FILE* file = OpenFile(path, "wb");
  if (!file) return FALSE;
  size_t n = 0;
  while (text && text[n]) ++n;
  std::vector<unsigned char> bytes;
  bytes.reserve(n * 2);
  for (size_t i = 0; i < n; ++i) {
    bytes.push_back(static_cast<unsigned char>(text[i] & 0xFF));
    bytes.push_back(static_cast<unsigned char>(text[i] >> 8));
  }
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // fclose stands first so that the file is closed even after a failed write; its own result
  // counts because buffered bytes may fail only then.
  return (std::fclose(file) == 0 && ok) ? TRUE : FALSE;
}

BOOL CRichSView::StreamOutToFile(LPCWSTR path) {
  FILE* file = OpenFile(path, "wb");
  if (!file) return FALSE;
  EDITSTREAM stream{reinterpret_cast<DWORD_PTR>(file), 0, WriteChunk};
  StreamOut(SF_RTF, stream);
  const bool ok = stream.dwError == 0;
  return (std::fclose(file) == 0 && ok) ? TRUE : FALSE;
}

BOOL CRichSView::StreamInFromFile(LPCWSTR path) {
  FILE* file = OpenFile(path, "rb");
  if (!file) return FALSE;
  EDITSTREAM stream{reinterpret_cast<DWORD_PTR>(file), 0, ReadChunk};
  // SF_RTF without SFF_SELECTION replaces the whole content, not just the selection.
  StreamIn(SF_RTF, stream);
  std::fclose(file);
  return stream.dwError == 0 ? TRUE : FALSE;
}
