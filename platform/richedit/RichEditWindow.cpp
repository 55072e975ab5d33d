// The "RICHEDIT50W" window: its state, and the work of the messages that read and change the
// text, selection, formats and scrolling (the window procedure that hands them out is in
// RichEditWindow_Messages.cpp).
#include "platform/richedit/RichEditWindow.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <mutex>

#include "platform/com/DataObject.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/Controls.h"
#include "platform/win/Input.h"
#include "platform/win/Message.h"
#include "platform/win/Paint.h"
#include "platform/win/Window.h"

// {00020D03-0000-0000-C000-000000000046}
const IID IID_IRichEditOleCallback = {0x00020D03, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

COLORREF UnderlineColorOfIndex(BYTE index, COLORREF textColor) {
  if (index == 0 || index > 7) return textColor;
  return RGB((index & 4) ? 255 : 0, (index & 2) ? 255 : 0, (index & 1) ? 255 : 0);
}

namespace richedit {

namespace {

// The five kinds drawn; the others are shown as their nearest: word and thick kinds solid,
// dash-dot kinds dashed.
BYTE DrawnUnderline(BYTE kind) {
  switch (kind) {
    case CFU_UNDERLINENONE:
    case CFU_UNDERLINE:
    case CFU_UNDERLINEDOUBLE:
    case CFU_UNDERLINEDOTTED:
    case CFU_UNDERLINEDASH:
    case CFU_UNDERLINEWAVE:
      return kind;
    case 6:
    case 7:
      return CFU_UNDERLINEDASH;
    default:
      return CFU_UNDERLINE;
  }
}

RichCharFormat FromCharFormat(const CHARFORMAT2W& cf) {
  RichCharFormat f;
  f.color = cf.crTextColor;
  f.autoColor = (cf.dwEffects & CFE_AUTOCOLOR) != 0;
  f.backColor = cf.crBackColor;
  f.autoBack = (cf.dwEffects & CFE_AUTOBACKCOLOR) != 0;
  f.bold = (cf.dwEffects & CFE_BOLD) != 0;
  f.italic = (cf.dwEffects & CFE_ITALIC) != 0;
  f.underline = (cf.dwMask & CFM_UNDERLINETYPE) ? DrawnUnderline(cf.bUnderlineType)
                                                 : ((cf.dwEffects & CFE_UNDERLINE) ? CFU_UNDERLINE : 0);
  f.underlineColor = cf.bUnderlineColor <= 7 ? cf.bUnderlineColor : 0;
  size_t n = 0;
  while (n < LF_FACESIZE && cf.szFaceName[n]) ++n;
  f.face.assign(cf.szFaceName, n);
  f.height = cf.yHeight;
  return f;
}

RichParaFormat FromParaFormat(const PARAFORMAT2& pf) {
  RichParaFormat f;
  f.startIndent = pf.dxStartIndent;
  f.lineSpacingRule = pf.bLineSpacingRule;
  f.lineSpacing = pf.dyLineSpacing;
  return f;
}

void ToCharFormat(const RichCharFormat& f, DWORD mask, CHARFORMAT2W& cf) {
  cf.dwMask = mask;
  cf.dwEffects = (f.autoColor ? CFE_AUTOCOLOR : 0) | (f.autoBack ? CFE_AUTOBACKCOLOR : 0) | (f.bold ? CFE_BOLD : 0) |
                 (f.italic ? CFE_ITALIC : 0) | (f.underline ? CFE_UNDERLINE : 0);
  cf.crTextColor = f.color;
  cf.crBackColor = f.backColor;
  cf.yHeight = f.height;
  cf.bUnderlineType = f.underline;
  cf.bUnderlineColor = f.underlineColor;
  cf.wWeight = static_cast<WORD>(f.bold ? FW_BOLD : FW_NORMAL);
  std::memset(cf.szFaceName, 0, sizeof cf.szFaceName);
  std::memcpy(cf.szFaceName, f.face.data(), std::min<size_t>(f.face.size(), LF_FACESIZE - 1) * sizeof(char16_t));
}

// An empty selection keeps the format for the text typed there; any other takes it at once.
void SetSelectionFormat(Window& w, DWORD mask, const RichCharFormat& value) {
  if (w.anchor == w.caret)
    w.insertionFormat = w.text.MergedFormat(w.SelectionBaseFormatIndex(), mask, value);
  else
    w.text.SetCharFormat(w.SelMin(), w.SelMax(), mask, value);
}

}  // namespace

LRESULT SetCharFormat(Window& w, WPARAM which, const CHARFORMAT2W* cf) {
  if (!cf || cf->cbSize != sizeof(CHARFORMAT2W)) return 0;
  RichCharFormat value = FromCharFormat(*cf);
  if (which & SCF_ALL) {
    w.text.SetCharFormat(0, w.text.Length(), cf->dwMask, value);
  } else if (which & SCF_SELECTION) {
    SetSelectionFormat(w, cf->dwMask, value);
    w.InvalidateRange(w.SelMin(), w.SelMax(), CRichText::ChangesLayout(cf->dwMask));
    return TRUE;
  } else {
    w.text.SetDefaultFormat(CRichText::Merged(w.text.Format(w.text.DefaultFormat()), cf->dwMask, value));
    w.measure->FormatsChanged();
  }
  w.Invalidate();
  return TRUE;
}

LRESULT GetCharFormat(Window& w, WPARAM which, CHARFORMAT2W* cf) {
  if (!cf || cf->cbSize != sizeof(CHARFORMAT2W)) return 0;
  RichCharFormat f;
  DWORD mask = CFM_COLOR | CFM_BACKCOLOR | CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_UNDERLINETYPE | CFM_FACE | CFM_SIZE;
  if (which & SCF_SELECTION) {
    if (w.anchor == w.caret)
      f = w.SelectionBaseFormat();
    else
      mask = w.text.GetCharFormat(w.SelMin(), w.SelMax(), f);
  } else {
    f = w.text.Format(w.text.DefaultFormat());
  }
  ToCharFormat(f, mask, *cf);
  return mask;
}

void ReadSelectionEnds(const Window& w, LONG& from, LONG& to) {
  const LONG length = w.text.Length();
  // (-1, -1) puts the caret at the end of the text; another range starting at -1 drops
  // the selection, leaving the caret at its end; an end of -1 means the end of the text,
  // so (0, -1) selects everything.
  if (from < 0 && to < 0) {
    from = to = length;
  } else if (from < 0) {
    from = to = w.SelMax();
  } else if (to < 0) {
    to = length;
  }
}

namespace {

// The part of the text a run of format steps changed, and whether its heights changed.
struct FormatChange {
  LONG from = std::numeric_limits<LONG>::max();
  LONG to = -1;
  bool moves = false;
  bool Any() const { return from <= to; }
  void Add(LONG a, LONG b, bool moved) {
    from = std::min(from, a);
    to = std::max(to, b);
    moves = moves || moved;
  }
};

// One step of EM_SETRANGEFORMATS (or RWS_RANGEFORMAT): false when it is skipped.
bool SetRangeFormat(Window& w, CHARRANGE chrg, const CHARFORMAT2W* cf, const PARAFORMAT2* pf, FormatChange& change) {
  const bool isChar = cf && !pf && cf->cbSize == sizeof(CHARFORMAT2W);
  const bool isPara = !cf && pf && pf->cbSize == sizeof(PARAFORMAT2);
  if (!isChar && !isPara) return false;
  const LONG length = w.text.Length();
  LONG a = chrg.cpMin, b = chrg.cpMax;
  ReadSelectionEnds(w, a, b);
  a = std::clamp<LONG>(a, 0, length);
  b = std::clamp<LONG>(b, 0, length);
  const LONG from = std::min(a, b), to = std::max(a, b);
  // Selecting the range and the old selection again: the insertion format stays only
  // when neither selection moved it, and an empty range there takes the new format.
  const bool atSelection = a == w.anchor && b == w.caret;
  if (isChar) {
    const RichCharFormat value = FromCharFormat(*cf);
    if (from == to) {
      // Only what is typed there takes it: nothing shown changes.
      if (atSelection) w.insertionFormat = w.text.MergedFormat(w.SelectionBaseFormatIndex(), cf->dwMask, value);
    } else if (const CRichText::FormatResult result = w.text.SetCharFormat(from, to, cf->dwMask, value);
               result.changed) {
      change.Add(from, to, result.moved);
    }
  } else {
    w.text.SetParaFormat(from, to, pf->dwMask, FromParaFormat(*pf));
    change.Add(from, to, true);
  }
  if (!atSelection) w.insertionFormat = -1;
  return true;
}

// The steps of EM_SETRANGEFORMATS set, neither repainting nor moving the caret; answers how
// many were applied.
LRESULT ApplyRangeFormats(Window& w, size_t count, const RICHFORMATSTEP* steps, FormatChange& change) {
  if (!steps) return 0;
  // The paragraphs the steps fall in: those the steps leave with the formats they had keep
  // their layout, and when all do, nothing shown changed.
  LONG first = std::numeric_limits<LONG>::max(), last = -1;
  const LONG length = w.text.Length();
  for (size_t i = 0; i < count; ++i) {
    LONG a = steps[i].chrg.cpMin, b = steps[i].chrg.cpMax;
    ReadSelectionEnds(w, a, b);
    a = std::clamp<LONG>(a, 0, length);
    b = std::clamp<LONG>(b, 0, length);
    first = std::min({first, a, b});
    last = std::max({last, a, b});
  }
  if (first <= last) w.text.KeepFormats(first, last);
  LRESULT applied = 0;
  for (size_t i = 0; i < count; ++i)
    if (SetRangeFormat(w, steps[i].chrg, steps[i].cf, steps[i].pf, change)) ++applied;
  if (first <= last && w.text.FormatsCameBack()) change = FormatChange{};
  return applied;
}

}  // namespace

LRESULT SetRangeFormats(Window& w, size_t count, const RICHFORMATSTEP* steps) {
  FormatChange change;
  const LRESULT applied = ApplyRangeFormats(w, count, steps, change);
  // Only the characters whose formats changed are drawn differently.
  if (change.Any()) {
    w.InvalidateRange(change.from, change.to, change.moves);
    if (change.moves) w.PlaceCaret();
  }
  return applied;
}

LRESULT SetParaFormat(Window& w, const PARAFORMAT2* pf) {
  if (!pf || pf->cbSize != sizeof(PARAFORMAT2)) return 0;
  w.text.SetParaFormat(w.SelMin(), w.SelMax(), pf->dwMask, FromParaFormat(*pf));
  w.Invalidate();
  return TRUE;
}

LRESULT WriteSteps(Window& w, size_t count, const RICHWRITESTEP* steps) {
  if (!steps) return 0;
  LRESULT applied = 0;
  FormatChange change;
  // The text's observer hears of the run as one change: from the first character any step
  // replaced to the last, which every step outside it left alone.
  IRichTextObserver* observer = w.text.Observer();
  w.text.SetObserver(nullptr);
  const LONG lengthBefore = w.text.Length();
  LONG head = lengthBefore, tail = lengthBefore;  // characters no step touched at each end
  bool replaced = false;
  for (size_t i = 0; i < count; ++i) {
    const RICHWRITESTEP& step = steps[i];
    switch (step.kind) {
      case RWS_SELECT: {
        LONG from = step.chrg.cpMin, to = step.chrg.cpMax;
        ReadSelectionEnds(w, from, to);
        w.preferredX = -1;
        w.SetSelection(from, to);
        break;
      }
      case RWS_REPLACESEL:
        if (step.length < 0 || (!step.text && step.length > 0)) continue;
        head = std::min(head, w.SelMin());
        tail = std::min(tail, w.text.Length() - w.SelMax());
        w.ReplaceText(std::u16string_view(step.text ? step.text : u"", static_cast<size_t>(step.length)));
        replaced = true;
        break;
      case RWS_SELFORMAT:
        if (step.cf && !step.pf && step.cf->cbSize == sizeof(CHARFORMAT2W)) {
          SetSelectionFormat(w, step.cf->dwMask, FromCharFormat(*step.cf));
        } else if (!step.cf && step.pf && step.pf->cbSize == sizeof(PARAFORMAT2)) {
          w.text.SetParaFormat(w.SelMin(), w.SelMax(), step.pf->dwMask, FromParaFormat(*step.pf));
        } else {
          continue;
        }
        break;
      case RWS_RANGEFORMAT:
        if (!SetRangeFormat(w, step.chrg, step.cf, step.pf, change)) continue;
        break;
      default:
        continue;
    }
    ++applied;
  }
  w.text.SetObserver(observer);
  if (observer && replaced) {
    const LONG lengthAfter = w.text.Length();
    observer->OnTextReplaced(w.text, head, lengthBefore - tail, w.text.Text(head, lengthAfter - tail));
  }
  if (!applied) return 0;
  w.Invalidate();
  // Following the caret through a frozen view would lay out every line before it: a page
  // written whole would be measured line by line only to be scrolled back afterwards.
  if (!w.frozen) {
    w.ScrollCaretIntoView();
    w.PlaceCaret();
  }
  w.NotifySelChange();
  w.NotifyChange();
  return applied;
}

LRESULT GetParaFormat(Window& w, PARAFORMAT2* pf) {
  if (!pf || pf->cbSize != sizeof(PARAFORMAT2)) return 0;
  const RichParaFormat& f = w.text.Paragraph(w.text.ParagraphOf(w.SelMin())).format;
  pf->dwMask = PFM_STARTINDENT | PFM_LINESPACING;
  pf->dxStartIndent = f.startIndent;
  pf->bLineSpacingRule = f.lineSpacingRule;
  pf->dyLineSpacing = f.lineSpacing;
  return pf->dwMask;
}

std::u16string WithCrLf(const CRichText& text) {
  std::u16string out;
  out.reserve(static_cast<size_t>(text.Length()) + text.ParagraphCount());
  for (size_t i = 0; i < text.ParagraphCount(); ++i) {
    if (i) out += u"\r\n";
    out += text.Paragraph(i).text;
  }
  return out;
}

LRESULT CopySelection(Window& w) {
  if (w.anchor == w.caret || !w.callback) return 0;
  RichEditClipboardSink sink = g_richEditClipboard.Require();
  if (!sink) return 0;
  CHARRANGE range{w.SelMin(), w.SelMax()};
  IDataObject* data = nullptr;
  if (SUCCEEDED(w.callback->GetClipboardData(&range, RECO_COPY, &data)) && data) {
    sink(data);  // the clipboard takes its own reference
    data->Release();
  }
  return 0;
}

void SetFontAsDefault(Window& w, HFONT font) {
  LOGFONTW lf{};
  if (!font || !GetObjectW(font, sizeof lf, &lf)) return;
  RichCharFormat value;
  value.face = lf.lfFaceName;
  value.height = std::abs(lf.lfHeight) * 15;  // pixels at 96 dpi to twips
  value.bold = lf.lfWeight >= FW_BOLD;
  value.italic = lf.lfItalic != 0;
  w.text.SetDefaultFormat(CRichText::Merged(w.text.Format(w.text.DefaultFormat()),
                                            CFM_FACE | CFM_SIZE | CFM_BOLD | CFM_ITALIC, value));
  w.measure->FormatsChanged();
  w.Invalidate();
}

Window::Window(HWND h) : hwnd(h), measure(std::make_unique<CRichMeasure>(text, nullptr)) {
  if (GetWindowLongW(h, GWL_STYLE) & ES_READONLY) options |= ECO_READONLY;
  UpdateLayout();
}

Window::~Window() {
  if (callback) callback->Release();
}

bool Window::ReadOnly() const { return (GetWindowLongW(hwnd, GWL_STYLE) & ES_READONLY) != 0; }

RECT Window::Client() const {
  RECT r{};
  GetClientRect(hwnd, &r);
  return r;
}

void Window::UpdateLayout() {
  int width = 0;
  if (targetWidth > 0)
    width = measure->FromTwips(targetWidth);
  else if (targetWidth == 0)
    width = std::max(1, static_cast<int>(Client().right) - 2 * kInsetX);
  text.SetLayout(measure.get(), width);
}

void Window::Invalidate() {
  InvalidateRect(hwnd, nullptr, FALSE);
  wholeInvalidated = true;
}

bool Window::WholeRepaintDue() const {
  // Invalidated whole since the last paint, and still waiting for it in full: nothing
  // validated it, and it was not dropped while the window was hidden or not redrawing.
  if (!wholeInvalidated) return false;
  RECT due{};
  if (!GetUpdateRect(hwnd, &due, FALSE)) return false;
  const RECT client = Client();
  return due.left <= client.left && due.top <= client.top && due.right >= client.right && due.bottom >= client.bottom;
}

void Window::InvalidateRange(LONG from, LONG to, bool moves) {
  // A hidden window draws nothing (showing it repaints it whole), and a whole repaint already
  // due shows every change: neither needs to know where the change lies, which would lay out
  // the changed paragraphs at once.
  if (WholeRepaintDue() || !IsWindowVisible(hwnd)) return;
  // Text outside the view is not drawn: the view is repainted for a change whose paragraphs
  // reach into it, or for one above it that may move what it shows. Nothing below the view
  // moves what is above it.
  RECT client = Client();
  const int bottom = scrollY + static_cast<int>(client.bottom - client.top);
  const size_t first = text.ParagraphOf(std::min(from, to));
  const size_t lastShown = text.ParagraphAtY(bottom);
  if (first > lastShown) {
    // The text's height may have changed all the same, and with it the scroll bar.
    if (moves) UpdateScrollBar();
    return;
  }
  const size_t last = text.ParagraphOf(std::max(from, to));
  if (!moves && last < text.ParagraphAtY(scrollY)) return;
  // A key changes a line or two: the rest of the view keeps its pixels. A change reaching
  // below the view ends the band at the view's bottom, without laying out the text down to
  // where it ends (selecting a whole long text would lay out all of it).
  RECT band = client;
  band.top = std::max<LONG>(client.top, kInsetY + text.ParagraphTop(first) - scrollY);
  if (!moves && last <= lastShown)
    band.bottom = std::min<LONG>(client.bottom, kInsetY + text.ParagraphTop(last) + text.LaidOut(last).height - scrollY);
  if (band.top < band.bottom) InvalidateRect(hwnd, &band, FALSE);
}

void Window::NotifyChange() {
  if (!(eventMask & ENM_CHANGE)) return;
  if (HWND parent = GetParent(hwnd))
    SendMessageW(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd), EN_CHANGE), reinterpret_cast<LPARAM>(hwnd));
}

