/*
 * Edits a radial gradient as the background image of the selected element. LoadFromElement has the
 * analyser take the value apart and spreads the parts over the shape list, the size and position
 * boxes, the sliders, the locator and the stop rail. An edit goes the other way: the handler puts
 * the new size or position into its text box, then Written has BuildValue compose the CSS from the
 * boxes, the shape list and the rail. For size and position the text boxes are therefore what
 * counts, and sliders and locator only feed them. Text that cannot be read stops the value from
 * being built, and the element keeps its gradient.
 */
#include "panels/TB_RGradation.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "foundation/AppNotify.h"
#include "foundation/IPageEdits.h"
#include "panels/Complex.h"
#include "panels/DlgCombo.h"
#include "panels/PanelCodes.h"
#include "panels/TB_Slider.h"
#include "platform/mfc/Dc.h"
#include "platform/win/CommCtrl.h"
#include "platform/win/Controls.h"
#include "platform/win/Input.h"
#include "text/CssLengthConv.h"
#include "widgets/MyMemDC.h"

IMPLEMENT_DYNAMIC(CTB_RGradation, CGradientStopsPanel)

BEGIN_MESSAGE_MAP(CTB_RGradation, CGradientStopsPanel)
  ON_MESSAGE(WM_APP_NOTIFY, OnAppNotify)
  ON_MESSAGE(WM_HSCROLL, OnTrackbarScroll)
  ON_EN_KILLFOCUS(CTB_RGradation::IDC_SIZE, OnSizeEdited)
  ON_CONTROL(CBN_SELCHANGE, CTB_RGradation::IDC_SHAPE, OnShapeChosen)
  ON_WM_PAINT()
END_MESSAGE_MAP()

namespace {

constexpr WPARAM kRadialStopChanged = 59;
constexpr WPARAM kLocatorMoved = 61;
constexpr WPARAM kKeywordChosen = 62;
constexpr WPARAM kKeywordHovered = 63;

// The order carries meaning: the index is the position of the keyword slider, and
// KeywordSizePercents takes 2 and up as "farthest" and the odd ones as corners.
constexpr const char16_t* kSizeKeywords[] = {u"closest-side", u"closest-corner", u"farthest-side", u"farthest-corner"};
// The horizontal word changes slowest. Index 4 is the middle, which KeywordPairIndex also returns
// for a lone "center".
constexpr const char16_t* kKeywordPairs[] = {u"left top",   u"left center",   u"left bottom",
                                             u"center top", u"center center", u"center bottom",
                                             u"right top",  u"right center",  u"right bottom"};

// The blank-separated words of a box's text (the ideographic blank counts).
std::vector<CString> Words(const CString& text) {
  std::vector<CString> words;
  CString word;
  // Runs one step past the end with a blank standing in, so that the last word is stored without
  // extra code after the loop.
  for (int i = 0; i <= text.GetLength(); ++i) {
    const char16_t c = i < text.GetLength() ? text[i] : u' ';
    if (c == u' ' || c == u'\t' || c == u'\u3000' || c == u'\r' || c == u'\n') {
      if (!word.IsEmpty()) words.push_back(word);
      word.Empty();
    } else {
      word += c;
    }
  }
  return words;
}

// One length or percentage as CSS writes it (a plain 0 needs no unit); empty when the word is
// none, or is negative where that is not allowed.
CString LengthWord(const CString& word, bool negativeAllowed) {
  // Typed with the input method on: full-width digits, units and "％" read as half-width.
  CString plain;
  for (int i = 0; i < word.GetLength(); ++i) {
    const char16_t c = CComplex::HalfWidthNumberChar(word[i]);
    // Full-width characters lie 0xFEE0 above their ASCII partners: U+FF50 becomes U+0070, "p".
    plain += c >= u'\uFF01' && c <= u'\uFF5E' ? static_cast<char16_t>(c - 0xFEE0) : c;
  }
  // Splits the word where the digits, points and signs end: "12.5em" gives "12.5" and "em".
  // Whether the front part really is a number is left to ReadTypedNumber, which turns down a stray
  // mix of signs.
  int end = 0;
  while (end < plain.GetLength() &&
         ((plain[end] >= u'0' && plain[end] <= u'9') || plain[end] == u'.' || plain[end] == u'-' || plain[end] == u'+'))
    ++end;
  CString number;
  if (end == 0 || !CComplex::ReadTypedNumber(plain.Left(end), number)) return CString();
  if (!negativeAllowed && number.Left(1) == u"-") return CString();
  CString unit = plain.Mid(end);
  unit.MakeLower();
  // Without a unit only zero passes: "0" is kept and "5" is refused.
  if (unit.IsEmpty()) return std::atof(number.ToUtf8().c_str()) == 0 ? number : CString();
  // "fr" is a unit of grid tracks, not of lengths.
  if (unit == u"fr" || !CComplex::IsKnownUnit(unit)) return CString();
  return number + unit;
}

int SizeKeywordIndex(const CString& word) {
  for (int i = 0; i < 4; ++i)
    if (word.CompareNoCase(kSizeKeywords[i]) == 0) return i;
  // An unknown word counts as "farthest-corner", which is also the size CSS uses when none is
  // given.
  return 3;
}

}  // namespace

