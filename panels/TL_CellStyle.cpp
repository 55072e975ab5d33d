/*
 * Runs the cell style dialog: the combos and buttons hold the current settings, and a click on a
 * line of the owner-drawn preview copies the current line settings into one of six border entries.
 * The entries feed the preview, its tooltips and GetBorderSpec, while the other getters read the
 * controls at the moment of the call. Changes end in Redraw, which paints at once; painting the
 * preview also renews the rectangle used for hit testing and the tooltip texts. Slot 0 of the
 * entry array stays unused, so an entry number is its index.
 */
#include "panels/TL_CellStyle.h"

#include <cstdio>

#include "panels/PanelCodes.h"
#include "panels/TB_FontsizeUp.h"
#include "platform/gdi/Gdi.h"
#include "platform/mfc/Dc.h"
#include "platform/win/CommCtrl.h"
#include "platform/win/Controls.h"
#include "platform/win/Input.h"
#include "platform/win/Window.h"
#include "text/HtmlStr.h"
#include "widgets/Polygon.h"

IMPLEMENT_DYNAMIC(CTL_CellStyle, CTB_Base)

BEGIN_MESSAGE_MAP(CTL_CellStyle, CTB_Base)
  ON_MESSAGE(WM_DRAWITEM, OnDrawItem)
  ON_MESSAGE(WM_APP_NOTIFY, OnAppNotify)
  ON_WM_SETCURSOR()
  ON_WM_CTLCOLOR()
  ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

namespace {

// The style list 1014 by item: the style codes, after the empty item (no style).
constexpr int kStyleOfItem[] = {8, 5, 2, 1, 0, 7};
// Must stay in step with kStyleOfItem: item 2, dotted, stands for code 2, while item 4, solid,
// stands for code 0.
constexpr const char16_t* kStyleItems[] = {u"", u"なし", u"点線", u"破線", u"実線", u"二重線"};
constexpr const char16_t* kHorizontal[] = {u"", u"左寄せ", u"中央", u"右寄せ"};
constexpr const char16_t* kVertical[] = {u"", u"上寄せ", u"中央", u"下寄せ"};
// CSS words at the same index as the labels in kHorizontal, so a combo selection indexes both;
// index 0 means no choice.
constexpr const char16_t* kHorizontalWords[] = {u"", u"left", u"center", u"right"};
constexpr const char16_t* kVerticalWords[] = {u"", u"top", u"middle", u"bottom"};

// The preview's lines lie this far inside the static.
constexpr int kInset = 20;
// A click this close to a line assigns it.
constexpr int kReach = 5;

// Raises 0, negative numbers and 1 to 1, so an emptied width edit still gives a line that can be
// drawn.
int Width(int w) { return w < 2 ? 1 : w; }

// The tables have no end mark, so `count` must be the length of `items` or less.
void AddCombo(CWnd& panel, int id, const char16_t* const* items, int count) {
  HWND combo = ::GetDlgItem(panel.GetSafeHwnd(), id);
  if (!combo) return;
  for (int i = 0; i < count; ++i) ::SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(items[i]));
}

// Adds both ends of the range, after a blank item that lets the user go back to no choice.
void AddNumbers(CWnd& panel, int id, int from, int to) {
  HWND combo = ::GetDlgItem(panel.GetSafeHwnd(), id);
  if (!combo) return;
  ::SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u""));
  for (int n = from; n <= to; ++n) {
    CString text;
    text.Format(u"%d", n);
    ::SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.GetString()));
  }
}

// CB_GETCURSEL gives -1 when nothing is selected, the same value as for a missing control, so
// callers need only one test.
int Selected(const CWnd& panel, int id) {
  HWND combo = ::GetDlgItem(panel.GetSafeHwnd(), id);
  return combo ? static_cast<int>(::SendMessageW(combo, CB_GETCURSEL, 0, 0)) : -1;
}