void Window::NotifySelChange() {
  if (!(eventMask & ENM_SELCHANGE)) return;
  HWND parent = GetParent(hwnd);
  if (!parent) return;
  SELCHANGE sc{};
  sc.nmhdr = {hwnd, static_cast<UINT_PTR>(GetDlgCtrlID(hwnd)), EN_SELCHANGE};
  sc.chrg = {SelMin(), SelMax()};
  sc.seltyp = anchor == caret ? SEL_EMPTY : (SelMax() - SelMin() > 1 ? SEL_TEXT | SEL_MULTICHAR : SEL_TEXT);
  SendMessageW(parent, WM_NOTIFY, sc.nmhdr.idFrom, reinterpret_cast<LPARAM>(&sc));
}

bool Window::Filtered(UINT message, WPARAM wParam, LPARAM lParam) {
  bool key = message >= WM_KEYFIRST && message <= WM_KEYLAST;
  bool mouse = message >= WM_MOUSEFIRST && message <= WM_MOUSELAST;
  if (!((key && (eventMask & ENM_KEYEVENTS)) || (mouse && (eventMask & ENM_MOUSEEVENTS)))) return false;
  HWND parent = GetParent(hwnd);
  if (!parent) return false;
  MSGFILTER mf{};
  mf.nmhdr = {hwnd, static_cast<UINT_PTR>(GetDlgCtrlID(hwnd)), EN_MSGFILTER};
  mf.msg = message;
  mf.wParam = wParam;
  mf.lParam = lParam;
  return SendMessageW(parent, WM_NOTIFY, mf.nmhdr.idFrom, reinterpret_cast<LPARAM>(&mf)) != 0;
}