CTB_RGradation::CTB_RGradation(CWnd* parent) : CGradientStopsPanel(IDD, parent) {}

CTB_RGradation::~CTB_RGradation() = default;

BOOL CTB_RGradation::OnInitDialog() {
  CTB_Base::OnInitDialog();
  CreateStops();
  // Locator and keyword field are squares side by side in the panel's own client area. OnPaint
  // draws them and DispatchToWidgets hands them the mouse, so moving one here is enough to move
  // both its picture and its active area.
  m_locator.Create(3, 119, 103, 219, nullptr);
  m_locator.SetOwnerWnd(m_hWnd);
  m_keywords.Create(106, 119, 206, 219, nullptr);
  m_keywords.SetOwnerWnd(m_hWnd);
  ::SendDlgItemMessageW(m_hWnd, IDC_SIZE_KEYWORD, TBM_SETRANGE, TRUE, MAKELPARAM(0, 3));
  ::SendDlgItemMessageW(m_hWnd, IDC_SIZE_X, TBM_SETRANGE, TRUE, MAKELPARAM(0, 99));
  ::SendDlgItemMessageW(m_hWnd, IDC_SIZE_Y, TBM_SETRANGE, TRUE, MAKELPARAM(0, 99));
  // Item 0 is the ellipse and item 1 the circle; LoadControls, BuildValue and the scroll and shape
  // handlers rely on these numbers.
  if (CDlgCombo shape(*this, IDC_SHAPE); shape) {
    shape->AddString(u"楕円");
    shape->AddString(u"正円");
    shape->SetCurSel(0);
  }
  return TRUE;
}

void CTB_RGradation::DispatchToWidgets(MSG* msg, POINT at) {
  m_locator.DispatchMouse(m_hWnd, msg->message, msg->wParam, msg->lParam, at.x, at.y);
  m_keywords.DispatchMouse(m_hWnd, msg->message, msg->wParam, msg->lParam, at.x, at.y);
}

int CTB_RGradation::SliderPos(int id) const {
  return static_cast<int>(::SendDlgItemMessageW(m_hWnd, id, TBM_GETPOS, 0, 0));
}

void CTB_RGradation::SetSliderPos(int id, int pos) { ::SendDlgItemMessageW(m_hWnd, id, TBM_SETPOS, TRUE, pos); }

// Matches horizontal before vertical with a single blank between, in any letter case; "top left"
// finds nothing and gives -1.
int CTB_RGradation::KeywordPairIndex(const CString& words) {
  CString text = words;
  text.Trim();
  if (text.CompareNoCase(u"center") == 0) return 4;
  for (int i = 0; i < 9; ++i)
    if (text.CompareNoCase(kKeywordPairs[i]) == 0) return i;
  return -1;
}

int CTB_RGradation::PercentOf(const CString& word, BOOL horizontal) const {
  CHtmlStr text(word);
  if (text.HasNumber()) {
    const float number = std::strtof(text.GetNumberPart().ToUtf8().c_str(), nullptr);
    const CString unit = text.GetUnitPart();
    // A percentage is taken as it stands, cut to a whole number; only other units need the
    // element's box.
    if (unit == CString(u"%")) return static_cast<int>(number);
    RECT box{};
    m_element.GetOffsetRect(box);
    const int extent = horizontal ? box.right - box.left : box.bottom - box.top;
    // An empty box has no percent to give.
    if (extent == 0) return 0;
    CCssLengthConv conv;
    conv.SetElement(m_element.m_element.p);
    // Relates the length to the box side of the same axis: 30px in a box 120 wide gives 25.
    return static_cast<int>(conv.CssLengthToPixels(number, unit, horizontal ? 1 : 2) * 100 / extent);
  }
  CString lower = word;
  lower.MakeLower();
  // Only the start of the word is compared. "left", "top" and anything unknown end at 0.
  if (lower.Find(u"center") == 0) return 50;
  if (lower.Find(u"right") == 0 || lower.Find(u"bottom") == 0) return 100;
  return 0;
}