// One line of a border drawn in its style with the current pen and brush; codes 5 and 8 draw
// nothing. `frame` is the whole closed rectangle drawn at once.
void DrawLine(CDC* dc, const polygon& path, int style, bool frame) {
  polygons pieces;
  switch (style) {
    case 0: {
      polygon outline;
      // The vertices may carry different widths, which lets the end of a solid edge taper to fit
      // its neighbours.
      path.OutlineByWidths(outline);
      outline.Draw(dc);
      break;
    }
    case 1:
      // A frame has one width on all its vertices, so the first one sets dash and gap for the
      // whole way round. A single edge can change width along its length and takes the ByWidths
      // variant instead.
      if (frame) {
        const double w = path.IsEmpty() ? 1 : path[0].w;
        path.DashedOutline(pieces, polygon::DashLength(w), polygon::GapLength(w));
      } else {
        path.DashedOutlineByWidths(pieces);
      }
      pieces.Fill(dc);
      break;
    case 2:
      if (frame)
        path.DotPositions(pieces, 15);
      else
        path.DotPositionsByWidths(pieces);
      pieces.DrawVertices(dc);
      break;
    case 7:
      path.DoubleOutline(pieces);
      pieces.FillThinPen(dc);
      break;
    default:
      break;
  }
}

// Selects a one-pixel pen and a solid brush of the colour for the life of the object.
class CLineTools {
 public:
  CLineTools(HDC dc, COLORREF colour)
      : m_dc(dc), m_pen(::CreatePen(PS_SOLID, 1, colour)), m_brush(::CreateSolidBrush(colour)) {
    m_oldPen = ::SelectObject(dc, m_pen);
    m_oldBrush = ::SelectObject(dc, m_brush);
  }
  // The old pen and brush go back first, because GDI objects must not be deleted while they are
  // selected into a device context.
  ~CLineTools() {
    ::SelectObject(m_dc, m_oldPen);
    ::SelectObject(m_dc, m_oldBrush);
    ::DeleteObject(m_pen);
    ::DeleteObject(m_brush);
  }
  // A copy would restore and delete the same pen and brush a second time.
  CLineTools(const CLineTools&) = delete;
  CLineTools& operator=(const CLineTools&) = delete;

 private:
  // Borrowed from the caller and never released here; it must outlive the object.
  HDC m_dc;
  HPEN m_pen;
  HBRUSH m_brush;
  HGDIOBJ m_oldPen = nullptr, m_oldBrush = nullptr;
};

}  // namespace

// The array gets its seven slots here, before any window exists, because Entry and EntryTip index
// it without a check.
CTL_CellStyle::CTL_CellStyle(CWnd* parent) : CTB_Base(IDD, parent) { m_entries.SetSize(7); }

CTL_CellStyle::~CTL_CellStyle() {
  // OnCtlColor leaves its last brush in this member, as the system still paints with it after the
  // handler has returned.
  if (m_brush) ::DeleteObject(m_brush);
}