bool Window::SetSelection(LONG newAnchor, LONG newCaret) {
  LONG length = text.Length();
  newAnchor = std::clamp<LONG>(newAnchor, 0, length);
  newCaret = std::clamp<LONG>(newCaret, 0, length);
  const bool moved = newAnchor != anchor || newCaret != caret;
  anchor = newAnchor;
  caret = newCaret;
  if (moved) insertionFormat = -1;
  return moved;
}

void Window::Select(LONG newAnchor, LONG newCaret, bool scroll) {
  const LONG oldAnchor = anchor, oldCaret = caret;
  const bool moved = SetSelection(newAnchor, newCaret);
  if (moved) {
    // The selection is drawn where it was and where it is now; an empty one is only the caret.
    if (oldAnchor != oldCaret) InvalidateRange(oldAnchor, oldCaret, false);
    if (anchor != caret) InvalidateRange(anchor, caret, false);
  }
  if (scroll) ScrollCaretIntoView();
  PlaceCaret();
  if (moved) NotifySelChange();
}

RichCharFormat Window::SelectionBaseFormat() const { return text.Format(SelectionBaseFormatIndex()); }

int Window::SelectionBaseFormatIndex() const {
  if (insertionFormat >= 0 && anchor == caret) return insertionFormat;
  return text.InsertionFormat(SelMin());
}

