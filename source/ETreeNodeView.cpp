#include "source/ETreeNodeView.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "foundation/RichEditFormat.h"
#include "platform/richedit/RichEdit.h"
#include "platform/win/Controls.h"
#include "platform/win/Message.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/Styles.h"
#include "source/ClassStyleMemo.h"
#include "source/ETreeNodeText.h"
#include "source/PasteAttr.h"
#include "source/RichAttr.h"
#include "source/RichSView.h"

namespace {

// Steps sent in one message: enough that messages cost nothing beside the pieces, few enough
// that the copies of the pieces' texts and formats stay small.
constexpr size_t kStepsPerMessage = 8192;

// The text as the control stores it: CR LF and a lone LF are one paragraph character (CR),
// and a NUL ends what it is given.
std::u16string AsStored(LPCWSTR text) {
  std::u16string out;
  for (const char16_t* c = text; *c; ++c) {
    if (*c == u'\r' && c[1] == u'\n') ++c;
    out.push_back(*c == u'\n' ? u'\r' : *c);
  }
  return out;
}

}  // namespace

CETreeNodeView::CETreeNodeView(HWND edit) : m_hwnd(edit) {}

CETreeNodeView::CETreeNodeView(CRichSView* control) : m_hwnd(control ? control->GetSafeHwnd() : nullptr), m_control(control) {}

CETreeNodeView::~CETreeNodeView() { EndBatch(); }

void CETreeNodeView::BeginBatch() {
  if (!m_control || m_batch) return;
  m_batch = std::make_unique<CRichFormatBatch>();
  m_styles = std::make_unique<CClassStyleMemo>();
  m_batchStart = m_writePos;
}

void CETreeNodeView::EndBatch() {
  if (!m_batch) return;
  FlushBatch();
  m_batch.reset();
  m_recentAttrs.clear();
  m_tags.clear();
  m_styles.reset();
}

size_t CETreeNodeView::TagSlot(const CString& tag) {
  const std::u16string& name = tag.str();
  if (m_lastTag < m_tags.size() && m_tags[m_lastTag] == name) return m_lastTag;
  for (size_t i = 0; i < m_tags.size(); ++i) {
    if (m_tags[i] != name) continue;
    m_lastTag = i;
    return i;
  }
  // A page uses a few dozen tag names; past that many the memo answers.
  constexpr size_t kTagsKept = 256;
  if (m_tags.size() >= kTagsKept) return kNoSlot;
  m_tags.push_back(name);
  return m_lastTag = m_tags.size() - 1;
}

const CRichAttrs& CETreeNodeView::AttrsOf(const CString& className, const CString& tag, size_t slot) {
  for (CRecentAttrs& recent : m_recentAttrs) {
    if (recent.className != &className) continue;
    if (slot < recent.bySlot.size() && recent.bySlot[slot]) return *recent.bySlot[slot];
    const CRichAttrs& attrs = m_styles->Attrs(className, tag);
    if (slot != kNoSlot) {
      if (recent.bySlot.size() <= slot) recent.bySlot.resize(slot + 1, nullptr);
      recent.bySlot[slot] = &attrs;
    }
    return attrs;
  }
  const CRichAttrs& attrs = m_styles->Attrs(className, tag);
  // Names the analysers never give (a piece built by hand may carry any) are not kept, so
  // the search stays short.
  constexpr size_t kClassesKept = 64;
  if (m_recentAttrs.size() < kClassesKept) {
    CRecentAttrs& recent = m_recentAttrs.emplace_back(CRecentAttrs{&className, {}});
    if (slot != kNoSlot) {
      recent.bySlot.resize(slot + 1, nullptr);
      recent.bySlot[slot] = &attrs;
    }
  }
  return attrs;
}

void CETreeNodeView::SetWritePos(int offset) {
  if (m_batch && offset != m_writePos) AddPendingIndent();
  m_writePos = offset;
}