BOOL CTL_CellStyle::OnInitDialog() {
  CTB_Base::OnInitDialog();
  // Attaching comes first, since the captions set below need a window behind each button.
  m_textColor.Attach(IDC_TEXT_COLOUR, this);
  m_lineColor.Attach(IDC_LINE_COLOUR, this);
  m_backColor.Attach(IDC_BACK_COLOUR, this);
  m_fontButton.Attach(IDC_FONT, this);
  m_textColor.SetColor(RGB(0, 0, 0));
  // The panel gets the same black as the button, because GetTextColor reads the colour text from
  // the panel, not from the button.
  m_textColor.m_panel.SetColor(RGB(0, 0, 0), CHtmlStr::FormatHexColor(RGB(0, 0, 0)));
  m_textColor.SetWindowText(u"色");
  m_lineColor.SetWindowText(u"線色");
  m_backColor.SetWindowText(u"背景色");
  // The line colour starts grey, with its text, so that a line assigned at once has both.
  m_lineColor.SetColor(kLineColour);
  m_lineColor.m_panel.SetColor(kLineColour, CHtmlStr::FormatHexColor(kLineColour));
  m_backColor.SetColor(RGB(255, 255, 255));
  m_backColor.m_panel.SetColor(RGB(255, 255, 255), CHtmlStr::FormatHexColor(RGB(255, 255, 255)));
  FillCombos();
  m_hand = ::LoadCursorW(nullptr, IDC_HAND);
  m_entries.SetSize(7);
  // Must come before SetUpTips, which places its tool rectangles from m_preview.
  MeasurePreview();
  SetUpTips();
  // The markers lie over the preview and must stay above it.
  if (CWnd* preview = GetDlgItem(IDC_PREVIEW))
    ::SetWindowPos(preview->GetSafeHwnd(), HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  return TRUE;
}

void CTL_CellStyle::FillCombos() {
  AddNumbers(*this, IDC_FONT_SIZE, 8, 40);
  AddNumbers(*this, IDC_LINE_WIDTH, 1, 20);
  AddCombo(*this, IDC_HALIGN, kHorizontal, 4);
  AddCombo(*this, IDC_VALIGN, kVertical, 4);
  AddCombo(*this, IDC_LINE_STYLE, kStyleItems, 6);
}

void CTL_CellStyle::MeasurePreview() {
  RECT client{};
  if (CWnd* preview = GetDlgItem(IDC_PREVIEW)) preview->GetClientRect(&client);
  // A client area of 200 x 140 gives 20, 20, 180, 120. Without the control the result is 20, 20,
  // -20, -20, in which the band of every line is empty, so no point hits anything.
  m_preview = RECT{client.left + kInset, client.top + kInset, client.right - kInset, client.bottom - kInset};
}

void CTL_CellStyle::SetUpTips() {
  CWnd* preview = GetDlgItem(IDC_PREVIEW);
  // TTS_ALWAYSTIP shows the tips even while the panel is not the active window.
  if (!preview || !m_tips.Create(this, TTS_ALWAYSTIP)) return;
  m_tips.Activate(TRUE);
  // All six tools lie on the one preview static and differ by rectangle; the entry number serves
  // as tool id, by which UpdateTips finds the same tool again.
  for (int entry = 1; entry <= 6; ++entry) {
    const RECT band = HitRect(m_preview, entry);
    m_tips.AddTool(preview, EntryTip(entry), &band, static_cast<UINT_PTR>(entry));
  }
}

// Runs at the end of each preview paint, so a changed entry gets its new tip text without a call
// of its own.
void CTL_CellStyle::UpdateTips() {
  CWnd* preview = GetDlgItem(IDC_PREVIEW);
  if (!preview || !m_tips.GetSafeHwnd()) return;
  for (int entry = 1; entry <= 6; ++entry)
    m_tips.UpdateTipText(EntryTip(entry), preview, static_cast<UINT_PTR>(entry));
}

// ---- the getters ----

CString& CTL_CellStyle::GetTextColor(CString& out) {
  out = u"";
  // The marker decides, not the colour: with it off the caller gets an empty string even though
  // the button holds a colour.
  if (m_hWnd && IsDlgButtonChecked(IDC_TEXT_MARKER) == BST_CHECKED) m_textColor.m_panel.GetParameter(out);
  return out;
}

// Reads the selected list item. With no selection, or with the blank item, the result is empty.
CString& CTL_CellStyle::GetFontSize(CString& out) const {
  out = u"";
  const int item = m_hWnd ? Selected(*this, IDC_FONT_SIZE) : -1;
  if (item < 0) return out;
  HWND combo = ::GetDlgItem(m_hWnd, IDC_FONT_SIZE);
  const int length = static_cast<int>(::SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(item), 0));
  if (length <= 0) return out;
  // CB_GETLBTEXTLEN leaves out the terminating null that CB_GETLBTEXT writes, hence one extra
  // place: "12" needs three.
  std::u16string text(static_cast<size_t>(length) + 1, u'\0');
  ::SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(text.data()));
  out = text.c_str();
  return out;
}

