/*
 * Formats a rich-edit control and inserts text into it. A character setter fills a fresh structure
 * whose mask names just the attributes it changes, and ApplyChar sends it either to the control's
 * default format or to the selection. Three stored formats keep earlier states: two separate
 * copies of the default format and one of the selection's, which the coloured inserts put back
 * afterwards. Without a control nothing is changed and the queries answer zero.
 */
#include "foundation/RichEditFormat.h"

#include <algorithm>
#include <cstring>

CRichEditFormat::CRichEditFormat() {
  std::memset(&m_default, 0, sizeof(m_default));
  std::memset(&m_spare, 0, sizeof(m_spare));
  std::memset(&m_selection, 0, sizeof(m_selection));
  // The control tells from cbSize which version of the structure it is given, so it must be set
  // before any read.
  m_default.cbSize = m_spare.cbSize = m_selection.cbSize = sizeof(CHARFORMAT2W);
}

CRichEditFormat::CRichEditFormat(CRichEditCtrl* control) : CRichEditFormat() { Attach(control); }

// Reads the default and selection formats at once, so that applying them later puts back the state
// found here. The spare format is not read; ReadSpareFormat must run before ApplySpareFormat.
CRichEditFormat& CRichEditFormat::Attach(CRichEditCtrl* control) {
  m_control = control;
  ReadDefaultFormat();
  SaveSelectionFormat();
  return *this;
}

// Attributes outside the mask keep their value in the control. One in the mask whose effect bit
// stays zero is switched off.
CHARFORMAT2W CRichEditFormat::FreshChar(DWORD mask) {
  CHARFORMAT2W format;
  std::memset(&format, 0, sizeof(format));
  format.cbSize = sizeof(format);
  format.dwMask = mask;
  return format;
}

void CRichEditFormat::ApplyChar(CHARFORMAT2W& format, BOOL toDefault) {
  if (!m_control) return;
  if (toDefault)
    m_control->SetDefaultCharFormat(format);
  else
    m_control->SetSelectionCharFormat(format);
}

void CRichEditFormat::ReadDefaultFormat() {
  if (m_control) m_control->GetDefaultCharFormat(m_default);
}
void CRichEditFormat::ApplyDefaultFormat() {
  if (m_control) m_control->SetDefaultCharFormat(m_default);
}
void CRichEditFormat::ReadSpareFormat() {
  if (m_control) m_control->GetDefaultCharFormat(m_spare);
}
void CRichEditFormat::ApplySpareFormat() {
  if (m_control) m_control->SetDefaultCharFormat(m_spare);
}
// There is one slot only: a second save before the restore overwrites the first.
void CRichEditFormat::SaveSelectionFormat() {
  if (m_control) m_control->GetSelectionCharFormat(m_selection);
}
// The mask read with the format is used again, so attributes that were mixed across the saved
// selection are not touched.
void CRichEditFormat::RestoreSelectionFormat() {
  if (m_control) m_control->SetSelectionCharFormat(m_selection);
}

// ---- character attributes ---------------------------------------------------------------------

void CRichEditFormat::SetTextColor(COLORREF color, BOOL toDefault) {
  CHARFORMAT2W format = FreshChar(CFM_COLOR);
  format.crTextColor = color;
  ApplyChar(format, toDefault);
}

void CRichEditFormat::SetBold(BOOL toDefault) {
  CHARFORMAT2W format = FreshChar(CFM_BOLD);
  format.dwEffects = CFE_BOLD;
  ApplyChar(format, toDefault);
}

// Bold is named in the mask but not in the effects, which turns it off.
void CRichEditFormat::ClearBold(BOOL toDefault) {
  CHARFORMAT2W format = FreshChar(CFM_BOLD);
  ApplyChar(format, toDefault);
}

void CRichEditFormat::SetItalic(BOOL on, BOOL toDefault) {
  CHARFORMAT2W format = FreshChar(CFM_ITALIC);
  format.dwEffects = on ? CFE_ITALIC : 0;
  ApplyChar(format, toDefault);
}

void CRichEditFormat::SetUnderline(BOOL on, BYTE type, COLORREF color, BOOL toDefault) {
  // When `on` is false both fields stay zero under this mask, so the line and its type are removed
  // together.
  CHARFORMAT2W format = FreshChar(CFM_UNDERLINE | CFM_UNDERLINETYPE);
  if (on) {
    format.dwEffects = CFE_UNDERLINE;
    format.bUnderlineType = type;
    format.bUnderlineColor = UnderlineColorIndex(color);
  }
  ApplyChar(format, toDefault);
}

void CRichEditFormat::SetFontSize(int points, BOOL toDefault) {
  CHARFORMAT2W format = FreshChar(CFM_SIZE);
  // The height is in twips, twenty to a point: 12 points give 240.
  format.yHeight = points * 20;
  ApplyChar(format, toDefault);
}

void CRichEditFormat::SetFaceName(LPCWSTR face, BOOL toDefault) {
  CHARFORMAT2W format = FreshChar(CFM_FACE);
  const std::u16string_view name(face ? face : u"");
  // szFaceName holds 32 characters with its terminating zero, so a longer name is cut to 31.
  const size_t length = std::min<size_t>(name.size(), 31);
  std::copy(name.begin(), name.begin() + static_cast<std::ptrdiff_t>(length), format.szFaceName);
  format.szFaceName[length] = 0;
  ApplyChar(format, toDefault);
}