void Window::ReplaceText(std::u16string_view insert) {
  int format = insertionFormat >= 0 && anchor == caret ? insertionFormat : text.InsertionFormat(SelMin());
  LONG from = SelMin();
  LONG added = text.Replace(from, SelMax(), insert, format);
  anchor = caret = from + added;
  insertionFormat = -1;
  preferredX = -1;
}

void Window::ReplaceSelection(std::u16string_view insert) {
  // What follows the change moves only when it adds or removes lines.
  const LONG from = SelMin();
  const size_t paragraphs = text.ParagraphCount();
  const size_t at = text.ParagraphOf(from);
  const int height = text.LaidOut(at).height;
  ReplaceText(insert);
  InvalidateRange(from, caret, text.ParagraphCount() != paragraphs || text.LaidOut(at).height != height);
  ScrollCaretIntoView();
  PlaceCaret();
  NotifySelChange();
  NotifyChange();
}

void Window::SetAll(std::u16string_view all) {
  text.Replace(0, text.Length(), all, text.DefaultFormat());
  anchor = caret = 0;
  scrollY = 0;
  insertionFormat = -1;
  Invalidate();
  NotifyChange();
}

namespace {

// The scroll position ScrollTo(y) sets. The text's height bounds it, but only a position near
// the end needs it: the layout is summed no further than the bottom of the asked-for view.
int ClampedScroll(Window& w, int y, const RECT& client) {
  const int view = static_cast<int>(client.bottom - client.top) - 2 * kInsetY;
  y = std::max(0, y);
  size_t last = w.text.ParagraphCount() - 1;
  if (w.text.ParagraphAtY(y + view) == last) y = std::min(y, std::max(0, w.text.Height() - view));
  return y;
}

int ClampedScroll(Window& w, int y) { return ClampedScroll(w, y, w.Client()); }

// The scroll position that shows the caret's line, the nearest to the current one, in the
// client area `client`. Only the line matters, not where on it the caret stands: its
// characters are not measured.
int CaretScroll(Window& w, const RECT& client) {
  LONG offset = 0;
  const size_t index = w.text.ParagraphOf(w.caret, &offset);
  const RichParagraph& paragraph = w.text.LaidOut(index);
  size_t li = 0;
  while (li + 1 < paragraph.lines.size() && paragraph.lines[li + 1].start <= offset) ++li;
  const RichLine& line = paragraph.lines[li];
  const int y = kInsetY + w.text.ParagraphTop(index) + line.top - w.scrollY;
  if (y < kInsetY) return ClampedScroll(w, w.scrollY + y - kInsetY, client);
  if (y + line.height > client.bottom - kInsetY)
    return ClampedScroll(w, w.scrollY + y + line.height - (client.bottom - kInsetY), client);
  return w.scrollY;
}

int CaretScroll(Window& w) { return CaretScroll(w, w.Client()); }

}  // namespace