CString& CTL_CellStyle::GetFontName(CString& out) const {
  out = u"";
  if (m_hWnd) GetDlgItemText(IDC_FONT_NAME, out);
  return out;
}

CString& CTL_CellStyle::GetHorizontalAlign(CString& out) const {
  const int item = m_hWnd ? Selected(*this, IDC_HALIGN) : -1;
  // Item 2 gives "center"; the blank item 0 and a missing selection, -1, both give an empty
  // string.
  out = item >= 1 && item <= 3 ? kHorizontalWords[item] : u"";
  return out;
}

CString& CTL_CellStyle::GetVerticalAlign(CString& out) const {
  const int item = m_hWnd ? Selected(*this, IDC_VALIGN) : -1;
  out = item >= 1 && item <= 3 ? kVerticalWords[item] : u"";
  return out;
}

CString& CTL_CellStyle::GetBackgroundColor(CString& out) const {
  if (m_hWnd && IsDlgButtonChecked(IDC_BACK_MARKER) == BST_CHECKED) out = m_backColor.GetColorText();
  return out;
}

void CTL_CellStyle::GetBorderSpec(int entry, CString& style, CString& color, CString& width) const {
  if (entry < 1 || entry > 6 || !m_hWnd) return;
  // The three strings keep what the caller put in them when the marker is off or the entry number
  // is out of range.
  if (IsDlgButtonChecked(kEntryMarkers[entry]) != BST_CHECKED) return;
  const b_style& e = m_entries[entry];
  // A null word leaves `style` as it was passed in, whereas code 8 sets it to an empty string.
  if (const char16_t* word = StyleWord(e.style)) style = word;
  if (style == u"none") return;
  color = e.colorText;
  // The bare number without a unit: an entry of code 0 and width 3 gives "solid" and "3".
  width.Format(u"%d", e.width);
}

// ---- entries ----

const char16_t* CTL_CellStyle::StyleWord(int code) {
  // The codes have gaps. Null means a code without a word, such as 3; code 8 is a valid one whose
  // word is empty.
  switch (code) {
    case 0: return u"solid";
    case 1: return u"dashed";
    case 2: return u"dotted";
    case 5: return u"none";
    case 7: return u"double";
    case 8: return u"";
    default: return nullptr;
  }
}

const char16_t* CTL_CellStyle::StyleLabel(int code) {
  switch (code) {
    case 0: return u"実線";
    case 1: return u"破線";
    case 2: return u"点線";
    case 5: return u"なし";
    case 7: return u"二重線";
    // Code 8 ends up here together with unknown codes.
    default: return u"線種指定なし";
  }
}

RECT CTL_CellStyle::HitRect(const RECT& p, int entry) {
  // The bands are 10 pixels across and centred on their line. For a preview of 20, 20, 180, 120
  // the middles are 100 and 70, so entry 6 covers x from 95 up to but not including 105, over the
  // full height.
  const LONG mx = (p.left + p.right) / 2, my = (p.top + p.bottom) / 2;
  switch (entry) {
    case 1: return RECT{p.left - kReach, p.top, p.left + kReach, p.bottom};
    case 2: return RECT{p.left, p.top - kReach, p.right, p.top + kReach};
    case 3: return RECT{p.right - kReach, p.top, p.right + kReach, p.bottom};
    case 4: return RECT{p.left, p.bottom - kReach, p.right, p.bottom + kReach};
    case 5: return RECT{p.left, my - kReach, p.right, my + kReach};
    case 6: return RECT{mx - kReach, p.top, mx + kReach, p.bottom};
    default: return RECT{};
  }
}