void CETreeNodeView::AddPendingIndent() {
  if (m_pendingIndent < 0) return;
  PARAFORMAT2 format{};
  format.cbSize = sizeof format;
  format.dwMask = PFM_STARTINDENT;
  format.dxStartIndent = static_cast<LONG>(static_cast<float>(m_pendingIndent) * 20.0f);
  m_pendingIndent = -1;
  m_batch->AddSelect(m_writePos, m_writePos);
  m_batch->AddSelectionPara(format);
}

void CETreeNodeView::FlushBatch() {
  AddPendingIndent();
  if (m_batch->IsEmpty()) return;
  m_control->WriteTreeSteps(*m_batch, m_batchStart, m_writePos);
  m_control->SetWritePos(m_writePos);
  m_batchStart = m_writePos;
}

LRESULT CETreeNodeView::Send(UINT message, WPARAM wParam, LPARAM lParam) const {
  return m_hwnd ? SendMessageW(m_hwnd, message, wParam, lParam) : 0;
}

int CETreeNodeView::GetTextLength() const {
  // The window text counts a paragraph break as CR LF; the end of the selection range
  // (-1, -1) is the length in character indexes.
  int first = 0, end = 0;
  GetSel(first, end);
  SetSel(-1, -1);
  int length = 0, ignored = 0;
  GetSel(ignored, length);
  SetSel(first, end);
  return length;
}

CString CETreeNodeView::GetRangeText(int first, int end) const {
  // The window text counts a paragraph break as CR LF, so its length bounds the range.
  first = std::max(first, 0);
  end = std::min(end, static_cast<int>(Send(WM_GETTEXTLENGTH)));
  if (end <= first) return CString();
  // Read straight into the string: the range may be the whole body of a large page.
  CString text;
  TEXTRANGEW range{};
  range.chrg.cpMin = first;
  range.chrg.cpMax = end;
  range.lpstrText = text.GetBufferSetLength(end - first);
  const LRESULT count = Send(EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&range));
  text.ReleaseBuffer(static_cast<int>(count));
  return text;
}

void CETreeNodeView::SetSel(int first, int end) const {
  CHARRANGE range{first, end};
  Send(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
}

void CETreeNodeView::GetSel(int& first, int& end) const {
  CHARRANGE range{0, 0};
  Send(EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range));
  first = range.cpMin;
  end = range.cpMax;
}

void CETreeNodeView::ReplaceSel(LPCWSTR text) const {
  if (!m_control) {
    Send(EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text));
    return;
  }
  // Through the view, which numbers the write as a known edit for its workers.
  int first = 0, end = 0;
  GetSel(first, end);
  m_control->WriteTreeText(first, end, text);
}

void CETreeNodeView::ReserveParagraphs(int paragraphs) const {
  if (paragraphs > 0) Send(EM_RESERVEPARAGRAPHS, static_cast<WPARAM>(paragraphs));
}

void CETreeNodeView::ClearAll() {
  if (m_control) {
    CRichEditFormat(m_control).ClearAll();
  } else {
    SetSel(0, -1);
    ReplaceSel(u"");
  }
  m_writePos = 0;
}

void CETreeNodeView::AppendText(LPCWSTR text) {
  if (!text || !*text) return;
  if (m_batch) {
    const std::u16string stored = AsStored(text);
    if (stored.find(u'\r') != std::u16string::npos) AddPendingIndent();
    m_batch->AddSelect(m_writePos, m_writePos);
    m_batch->AddReplace(stored.data(), static_cast<int>(stored.size()));
    m_writePos += static_cast<int>(stored.size());
    if (m_batch->StepCount() >= kStepsPerMessage) FlushBatch();
    return;
  }
  SetSel(m_writePos, m_writePos);
  ReplaceSel(text);
  int first = 0;
  GetSel(first, m_writePos);
}