void Window::ScrollTo(int y, bool user) {
  y = ClampedScroll(*this, y);
  if (y == scrollY) return;
  scrollY = y;
  Invalidate();
  PlaceCaret();
  if (user && (eventMask & ENM_SCROLL))
    if (HWND parent = GetParent(hwnd))
      SendMessageW(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd), EN_VSCROLL), reinterpret_cast<LPARAM>(hwnd));
}

void Window::UpdateScrollBar() {
  if (!(GetWindowLongW(hwnd, GWL_STYLE) & WS_VSCROLL)) return;
  RECT client = Client();
  int view = std::max(0, static_cast<int>(client.bottom - client.top) - 2 * kInsetY);
  int height = std::max(text.EstimatedHeight(), scrollY + view);
  SCROLLINFO info{sizeof info, SIF_ALL | SIF_DISABLENOSCROLL, 0, std::max(0, height - 1), static_cast<UINT>(view),
                  scrollY, 0};
  SetScrollInfo(hwnd, SB_VERT, &info, TRUE);
}

void Window::VScroll(WORD code) {
  RECT client = Client();
  int view = std::max(1, static_cast<int>(client.bottom - client.top) - 2 * kInsetY);
  LONG first = FirstVisibleLine();
  switch (code) {
    case SB_LINEUP: ScrollTo(LineTop(std::max<LONG>(0, first - 1)), true); break;
    case SB_LINEDOWN: ScrollTo(LineTop(first + 1), true); break;
    case SB_PAGEUP: ScrollTo(scrollY - view, true); break;
    case SB_PAGEDOWN: ScrollTo(scrollY + view, true); break;
    case SB_TOP: ScrollTo(0, true); break;
    case SB_BOTTOM: ScrollTo(text.Height(), true); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
      SCROLLINFO info{sizeof info, SIF_TRACKPOS, 0, 0, 0, 0, 0};
      if (GetScrollInfo(hwnd, SB_VERT, &info)) ScrollTo(info.nTrackPos, true);
      break;
    }
    default: break;
  }
}