// The bands overlap where lines meet, and the lowest entry wins. In a preview of 20, 20, 180, 120
// the corner 20, 20 lies in bands 1 and 2 and gives 1; the centre 100, 70 lies in 5 and 6 and
// gives 5.
int CTL_CellStyle::HitEntry(POINT point) const {
  for (int entry = 1; entry <= 6; ++entry) {
    const RECT band = HitRect(m_preview, entry);
    if (point.x >= band.left && point.x < band.right && point.y >= band.top && point.y < band.bottom) return entry;
  }
  return 0;
}

CTL_CellStyle::b_style CTL_CellStyle::CurrentLine() const {
  b_style line;
  const int item = m_hWnd ? Selected(*this, IDC_LINE_STYLE) : -1;
  // No selection at all counts as code 5, no line, while the blank item 0 gives code 8, no style
  // stated.
  line.style = item >= 0 && item < 6 ? kStyleOfItem[item] : 5;
  CString width;
  if (m_hWnd) GetDlgItemText(IDC_LINE_WIDTH, width);
  // Uses the text of the control, so a typed width need not be in the list: 50 stays 50, and an
  // empty text becomes 1.
  line.width = Width(ReadStepAmount(width));
  line.color = m_lineColor.GetColor();
  // The numeric colour is for drawing and comparing entries; the text is what GetBorderSpec hands
  // out.
  line.colorText = m_lineColor.GetColorText();
  return line;
}

bool CTL_CellStyle::AssignEntry(POINT point) {
  const int entry = HitEntry(point);
  if (!entry) return false;
  b_style line = CurrentLine();
  // DrawPreview shapes the ends of an edge by the widths of its neighbours, so an entry without a
  // line must not keep a large width that nobody sees.
  if (line.style == 5) line.width = 1;
  m_entries[entry] = line;
  m_entrySet[entry] = 1;
  // Without the check mark GetBorderSpec would pass over the line just assigned.
  CheckDlgButton(kEntryMarkers[entry], BST_CHECKED);
  Redraw();
  return true;
}

CString CTL_CellStyle::EntryTip(int entry) const {
  CString tip = entry <= 4 ? u"選択領域境界線" : u"セル境界線";
  const b_style& e = m_entries[entry];
  // Only code 5 reads as no line. An entry never assigned has code 8 and still shows its width of
  // 1, with an empty colour.
  if (e.style == 5) return tip + u"：線なし";
  CString line;
  line.Format(u"：%s (幅 %dpx)(色 %s)", StyleLabel(e.style), e.width, e.colorText.GetString());
  return tip + line;
}

BOOL CTL_CellStyle::OwnsWindow(HWND hwnd) {
  return CTB_Base::OwnsWindow(hwnd) || m_textColor.OwnsWindow(hwnd) || m_lineColor.OwnsWindow(hwnd) ||
         m_backColor.OwnsWindow(hwnd) || m_fontButton.OwnsWindow(hwnd);
}

// ---- drawing ----