void CETreeNodeView::InsertStyledText(const CETreeNodeText& piece) {
  if (!m_control) {
    AppendText(piece.m_text);
    return;
  }
  if (piece.m_text.IsEmpty()) return;
  const std::u16string& text = piece.m_text.str();
  if (m_batch && text.find_first_of(std::u16string_view(u"\n\0", 2)) == std::u16string::npos) {
    // The common piece, without line feeds for the control to count differently and without
    // a NUL to end it early: its steps go straight into the batch, as the styled ranges below
    // would add them.
    if (text.find(u'\r') != std::u16string::npos) AddPendingIndent();
    const int at = m_writePos;
    const int length = piece.m_text.GetLength();
    m_batch->AddSelect(at, at);
    // Bold is switched off at the insertion point, so the text does not take it from before.
    CHARFORMAT2 notBold{};
    notBold.cbSize = sizeof notBold;
    notBold.dwMask = CFM_BOLD;
    m_batch->AddSelectionChar(notBold);
    m_batch->AddReplace(text.data(), length);
    // Every range of a piece is in the piece's tag: its name is looked for once.
    const size_t slot = piece.m_ranges.empty() ? kNoSlot : TagSlot(piece.m_tag);
    for (const CETreeNodeText::CRange& range : piece.m_ranges)
      AttrsOf(range.className, piece.m_tag, slot).AddAllTo(*m_batch, at + range.start, at + range.end);
    m_batch->AddSelect(at + length, at + length);
    m_writePos = at + length;
    if (m_batch->StepCount() >= kStepsPerMessage) FlushBatch();
    return;
  }
  CPasteAttrA styled;
  styled.text = piece.m_text;
  for (const CETreeNodeText::CRange& range : piece.m_ranges)
    styled.AddEntry(range.start, range.end, range.className.Get());
  if (m_batch) {
    AddPendingIndent();
    styled.BuildAllAttrs(piece.m_tag, *m_styles);
    m_writePos = styled.AddInsertTo(*m_batch, m_writePos);
    if (m_batch->StepCount() >= kStepsPerMessage) FlushBatch();
    return;
  }
  styled.BuildAllAttrs(piece.m_tag);
  m_control->SetWritePos(m_writePos);
  m_control->InsertStyledText(styled);
  m_writePos = m_control->GetWritePos();
}

void CETreeNodeView::ApplyBaseStyle() const {
  if (m_control) CPasteAttr().ApplyBodyDefault(m_control);
}

void CETreeNodeView::SetStartIndent(int points) {
  if (m_batch) {
    m_pendingIndent = points;
    return;
  }
  SetSel(m_writePos, m_writePos);
  if (m_control) {
    CRichEditFormat(m_control).SetStartIndent(static_cast<float>(points));
    return;
  }
  PARAFORMAT2 format{};
  format.cbSize = sizeof format;
  format.dwMask = PFM_STARTINDENT;
  format.dxStartIndent = points * 20;
  Send(EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&format));
}

int CETreeNodeView::GetStartIndent(int offset) const {
  SetSel(offset, offset);
  PARAFORMAT2 format{};
  format.cbSize = sizeof format;
  format.dwMask = PFM_STARTINDENT;
  Send(EM_GETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&format));
  return static_cast<int>(format.dxStartIndent / 20);
}

void CETreeNodeView::FreezeRedraw(int freeze) const {
  Send(WM_SETREDRAW, freeze ? FALSE : TRUE);
  if (!freeze && m_hwnd) RedrawWindow(m_hwnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
}

void CETreeNodeView::SaveViewState() {
  m_savedFirstLine = static_cast<int>(Send(EM_GETFIRSTVISIBLELINE));
  GetSel(m_savedSelFirst, m_savedSelEnd);
}

void CETreeNodeView::ShiftSavedSelection(int from, int change) {
  if (m_savedSelFirst >= from) m_savedSelFirst += change;
  if (m_savedSelEnd >= from) m_savedSelEnd += change;
}

void CETreeNodeView::RestoreViewState() const {
  SetSel(m_savedSelFirst, m_savedSelEnd);
  const int now = static_cast<int>(Send(EM_GETFIRSTVISIBLELINE));
  Send(EM_LINESCROLL, 0, m_savedFirstLine - now);
}