void Window::ScrollCaretIntoView() {
  const int y = CaretScroll(*this);
  if (y != scrollY) ScrollTo(y, true);
}

void Window::PlaceCaret() {
  if (!focused) return;
  const POINT p = PosFromChar(caret);
  SetCaretPos(p.x, p.y);
}

POINT Window::PosFromChar(LONG cp, int* lineHeight) {
  LONG offset = 0;
  size_t index = text.ParagraphOf(cp, &offset);
  const RichParagraph& p = text.LaidOut(index);
  size_t li = 0;
  while (li + 1 < p.lines.size() && p.lines[li + 1].start <= offset) ++li;
  const RichLine& line = p.lines[li];
  LONG within = std::clamp<LONG>(offset - line.start, 0, line.length);
  std::vector<int> xs = CRichText::LineAdvances(p, line, *measure, within);
  if (lineHeight) *lineHeight = line.height;
  return POINT{kInsetX + measure->FromTwips(p.format.startIndent) + xs[static_cast<size_t>(within)],
               kInsetY + text.ParagraphTop(index) + line.top - scrollY};
}

LONG Window::CharFromPos(POINT point) {
  int y = std::max(0, static_cast<int>(point.y) - kInsetY + scrollY);
  size_t index = text.ParagraphAtY(y);
  const RichParagraph& p = text.LaidOut(index);
  int inside = y - text.ParagraphTop(index);
  size_t li = 0;
  while (li + 1 < p.lines.size() && p.lines[li + 1].top <= inside) ++li;
  const RichLine& line = p.lines[li];
  std::vector<int> xs = CRichText::LineAdvances(p, line, *measure);
  int x = static_cast<int>(point.x) - kInsetX - measure->FromTwips(p.format.startIndent);
  LONG within = 0;
  // The nearer boundary of the character under x; a wrapped line's last boundary belongs to
  // the next line, so it is not offered there.
  LONG last = line.length;
  if (li + 1 < p.lines.size() && last > 0) --last;
  while (within < last && x > (xs[static_cast<size_t>(within)] + xs[static_cast<size_t>(within) + 1]) / 2) ++within;
  return text.ParagraphStart(index) + line.start + within;
}