void CTL_CellStyle::Redraw() {
  // RDW_UPDATENOW paints before the call returns, and RDW_ALLCHILDREN takes in the owner-drawn
  // statics and the markers lying over the preview.
  if (m_hWnd) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

LRESULT CTL_CellStyle::OnDrawItem(WPARAM wParam, LPARAM lParam) {
  // For WM_DRAWITEM, wParam is the control id and lParam points to the drawing data; TRUE tells
  // the system that the item has been drawn.
  const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
  if (item && static_cast<int>(wParam) == IDC_PREVIEW) {
    DrawPreview(*item);
    return TRUE;
  }
  if (item && static_cast<int>(wParam) == IDC_SAMPLE) {
    DrawSample(*item);
    return TRUE;
  }
  return Default();
}

void CTL_CellStyle::DrawPreview(const DRAWITEMSTRUCT& item) {
  RECT client = item.rcItem;
  HBRUSH back = ::CreateSolidBrush(m_backColor.GetColor());
  ::FillRect(item.hDC, &client, back);
  ::DeleteObject(back);
  // Taken again from the rectangle being painted, so that hit testing uses the same lines the user
  // sees.
  m_preview = RECT{client.left + kInset, client.top + kInset, client.right - kInset, client.bottom - kInset};
  const RECT& p = m_preview;
  const LONG mx = (p.left + p.right) / 2, my = (p.top + p.bottom) / 2;
  // The handles: corners, edge middles and the centre.
  HBRUSH white = ::CreateSolidBrush(RGB(255, 255, 255));
  HBRUSH black = ::CreateSolidBrush(RGB(0, 0, 0));
  const POINT handles[] = {{p.left, p.top},   {mx, p.top},     {p.right, p.top}, {p.left, my},     {mx, my},
                           {p.right, my},     {p.left, p.bottom}, {mx, p.bottom}, {p.right, p.bottom}};
  // Each handle is a 4 x 4 white square with a 2 x 2 black centre. The border lines are drawn
  // later and cover the handles where they overlap.
  for (const POINT& h : handles) {
    const RECT outer{h.x - 2, h.y - 2, h.x + 2, h.y + 2};
    const RECT inner{h.x - 1, h.y - 1, h.x + 1, h.y + 1};
    ::FillRect(item.hDC, &outer, white);
    ::FillRect(item.hDC, &inner, black);
  }
  ::DeleteObject(white);
  ::DeleteObject(black);

  CDC* dc = CDC::FromHandle(item.hDC);
  const b_style* e = m_entries.GetData();
  // Four equal edges are drawn as one closed path, so that corners join and dashes run on round
  // them. The comparison leaves out the colour text, so entries differing only in that still count
  // as equal.
  if (e[1] == e[2] && e[1] == e[3] && e[1] == e[4]) {
    polygon frame;
    frame.FromRect(p);
    frame.SetAllWidths(Width(e[1].width));
    CLineTools tools(item.hDC, e[1].color);
    DrawLine(dc, frame, e[1].style, true);
  } else {
    // For a = 1 the four vertices take the widths of entries 4, 1, 2 and 3; for a = 4 those of 3,
    // 4, 1 and 2.
    for (int a = 1; a <= 4; ++a) {
      polygon edge;
      edge.RectCornersFrom(p, a);
      // The ends of the edge follow the neighbouring lines: the vertices carry the widths of
      // the entries a - 1, a, a + 1 and a + 2, counted round 1 to 4.
      for (int v = 0; v < edge.GetSize() && v < 4; ++v) edge[v].w = Width(e[(a - 1 + v + 3) % 4 + 1].width);
      // Lives for one pass of the loop, so each edge has its own colour and the old pen and brush
      // are back before the next.
      CLineTools tools(item.hDC, e[a].color);
      DrawLine(dc, edge, e[a].style, false);
    }
  }
  // The inner lines come after the edges and have one width from end to end, with no fitting to
  // their neighbours.
  for (int entry = 5; entry <= 6; ++entry) {
    polygon line;
    if (entry == 5)
      line.AddPoint(p.left, my, Width(e[5].width));
    else
      line.AddPoint(mx, p.top, Width(e[6].width));
    if (entry == 5)
      line.AddPoint(p.right, my, Width(e[5].width));
    else
      line.AddPoint(mx, p.bottom, Width(e[6].width));
    CLineTools tools(item.hDC, e[entry].color);
    DrawLine(dc, line, e[entry].style, false);
  }
  UpdateTips();
}

void CTL_CellStyle::DrawSample(const DRAWITEMSTRUCT& item) {
  const RECT client = item.rcItem;
  HBRUSH back = ::CreateSolidBrush(m_backColor.GetColor());
  ::FillRect(item.hDC, &client, back);
  ::DeleteObject(back);
  // Shows what the controls hold now, which is the line the next click on the preview would
  // assign, not an entry already stored.
  const b_style line = CurrentLine();
  const int y = (client.top + client.bottom) / 2;
  const int x0 = client.left + 10, x1 = client.right - 10;
  // With a margin of 10 on each side, a static 20 pixels wide or less shows only its background.
  if (x1 <= x0) return;
  CDC* dc = CDC::FromHandle(item.hDC);
  CLineTools tools(item.hDC, line.color);
  switch (line.style) {
    case 7: {
      // Each bar, and the gap between them, takes a third of the width. Width 9 at y = 50 gives
      // bars from 46 to 49 and from 52 to 55, 9 pixels in all. Widths below 6 give bars of one
      // pixel.
      int w = line.width / 3;
      if (w < 2) w = 1;
      for (int offset : {-w, w}) {
        const RECT bar{x0, y + offset - w / 2, x1, y + offset - w / 2 + w};
        HBRUSH brush = ::CreateSolidBrush(line.color);
        ::FillRect(item.hDC, &bar, brush);
        ::DeleteObject(brush);
      }
      break;
    }
    case 0: {
      // Adding the full width to the halved top keeps odd widths exact: width 5 at y = 50 runs
      // from 48 to 53.
      const RECT bar{x0, y - line.width / 2, x1, y - line.width / 2 + line.width};
      HBRUSH brush = ::CreateSolidBrush(line.color);
      ::FillRect(item.hDC, &bar, brush);
      ::DeleteObject(brush);
      break;
    }
    case 1:
    case 2: {
      polygon path;
      path.AddPoint(x0, y, line.width);
      path.AddPoint(x1, y, line.width);
      polygons pieces;
      if (line.style == 1) {
        path.DashedOutline(pieces, polygon::DashLength(line.width), polygon::GapLength(line.width));
        pieces.Fill(dc);
      } else {
        path.DotPositions(pieces, polygon::DotSpacing(line.width));
        pieces.DrawVertices(dc);
      }
      break;
    }
    // Codes 5 and 8 leave the plain background.
    default:
      break;
  }
}

// ---- input ----

void CTL_CellStyle::ToggleMarker(int id) {
  // The state is flipped here, so the markers must not be auto check boxes, which would already
  // have flipped themselves before the notification.
  const bool on = IsDlgButtonChecked(id) != BST_CHECKED;
  CheckDlgButton(id, on ? BST_CHECKED : BST_UNCHECKED);
  if (id == IDC_TEXT_MARKER) m_textSet = on;
  if (id == IDC_BACK_MARKER) m_backSet = on;
  for (int entry = 1; entry <= 6; ++entry)
    if (kEntryMarkers[entry] == id) m_entrySet[entry] = on;
}

BOOL CTL_CellStyle::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  // BN_CLICKED and STN_CLICKED are both 0, so a click on the preview enters this block too, where
  // none of the ids match it.
  if (code == BN_CLICKED) {
    if (id == IDC_TEXT_MARKER || id == IDC_BACK_MARKER) ToggleMarker(id);
    for (int entry = 1; entry <= 6; ++entry)
      if (kEntryMarkers[entry] == id) ToggleMarker(id);
    // Pressing a colour button only ever turns its marker on; turning it off again takes a click
    // on the marker itself.
    if (id == IDC_TEXT_COLOUR) {
      CheckDlgButton(IDC_TEXT_MARKER, BST_CHECKED);
      m_textSet = 1;
    }
    if (id == IDC_BACK_COLOUR) {
      CheckDlgButton(IDC_BACK_MARKER, BST_CHECKED);
      m_backSet = 1;
    }
    if (id == IDC_FONT_CLEAR) SetDlgItemText(IDC_FONT_NAME, u"");
  }
  if (id == IDC_PREVIEW && code == STN_CLICKED) {
    // The notification carries no position, so the cursor is asked for it and converted to the
    // preview's client coordinates, which m_preview uses.
    POINT cursor{};
    ::GetCursorPos(&cursor);
    if (CWnd* preview = GetDlgItem(IDC_PREVIEW)) preview->ScreenToClient(&cursor);
    AssignEntry(cursor);
  }
  if ((id == IDC_LINE_STYLE || id == IDC_LINE_WIDTH) && (code == CBN_SELCHANGE || code == CBN_EDITCHANGE)) {
    // The selection is read after the change has landed.
    if (CWnd* sample = GetDlgItem(IDC_SAMPLE)) sample->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    Redraw();
  }
  // The base class gets each command, including those already acted on above.
  return CTB_Base::OnCommand(wParam, lParam);
}