void CTB_RGradation::KeywordSizePercents(int keyword, const RECT& box, int xPercent, int yPercent, int& width,
                                         int& height) {
  const int w = box.right - box.left;
  const int h = box.bottom - box.top;
  width = height = 0;
  // A box one pixel wide or high has no extent to divide by.
  if (w <= 0 || h <= 0) return;
  // The gradient's centre in pixels. In a 200 by 100 box at the origin with the centre at 25% and
  // 50%, it is (50, 50): "closest-side" then gives dx 50 and dy 50, so 25 and 50 percent, while
  // "farthest-side" gives dx 150 and so 75 and 50.
  const int cx = box.left + w * xPercent / 100;
  const int cy = box.top + h * yPercent / 100;
  const bool farthest = keyword >= 2;
  const int dx = farthest ? std::max(std::abs(cx - box.left), std::abs(box.right - cx))
                          : std::min(std::abs(cx - box.left), std::abs(box.right - cx));
  const int dy = farthest ? std::max(std::abs(cy - box.top), std::abs(box.bottom - cy))
                          : std::min(std::abs(cy - box.top), std::abs(box.bottom - cy));
  width = dx * 100 / w;
  height = dy * 100 / h;
  // An ellipse through a corner keeps the proportions of the one that touches the sides, and both
  // radii grow by the root of 2. The 75 and 50 percent of "farthest-side" become 106 and 70 for
  // "farthest-corner"; the slider stops at its end for values beyond its range.
  if (keyword == 1 || keyword == 3) {
    width = static_cast<int>(width * std::sqrt(2.0));
    height = static_cast<int>(height * std::sqrt(2.0));
  }
}

void CTB_RGradation::LoadControls() {
  CDlgCombo shape(*this, IDC_SHAPE);
  if (shape) shape->SetCurSel(m_analyser.GetShape().CompareNoCase(u"ellipse") == 0 ? 0 : 1);

  // The analyser gives the words after "at", or "at center" itself when the value names none.
  CString position = m_analyser.GetPosition();
  position.Trim();
  // Taken off here and put back below, so the box shows "at" once whichever form the analyser
  // gave.
  if (position.Left(3).CompareNoCase(u"at ") == 0) position = position.Mid(3);
  if (position.IsEmpty()) position = u"center";
  SetDlgItemText(IDC_POSITION, u"at " + position);
  CString x = u"center", y = u"center";
  if (m_analyser.HasPositionPair()) {
    x = m_analyser.GetPositionX();
    y = m_analyser.GetPositionY();
  } else {
    // A single word settles one axis and the other stays centred: "top" gives 50 percent across
    // and 0 down.
    CString word = position;
    word.Trim();
    if (word.CompareNoCase(u"left") == 0 || word.CompareNoCase(u"right") == 0) x = word;
    if (word.CompareNoCase(u"top") == 0 || word.CompareNoCase(u"bottom") == 0) y = word;
  }
  const int xPercent = PercentOf(x, TRUE);
  const int yPercent = PercentOf(y, FALSE);
  m_locator.SetPercent(xPercent, yPercent);

  const CString& size = m_analyser.GetSize();
  if (m_analyser.IsSizeKeyword()) {
    const int keyword = SizeKeywordIndex(size);
    SetSliderPos(IDC_SIZE_KEYWORD, keyword);
    RECT box{};
    m_element.GetOffsetRect(box);
    int width = 0, height = 0;
    KeywordSizePercents(keyword, box, xPercent, yPercent, width, height);
    SetSliderPos(IDC_SIZE_X, width);
    SetSliderPos(IDC_SIZE_Y, height);
  } else {
    // Overrides the choice made from the shape word above: percentages or two values can only
    // belong to an ellipse, a single length to a circle.
    if (shape) shape->SetCurSel(m_analyser.HasPercentValue() || m_analyser.GetSizeValueCount() == 2 ? 0 : 1);
    // One length moves both sliders, each measured against its own side: 50px in a 200 by 100 box
    // shows as 25 and 50.
    if (m_analyser.GetSizeValueCount() == 1) {
      SetSliderPos(IDC_SIZE_X, PercentOf(size, TRUE));
      SetSliderPos(IDC_SIZE_Y, PercentOf(size, FALSE));
    } else if (!m_analyser.HasPercentValue()) {
      SetSliderPos(IDC_SIZE_X, PercentOf(m_analyser.GetSizeX(), TRUE));
      SetSliderPos(IDC_SIZE_Y, PercentOf(m_analyser.GetSizeY(), FALSE));
    }
  }
  // The box takes the size as the analyser read it and not the slider percentages, so a size in
  // pixels is still in pixels when the value is written again.
  SetDlgItemText(IDC_SIZE, size);
}