LONG Window::LineFromChar(LONG cp) {
  LONG offset = 0;
  size_t index = text.ParagraphOf(cp, &offset);
  const RichParagraph& p = text.LaidOut(index);
  LONG li = 0;
  while (static_cast<size_t>(li) + 1 < p.lines.size() && p.lines[static_cast<size_t>(li) + 1].start <= offset) ++li;
  return text.FirstLineOf(index) + li;
}

LONG Window::LineIndex(LONG line) {
  // Lines are summed only up to the one asked for, so no query needs the whole text's layout.
  if (line < 0) return -1;
  size_t index = text.ParagraphOfLine(line);
  const RichParagraph& p = text.LaidOut(index);
  LONG within = line - text.FirstLineOf(index);
  if (within >= static_cast<LONG>(p.lines.size())) return -1;
  return text.ParagraphStart(index) + p.lines[static_cast<size_t>(within)].start;
}

int Window::LineTop(LONG line) {
  size_t index = text.ParagraphOfLine(std::max<LONG>(line, 0));
  const RichParagraph& p = text.LaidOut(index);
  LONG within = std::clamp<LONG>(line - text.FirstLineOf(index), 0, static_cast<LONG>(p.lines.size()) - 1);
  return text.ParagraphTop(index) + p.lines[static_cast<size_t>(within)].top;
}