LRESULT CTL_CellStyle::OnAppNotify(WPARAM wParam, LPARAM lParam) {
  switch (AppNotifyCode(wParam)) {
    case APN_COLOR_CHOSEN:
      // A new background shows in the preview and the sample. A new line colour shows only in the
      // sample, because assigned entries keep the colour they were given.
      Redraw();
      break;
    case APN_FONT_CHOSEN: {
      CString name;
      m_fontButton.m_panel.GetParameter(name);
      // This control is the only place the name is kept: GetFontName reads it from here, and the
      // clear button empties it.
      SetDlgItemText(IDC_FONT_NAME, name);
      break;
    }
    default:
      return CTB_Base::OnAppNotify(wParam, lParam);
  }
  return 0;
}

BOOL CTL_CellStyle::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
  CWnd* preview = GetDlgItem(IDC_PREVIEW);
  if (preview && wnd == preview && m_hand) {
    POINT cursor{};
    ::GetCursorPos(&cursor);
    preview->ScreenToClient(&cursor);
    // The hand appears exactly where a click would assign a line. Returning TRUE stops further
    // processing, which could set another cursor.
    if (HitEntry(cursor)) {
      ::SetCursor(m_hand);
      return TRUE;
    }
  }
  return CTB_Base::OnSetCursor(wnd, hitTest, message);
}