void CTB_RGradation::LoadFromElement() {
  if (m_element.IsEmpty()) return;
  CString value;
  m_element.GetStyleValue(u"background-image", value);
  m_analyser.SetElement(m_element.m_element.p);
  // Has to come before the two loads below, which both read their parts from the analyser.
  m_analyser.SetRadialValue(value);
  LoadControls();
  m_rail.LoadStops(m_analyser);
  if (m_hWnd) Invalidate();
}

// Accepts one keyword, or one or two lengths that are not negative, and gives them back in the
// spelling CSS uses. A keyword beside another word is refused, because LengthWord finds no number
// in it. On failure `size` is left as it was.
bool CTB_RGradation::ReadSizeText(const CString& typed, CString& size) {
  const std::vector<CString> words = Words(typed);
  if (words.size() == 1) {
    for (const char16_t* keyword : kSizeKeywords) {
      if (words[0].CompareNoCase(keyword) == 0) {
        size = keyword;
        return true;
      }
    }
  }
  if (words.empty() || words.size() > 2) return false;
  CString read;
  for (const CString& word : words) {
    const CString length = LengthWord(word, false);
    if (length.IsEmpty()) return false;
    if (!read.IsEmpty()) read += u" ";
    read += length;
  }
  size = read;
  return true;
}

// The leading "at" may be typed or left out; the result has it either way, so "50% TOP" becomes
// "at 50% top". Up to four words are taken, enough for "right 10px bottom 20%". Each word is
// checked by itself, not the combination, and offsets may be negative.
bool CTB_RGradation::ReadPositionText(const CString& typed, CString& position) {
  std::vector<CString> words = Words(typed);
  if (!words.empty() && words[0].CompareNoCase(u"at") == 0) words.erase(words.begin());
  if (words.empty() || words.size() > 4) return false;
  CString read = u"at";
  for (const CString& word : words) {
    CString part;
    for (const char16_t* keyword : {u"left", u"right", u"top", u"bottom", u"center"})
      if (word.CompareNoCase(keyword) == 0) part = keyword;
    if (part.IsEmpty()) part = LengthWord(word, true);
    if (part.IsEmpty()) return false;
    read += u" ";
    read += part;
  }
  position = read;
  return true;
}

bool CTB_RGradation::BuildValue(CString& out) const {
  CString typedSize, typedPosition, size, position;
  GetDlgItemText(IDC_SIZE, typedSize);
  GetDlgItemText(IDC_POSITION, typedPosition);
  // Both texts must be readable before anything is composed; otherwise `out` stays untouched.
  if (!ReadSizeText(typedSize, size) || !ReadPositionText(typedPosition, position)) return false;
  const int shape = static_cast<int>(::SendDlgItemMessageW(m_hWnd, IDC_SHAPE, CB_GETCURSEL, 0, 0));
  // Gives for example "ellipse farthest-corner at center," and the closing comma leads over to the
  // colour stops the rail adds.
  out = CString(shape == 0 ? u"ellipse" : u"circle") + u" " + size + u" " + position + u",";
  m_rail.GetStopsText(out);
  return true;
}

void CTB_RGradation::Apply() {
  CString value;
  if (BuildValue(value)) WriteGradient(u"radial-gradient", value);
}

void CTB_RGradation::Written() {
  if (m_element.IsEmpty()) return;
  // The style is set first, so that the commit after it picks up the new gradient.
  Apply();
  if (m_roles.pageEdits) m_roles.pageEdits->CommitEdit(CEditCommit{true, CEditCommit::Follow::ElementLive, m_element, u"スタイル"});
}