LONG Window::FirstVisibleLine() {
  size_t index = text.ParagraphAtY(scrollY);
  const RichParagraph& p = text.LaidOut(index);
  int inside = scrollY - text.ParagraphTop(index);
  LONG li = 0;
  while (static_cast<size_t>(li) + 1 < p.lines.size() && p.lines[static_cast<size_t>(li) + 1].top <= inside) ++li;
  return text.FirstLineOf(index) + li;
}

void Window::WordAt(LONG cp, LONG& from, LONG& to) {
  LONG offset = 0;
  size_t index = text.ParagraphOf(cp, &offset);
  const std::u16string& s = text.Paragraph(index).text;
  LONG start = text.ParagraphStart(index);
  if (s.empty()) {
    from = to = start;
    return;
  }
  auto kind = [](char16_t c) {
    if (c == u' ' || c == u'\t' || c == u'\u3000') return 0;
    if (c == u'_' || (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')) return 1;
    if (c >= 0x3040 && c <= 0x30FF) return 3;  // kana
    if (c >= 0x3400) return 4;                  // ideographs and wide forms
    return 2;
  };
  LONG at = std::min<LONG>(offset, static_cast<LONG>(s.size()) - 1);
  int k = kind(s[static_cast<size_t>(at)]);
  LONG a = at, b = at + 1;
  while (a > 0 && kind(s[static_cast<size_t>(a) - 1]) == k) --a;
  while (b < static_cast<LONG>(s.size()) && kind(s[static_cast<size_t>(b)]) == k) ++b;
  from = start + a;
  to = start + b;
}

LRESULT SetRangeFormatsAtCaret(Window& w, const RICHFORMATSATCARET* at) {
  if (!at) return 0;
  if (at->text && (at->textLength < 0 ||
                   !w.text.HoldsAt(at->caret, std::u16string_view(at->text, static_cast<size_t>(at->textLength)))))
    return -1;
  const LONG savedFrom = w.SelMin(), savedTo = w.SelMax();
  const LONG anchorBefore = w.anchor, caretBefore = w.caret;
  const int scrollBefore = w.scrollY;
  bool moved = false;
  // As EM_EXSETSEL selects, the view following the caret at once; what is repainted is decided
  // at the end, from the selection and view the message leaves: a view scrolled to the place and
  // back shows what it showed, with only the changed formats drawn anew.
  const RECT client = w.Client();
  auto select = [&](LONG from, LONG to) {
    ReadSelectionEnds(w, from, to);
    w.preferredX = -1;
    if (w.SetSelection(from, to)) moved = true;
    w.scrollY = CaretScroll(w, client);
  };
  select(at->caret, at->caret);
  FormatChange change;
  const LRESULT applied = ApplyRangeFormats(w, at->count, at->steps, change);
  select(savedFrom, savedTo);
  if (w.scrollY != scrollBefore) {
    w.Invalidate();
    if (w.eventMask & ENM_SCROLL)
      if (HWND parent = GetParent(w.hwnd))
        SendMessageW(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(w.hwnd), EN_VSCROLL), reinterpret_cast<LPARAM>(w.hwnd));
  } else {
    if (change.Any()) w.InvalidateRange(change.from, change.to, change.moves);
    // The selection put back is drawn as before unless its ends moved.
    if (w.SelMin() != savedFrom || w.SelMax() != savedTo) w.Invalidate();
  }
  w.PlaceCaret();
  // The parent hears only of a selection that differs from the one before: colouring sends
  // one of these messages per tag and text run of a page, and puts the selection back each time.
  if (moved && (w.anchor != anchorBefore || w.caret != caretBefore)) w.NotifySelChange();
  return applied;
}

}  // namespace richedit

BOOL AfxInitRichEdit5() {
  static std::once_flag once;
  static bool registered = false;
  std::call_once(once, [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_DBLCLKS | CS_GLOBALCLASS;
    wc.lpfnWndProc = &richedit::Proc;
    wc.hCursor = LoadCursorW(nullptr, IDC_IBEAM);
    wc.lpszClassName = RICHEDIT_CLASSW;
    registered = RegisterClassExW(&wc) != 0;
  });
  return registered ? TRUE : FALSE;
}

void RichEditSetTextObserver(HWND edit, IRichTextObserver* observer) {
  if (richedit::Window* w = edit ? richedit::WindowOf(edit) : nullptr) w->text.SetObserver(observer);
}