HBRUSH CTL_CellStyle::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
  CWnd* preview = GetDlgItem(IDC_PREVIEW);
  // Decided by position, not by id: a control counts as lying over the preview only when its whole
  // window rectangle is inside.
  if (preview && wnd && wnd != preview) {
    RECT outer{}, inner{};
    preview->GetWindowRect(&outer);
    wnd->GetWindowRect(&inner);
    // The markers over the preview take its background.
    if (inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
        inner.bottom <= outer.bottom) {
      // Made anew on each request because the background colour may have changed; the brush from
      // the previous request is deleted first, so only one is ever held.
      if (m_brush) ::DeleteObject(m_brush);
      m_brush = ::CreateSolidBrush(m_backColor.GetColor());
      if (dc) dc->SetBkColor(m_backColor.GetColor());
      return m_brush;
    }
  }
  return CTB_Base::OnCtlColor(dc, wnd, ctlColor);
}

void CTL_CellStyle::OnLButtonDown(UINT flags, CPoint point) {
  SendToChildren(MakeAppNotify(APN_REFRESH_CHILDREN), 0);
  CTB_Base::OnLButtonDown(flags, point);
}

BOOL CTL_CellStyle::PreTranslateMessage(MSG* msg) {
  // The tip control learns of the mouse only through these relayed messages. Relaying does not
  // consume them; they go on to the base class as usual.
  if (msg && m_tips.GetSafeHwnd() &&
      (msg->message == WM_LBUTTONDOWN || msg->message == WM_LBUTTONUP || msg->message == WM_MOUSEMOVE ||
       msg->message == WM_RBUTTONDOWN || msg->message == WM_RBUTTONUP))
    m_tips.RelayEvent(msg);
  return CTB_Base::PreTranslateMessage(msg);
}