LRESULT CTB_RGradation::OnTrackbarScroll(WPARAM, LPARAM lParam) {
  const HWND bar = reinterpret_cast<HWND>(lParam);
  const int id = bar ? ::GetDlgCtrlID(bar) : 0;
  if (id == IDC_SIZE_KEYWORD) {
    // The text goes into the box before Written runs, because BuildValue reads the box and not the
    // slider. The clamp keeps the index inside the table of four.
    SetDlgItemText(IDC_SIZE, kSizeKeywords[std::clamp(SliderPos(IDC_SIZE_KEYWORD), 0, 3)]);
  } else if (id == IDC_SIZE_X || id == IDC_SIZE_Y) {
    // A circle takes no percentages: two percents make it an ellipse.
    if (CDlgCombo shape(*this, IDC_SHAPE); shape && shape->GetCurSel() == 1) shape->SetCurSel(0);
    CString size;
    size.Format(u"%d%% %d%%", SliderPos(IDC_SIZE_X), SliderPos(IDC_SIZE_Y));
    SetDlgItemText(IDC_SIZE, size);
  }
  Written();
  return Default();
}

void CTB_RGradation::OnSizeEdited() {
  CString typed, size;
  GetDlgItemText(IDC_SIZE, typed);
  // Words that are no size change nothing: the boxes show the element's gradient again.
  if (!ReadSizeText(typed, size)) {
    LoadFromElement();
    return;
  }
  // Shows the cleaned form that will be written, such as half-width digits for full-width ones.
  if (size != typed) SetDlgItemText(IDC_SIZE, size);
  Written();
}

void CTB_RGradation::OnShapeChosen() {
  HWND list = ::GetDlgItem(m_hWnd, IDC_SHAPE);
  HWND focus = ::GetFocus();
  // Only a choice made while the list has the focus is written.
  if (!list || !focus || (focus != list && !::IsChild(list, focus))) return;
  // A circle cannot keep percentages or two lengths, so its size falls back to the keyword the
  // slider stands on. A change to an ellipse keeps the text.
  if (::SendMessageW(list, CB_GETCURSEL, 0, 0) == 1)
    SetDlgItemText(IDC_SIZE, kSizeKeywords[std::clamp(SliderPos(IDC_SIZE_KEYWORD), 0, 3)]);
  Written();
}

LRESULT CTB_RGradation::OnAppNotify(WPARAM wParam, LPARAM) {
  // Codes belonging to the stop pop-up are taken by the base panel first; they need a repaint and
  // are not written from here.
  if (OnStopPopCode(wParam)) {
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    return 0;
  }
  // Cases that break out go on to the full repaint below; those that return skip it. Without an
  // element the widgets may still report, but neither box nor style is touched.
  switch (wParam) {
    case kRadialStopChanged:
      if (m_element.IsEmpty()) return 0;
      Written();
      break;
    case kLocatorMoved:
      if (m_element.IsEmpty()) return 0;
      SetDlgItemText(IDC_POSITION, m_locator.GetPositionText());
      Written();
      break;
    case kKeywordChosen:
      if (m_element.IsEmpty()) return 0;
      SetDlgItemText(IDC_POSITION, m_keywords.GetPositionText());
      Written();
      break;
    case kKeywordHovered: {
      // Hovering repaints the keyword field alone and writes nothing. The extra pixel takes in the
      // right and bottom edges, which a RECT leaves out.
      const RECT r{m_keywords.left, m_keywords.top, m_keywords.right + 1, m_keywords.bottom + 1};
      InvalidateRect(&r, FALSE);
      return 0;
    }
    default:
      break;
  }
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  return 0;
}

void CTB_RGradation::OnPaint() {
  // Created before anything can return early: it validates the window, and without that WM_PAINT
  // would keep coming.
  CPaintDC dc(this);
  RECT client{};
  GetClientRect(&client);
  // Everything is drawn into memory and reaches the screen in one go at Flush, which keeps the
  // frequent repaints during a drag from flickering.
  CMyMemDC buffer(dc.GetSafeHdc(), SIZE{client.right - client.left + 1, client.bottom - client.top + 1});
  Gdiplus::Graphics* g = buffer.GetGraphics();
  if (!g) return;
  m_rail.Draw(g);
  m_locator.Draw(g);
  m_keywords.Draw(g);
  buffer.Flush();
}