void CRichEditFormat::SetBackColor(COLORREF color, BOOL toDefault) {
  CHARFORMAT2W format = FreshChar(CFM_BACKCOLOR);
  format.crBackColor = color;
  ApplyChar(format, toDefault);
}

void CRichEditFormat::SetSelectionAutoBackColor() {
  CHARFORMAT2W format = FreshChar(CFM_BACKCOLOR);
  // With this effect the control uses the automatic back colour and ignores crBackColor.
  format.dwEffects = CFE_AUTOBACKCOLOR;
  ApplyChar(format, FALSE);
}

// ---- paragraph attributes ---------------------------------------------------------------------

void CRichEditFormat::SetStartIndent(float points) {
  if (!m_control) return;
  PARAFORMAT2 format;
  std::memset(&format, 0, sizeof(format));
  format.cbSize = sizeof(format);
  format.dwMask = PFM_STARTINDENT;
  // Twips again, any fraction cut off: 1.5 points give 30.
  format.dxStartIndent = static_cast<LONG>(points * 20.0f);
  m_control->SetParaFormat(format);
}

void CRichEditFormat::SetLineSpacing(int points) {
  if (!m_control) return;
  PARAFORMAT2 format;
  std::memset(&format, 0, sizeof(format));
  format.cbSize = sizeof(format);
  format.dwMask = PFM_LINESPACING;
  format.dyLineSpacing = points * 20;
  // Rule 4 takes dyLineSpacing as an exact distance in twips, even if it is less than single
  // spacing.
  format.bLineSpacingRule = 4;
  m_control->SetParaFormat(format);
}

// ---- queries ---------------------------------------------------------------------------------

int CRichEditFormat::GetSelectionBackColor(COLORREF* out) {
  if (!m_control) return 0;
  CHARFORMAT2W format = FreshChar(CFM_BACKCOLOR);
  m_control->GetSelectionCharFormat(format);
  // Filled in even when the answer is 0, so the caller must check the result before using the
  // colour.
  if (out) *out = format.crBackColor;
  // The control keeps CFM_BACKCOLOR in the mask only when the whole selection has one back
  // colour; that colour is worth restoring unless it is the automatic one.
  return (format.dwMask & CFM_BACKCOLOR) && !(format.dwEffects & CFE_AUTOBACKCOLOR) ? 1 : 0;
}

LONG CRichEditFormat::GetSelectionFontHeight() {
  if (!m_control) return 0;
  CHARFORMAT2W format = FreshChar(CFM_SIZE);
  m_control->GetSelectionCharFormat(format);
  // In twips, unlike the points SetFontSize takes: 10-point text gives 200.
  return format.yHeight;
}

POINT CRichEditFormat::GetCaretPoint(POINT* out) {
  POINT point{0, 0};
  if (m_control) {
    LONG start = 0, end = 0;
    m_control->GetSel(start, end);
    // Measured at the start of the selection, whichever end the caret is on.
    const CPoint at = m_control->PosFromChar(static_cast<UINT>(start));
    point = POINT{at.x, at.y};
  }
  if (out) *out = point;
  return point;
}

// Picks an index by the strongest channel, and a second channel counts only above half of it. Red
// 255 with green 200 passes the half of 127 and gives 6; with green 100 it gives 4. Ties go to
// blue, then green, so black gives 1.
BYTE CRichEditFormat::UnderlineColorIndex(COLORREF color) {
  const int r = color & 0xFF, g = (color >> 8) & 0xFF, b = (color >> 16) & 0xFF;
  const int top = std::max({b, g, r});
  const int half = top / 2;
  if (top == b) {
    if (g >= r) return g > half ? 3 : 1;
    return r > half ? 5 : 1;
  }
  if (top == g) {
    if (r > b) return r > half ? 6 : 2;
    return b > half ? 3 : 2;
  }
  if (b > g) return b > half ? 5 : 4;
  return g > half ? 6 : 4;
}

// ---- text ------------------------------------------------------------------------------------

void CRichEditFormat::InsertAtCaret(LPCWSTR text) {
  if (!m_control) return;
  m_control->SetSel(-1, 0);
  // FALSE keeps the insertion out of the undo list.
  m_control->ReplaceSel(text ? text : u"", FALSE);
}

void CRichEditFormat::InsertInSelectionColor(LPCWSTR text, COLORREF color) {
  // The colour must be set before the insertion, since new text takes the format current there. It
  // stays set afterwards; InsertColored is the variant that restores it.
  SetTextColor(color, FALSE);
  InsertAtCaret(text);
}

void CRichEditFormat::InsertColored(LPCWSTR text, COLORREF color) {
  SaveSelectionFormat();
  InsertInSelectionColor(text, color);
  RestoreSelectionFormat();
}

void CRichEditFormat::InsertColoredText(LPCWSTR text, COLORREF color) {
  SaveSelectionFormat();
  // The argument chooses the target, not on or off: this makes the selection's format bold.
  SetBold(FALSE);
  SetTextColor(color, FALSE);
  InsertAtCaret(text);
  RestoreSelectionFormat();
}

void CRichEditFormat::InsertWithDefaultColor(LPCWSTR text, COLORREF color) {
  // Changes the default format and does not put the old colour back.
  SetDefaultTextColor(color);
  InsertAtCaret(text);
}

void CRichEditFormat::ClearAll() {
  if (!m_control) return;
  // Selected from the end back to the start, so that the caret stands at the start: a caret
  // put at the end would scroll there first, laying out a long text only to empty it.
  m_control->SetSel(m_control->GetTextLengthEx(GTL_NUMCHARS), 0);
  m_control->ReplaceSel(u"", FALSE);
}
