/*
 * Runs a canvas on which the user places coloured squares, joins them into open chains or closed
 * polygons, and sees the colours blended between them. Tool bar commands set m_tool, and the mouse
 * handlers and the cursor choice branch on it. Joining copies squares, so one node can stand in
 * several polygons under a shared id, and edits reach its copies through CollectById. Squares are
 * kept in content coordinates: mouse points pass through ToContent, and OnPaint subtracts the
 * scroll offset. The pick-up tool ends the work by storing a colour and sending IDOK to the owner.
 */
#include "panels/Grad.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/gdi/Gdi.h"
#include "platform/mfc/Dc.h"
#include "platform/win/Input.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Window.h"
#include "text/HtmlStr.h"
#include "widgets/ColorPick.h"

BEGIN_MESSAGE_MAP(CGrad, CWnd)
  ON_WM_CREATE()
  ON_WM_ERASEBKGND()
  ON_WM_PAINT()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_RBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_WM_MOUSELEAVE()
  ON_WM_SETCURSOR()
END_MESSAGE_MAP()

namespace {

// The canvas cursors, by index: new node, sampling, sample to apply on the background,
// connect, apply to a square, pick up.
constexpr UINT kCursorIds[6] = {261, 263, 265, 264, 262, 267};
enum CursorIndex { kCurNewNode = 0, kCurConnect = 1, kCurApplyBackground = 2, kCurApplySquare = 3, kCurSample = 4,
                   kCurPickUp = 5 };

// Ids of the two static texts in the tip window: the colour's codes and the hint.
constexpr int kTipLine = 1;
constexpr int kTipHint = 2;

}  // namespace

// True in the outer quarter on each side of the square, where a press starts a drag instead of
// selecting. For a square from 0 to 40 the inner part runs from 10 to 30 inclusive, so (5,20) is
// in the zone and (20,20) is not.
BOOL CGrad::CColRect::InBorderZone(POINT content) const {
  if (!Contains(content)) return FALSE;
  const LONG w = right - left, h = bottom - top;
  const RECT inner{left + w / 4, top + h / 4, right - w / 4, bottom - h / 4};
  const bool inInner = content.x >= inner.left && content.x <= inner.right && content.y >= inner.top &&
                       content.y <= inner.bottom;
  return inInner ? FALSE : TRUE;
}

CGrad::CGrad() {
  m_chain.owner = this;
  m_copyBuffer.owner = this;
}

CGrad::~CGrad() {
  if (m_tip.GetSafeHwnd()) m_tip.DestroyWindow();
}

BOOL CGrad::CreateEditor(CWnd* dialog) {
  // Kept because the pick-up tool later sends its IDOK to this window.
  m_owner = dialog;
  // CS_DBLCLKS is needed for double clicks to arrive at all; without it a chain could not be
  // finished. The class has no background brush, since OnEraseBkgnd paints the background.
  LPCWSTR windowClass = AfxRegisterWndClass(CS_DBLCLKS, nullptr, nullptr, nullptr);
  // The window starts hidden and 100 by 100, so the caller has to place and show it.
  if (!CreateEx(0, windowClass, u"", WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, 0, 100, 100,
                dialog ? dialog->GetSafeHwnd() : nullptr, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(10))))
    return FALSE;
  m_toolBar.CreateBar(this);
  return TRUE;
}

int CGrad::OnCreate(LPCREATESTRUCT cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  m_scrollX = m_scrollY = 0;
  for (int i = 0; i < 6; ++i) {
    m_cursors[i] = ::LoadCursorW(AfxGetResourceHandle(), MAKEINTRESOURCEW(kCursorIds[i]));
    // A cursor missing from the resources becomes the system cross, so a missing resource does not
    // leave the tool without a pointer.
    if (!m_cursors[i]) m_cursors[i] = ::LoadCursorW(nullptr, IDC_CROSS);
  }
  // A tip that cannot be made does not fail the canvas: the tip methods check its handle first.
  // The two texts start with the whole client area and are placed anew when a tip is shown.
  if (m_tip.Create(CTipDialog::IDD, this)) {
    RECT client{};
    m_tip.GetClientRect(&client);
    m_tipLine.Create(u"", WS_CHILD | WS_VISIBLE, client, &m_tip, kTipLine);
    m_tipHint.Create(u"", WS_CHILD | WS_VISIBLE, client, &m_tip, kTipHint);
  }
  return 0;
}

HCURSOR CGrad::Cursor(int index) const { return m_cursors[index]; }

// Goes back to the pick-up tool and hides the tip. The capture is given up only when this window
// holds it, so another window's capture is left alone.
void CGrad::ReleaseCaptureAndReset() {
  m_tool = kPickUp;
  if (::GetCapture() == GetSafeHwnd()) ::ReleaseCapture();
  if (m_tip.GetSafeHwnd()) m_tip.ShowWindow(SW_HIDE);
}

void CGrad::GetExtent(RECT& extent) const {
  extent = RECT{0, 0, 0, 0};
  bool any = false;
  for (const CPolygon& polygon : m_polygons) {
    for (const CColRect& square : polygon) {
      // The first square sets the rectangle, so the origin is not drawn into the extent of squares
      // lying far from it. Without squares the extent stays all zero.
      if (!any) {
        extent = RECT{square.left, square.top, square.right, square.bottom};
        any = true;
        continue;
      }
      extent.left = std::min(extent.left, square.left);
      extent.top = std::min(extent.top, square.top);
      extent.right = std::max(extent.right, square.right);
      extent.bottom = std::max(extent.bottom, square.bottom);
    }
  }
}

void CGrad::Redraw() {
  // RDW_UPDATENOW paints before this returns, so the polygons and the chain must be in a
  // consistent state when it is called.
  if (GetSafeHwnd()) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CGrad::ClearChain() {
  m_chain.RemoveAll();
  m_chain.closed = 0;
}

void CGrad::CaptureForSample() {
  // Stage 1 of sampling: the next click reads a colour from the screen; stage 2 applies it. The
  // capture keeps mouse messages coming when the pointer is over another of the thread's windows.
  // Windows sends no WM_SETCURSOR during a capture, so the cursor is set here by hand.
  m_sampling = 1;
  if (GetSafeHwnd()) SetCapture();
  ::SetCursor(Cursor(kCurSample));
}

BOOL CGrad::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  if (id < kCmdPickUp || id > kCmdNewNode) return CWnd::OnCommand(wParam, lParam);
  // Each of the tool bar's commands drops a chain still being made, even copy and paste, which
  // leave the tool as it is.
  ClearChain();
  Redraw();
  switch (id) {
    case kCmdPickUp:
      m_tool = kPickUp;
      break;
    case kCmdSample:
      m_tool = kSample;
      CaptureForSample();
      break;
    case kCmdConnect:
    case kCmdSelect:
    case kCmdNewNode:
      m_tool = id == kCmdConnect ? kConnect : id == kCmdSelect ? kSelect : kNewNode;
      // The sampling tool may still hold the capture, which these tools do not want until a drag
      // begins.
      if (::GetCapture() == GetSafeHwnd()) ::ReleaseCapture();
      break;
    case kCmdCut:
      CutSelection();
      break;
    case kCmdPaste:
      PasteSquares();
      break;
    case kCmdCopy:
      CopySelection();
      break;
    default:
      break;
  }
  return CWnd::OnCommand(wParam, lParam);
}

// ---- editing ----

void CGrad::CollectById(int id, CColRectPA& squares) {
  // Gathers the copies of one node from the polygons and from the unfinished chain, so that a
  // change of colour, place or selection reaches them together. The pointers lead into the arrays
  // and hold only until a square or polygon is added or removed.
  squares.RemoveAll();
  for (CPolygon& polygon : m_polygons)
    for (CColRect& square : polygon)
      if (square.id == id) squares.Add(&square);
  for (CColRect& square : m_chain)
    if (square.id == id) squares.Add(&square);
}

// Makes a polygon of one square, centred on the point and carrying a fresh id. With a default size
// of 30 by 30 and the point (100,100) it spans 85 to 115 both ways. The returned reference lies in
// m_polygons and is good only until that array changes.
CGrad::CColRect& CGrad::AddNode(POINT content, COLORREF colour) {
  CColRect square;
  const LONG w = m_defaultRect.right - m_defaultRect.left, h = m_defaultRect.bottom - m_defaultRect.top;
  square.left = content.x - w / 2;
  square.top = content.y - h / 2;
  square.right = square.left + w;
  square.bottom = square.top + h;
  square.color = colour;
  square.id = m_nextId++;
  CPolygon polygon;
  polygon.owner = this;
  polygon.Add(square);
  m_polygons.Add(polygon);
  return m_polygons[m_polygons.GetSize() - 1][0];
}

void CGrad::CutSelection() {
  ClearChain();
  // Both loops run backwards, so a removal does not shift the entries still to be visited. An
  // emptied polygon goes away, and one left with one or two squares can no longer be closed. The
  // cut squares are not put into the copy buffer.
  for (INT_PTR p = m_polygons.GetSize() - 1; p >= 0; --p) {
    CPolygon& polygon = m_polygons[p];
    for (INT_PTR i = polygon.GetSize() - 1; i >= 0; --i)
      if (polygon[i].selected) polygon.RemoveAt(i);
    if (polygon.GetSize() == 0)
      m_polygons.RemoveAt(p);
    else if (polygon.GetSize() < 3)
      polygon.closed = 0;
  }
  Redraw();
}

void CGrad::CopySelection() {
  m_copyBuffer.RemoveAll();
  for (const CPolygon& polygon : m_polygons)
    for (const CColRect& square : polygon)
      if (square.selected) m_copyBuffer.Add(square);
}

void CGrad::PasteSquares() {
  // Read the buffer first: adding polygons may move the array the squares are copied from.
  const CPolygon buffer = m_copyBuffer;
  // Pasting carries over places and colours, not ids or connections: each square becomes a
  // separate new node. With no scrolling, a square centred on (100,100) arrives at (140,140). The
  // buffer is unchanged, so a second paste at the same scroll position lands on the same spot.
  for (const CColRect& square : buffer) {
    const POINT centre = square.Center();
    AddNode(POINT{centre.x + 40 + m_scrollX, centre.y + 40 + m_scrollY}, square.color);
  }
  Redraw();
}

// Turns the clicked squares into a polygon and empties the chain. Clicks on A, B, C, A leave A, B,
// C closed. A, B, A leaves two squares marked closed, which PaintDrawing still paints as a band
// because it asks for three.
void CGrad::CommitChain() {
  CPolygon polygon = m_chain;
  polygon.owner = this;
  polygon.closed = 0;
  const INT_PTR n = polygon.GetSize();
  if (n > 2) {
    const POINT first = polygon[0].Center(), last = polygon[n - 1].Center();
    // The first square clicked again closes the polygon.
    if (first.x == last.x && first.y == last.y) {
      polygon.RemoveAt(n - 1);
      polygon.closed = 1;
    }
  }
  m_polygons.Add(polygon);
  ClearChain();
}

// The square changes only when the user confirms. The colour dialog is modal and runs a message
// loop, so callers pass a copy and look the node up again by id afterwards.
BOOL CGrad::EditSquareColor(CColRect& square) {
  CColorPick pick(square.color, 0, this);
  if (pick.DoModal() != IDOK) return FALSE;
  square.color = pick.GetColor();
  return TRUE;
}

// ---- hit tests ----

CGrad::CColRect* CGrad::SquareAt(POINT client) {
  // Returns the first square in polygon order that holds the point. The pointer leads into the
  // polygon's array and must not be kept across a change to it.
  const POINT content = ToContent(client);
  for (CPolygon& polygon : m_polygons)
    for (CColRect& square : polygon)
      if (square.Contains(content)) return &square;
  return nullptr;
}

BOOL CGrad::HitsSegment(POINT a, POINT b, POINT p) {
  const double vx = b.x - a.x, vy = b.y - a.y;
  const double length = std::sqrt(vx * vx + vy * vy);
  // Two squares on one centre have no segment between them.
  if (length <= 0) return FALSE;
  const double qx = p.x - a.x, qy = p.y - a.y;
  // The point is projected on the segment: along is the distance from a, across the distance from
  // the line. From (0,0) to (10,0), the point (4,2) is a hit, (4,3) is too far off, and (12,0)
  // lies past the end.
  const double along = (qx * vx + qy * vy) / length;
  if (along < 0 || along > length) return FALSE;
  const double across = std::fabs(qx * vy - qy * vx) / length;
  return across <= 2 ? TRUE : FALSE;
}

BOOL CGrad::HitsPolygon(const CPolygon& polygon, POINT client) const {
  const POINT content = ToContent(client);
  for (const CColRect& square : polygon)
    if (square.Contains(content)) return TRUE;
  for (INT_PTR i = 0; i + 1 < polygon.GetSize(); ++i)
    if (HitsSegment(polygon[i].Center(), polygon[i + 1].Center(), content)) return TRUE;
  return FALSE;
}

BOOL CGrad::HitsAnyPolygon(POINT client) const {
  for (const CPolygon& polygon : m_polygons)
    if (HitsPolygon(polygon, client)) return TRUE;
  return FALSE;
}

// ---- fills ----

void CGrad::FillPolygon(const POINT* v, const COLORREF* colours, int n, const PixelSink& put) {
  // Fills line by line: the crossings of a line with the edges are sorted, and a pixel lies inside
  // when an odd number of them is to its left. Both arrays must hold n entries. Fewer than three
  // corners, or corners all at one height, paint nothing.
  if (!v || !colours || n < 3) return;
  LONG left = v[0].x, right = v[0].x, top = v[0].y, bottom = v[0].y;
  for (int i = 1; i < n; ++i) {
    left = std::min(left, v[i].x), right = std::max(right, v[i].x);
    top = std::min(top, v[i].y), bottom = std::max(bottom, v[i].y);
  }
  if (top == bottom) return;
  std::vector<int> crossings;
  for (LONG y = top; y <= bottom; ++y) {
    crossings.clear();
    // Equal positions are kept as separate entries, because the inside test counts crossings and
    // two edges meeting there must both count.
    auto insertSorted = [&](int x) { crossings.insert(std::upper_bound(crossings.begin(), crossings.end(), x), x); };
    for (int i = 0; i < n; ++i) {
      const int j = (i + 1) % n;
      if (v[i].y == y) {
        // A corner on the line counts once when the polygon passes through the line there.
        int back = -1, ahead = -1;
        // Corners level with this one are passed over, back and ahead, to find on which sides the
        // outline leaves the line.
        for (int k = 1; k < n; ++k) {
          const int b = (i - k + n) % n;
          if (v[b].y != y) {
            back = b;
            break;
          }
        }
        for (int k = 1; k < n; ++k) {
          const int a = (i + k) % n;
          if (v[a].y != y) {
            ahead = a;
            break;
          }
        }
        if (back < 0 || ahead < 0) continue;
        const bool opposite = (v[back].y < y && v[ahead].y > y) || (v[back].y > y && v[ahead].y < y);
        // A peak or valley only touches the line and adds no crossing. A level edge passed on the
        // way through counts once, at its last corner: for (0,0), (5,5), (10,5), (10,10) the line
        // y = 5 gets the crossing 10 and not 5.
        if (opposite && v[j].y != y) insertSorted(v[i].x);
      } else if ((v[i].y < y && v[j].y > y) || (v[i].y > y && v[j].y < y)) {
        // t is how far down the edge the line cuts it, and adding 0.5 rounds the position. The
        // edge from (0,0) to (10,4) at y = 1 gives t = 0.25 and 2.5, so the crossing is 3.
        const double t = std::fabs(static_cast<double>(y - v[i].y)) / std::fabs(static_cast<double>(v[j].y - v[i].y));
        insertSorted(static_cast<int>(v[i].x + (v[j].x - v[i].x) * t + 0.5));
      }
    }
    for (LONG x = left; x < right; ++x) {
      // Counts the crossings strictly left of x. With crossings at 3 and 8 the pixels 4 to 8 are
      // painted: the left crossing itself is out, the right one in.
      const auto smaller = std::lower_bound(crossings.begin(), crossings.end(), static_cast<int>(x)) - crossings.begin();
      if (smaller % 2 == 0) continue;
      // Each corner's colour weighs in by the inverse of its distance. Corners 1, 2 and 2 pixels
      // away with red 200, 100 and 100 give (200 + 50 + 50) / 2 = 150.
      double sum = 0, red = 0, green = 0, blue = 0;
      COLORREF exact = CLR_INVALID;
      for (int k = 0; k < n; ++k) {
        const double dx = x - v[k].x, dy = y - v[k].y;
        const double d = std::sqrt(dx * dx + dy * dy);
        // At a corner the corner's own colour: its weight would be infinite.
        if (d <= 0) {
          exact = colours[k];
          break;
        }
        const double w = 1 / d;
        sum += w;
        red += GetRValue(colours[k]) * w;
        green += GetGValue(colours[k]) * w;
        blue += GetBValue(colours[k]) * w;
      }
      if (exact != CLR_INVALID) {
        put(x, y, exact);
        continue;
      }
      // A weighted mean of channel values stays within 0 to 255, so the remainder leaves it
      // unchanged; the cast drops the fraction.
      const int r = static_cast<int>(red / sum) % 256, g = static_cast<int>(green / sum) % 256,
                b = static_cast<int>(blue / sum) % 256;
      put(x, y, RGB(r, g, b));
    }
  }
}

void CGrad::FillBand(POINT a, COLORREF colourA, POINT b, COLORREF colourB, const PixelSink& put) {
  const double vx = b.x - a.x, vy = b.y - a.y;
  const double length = std::sqrt(vx * vx + vy * vy);
  // Two centres on one spot have no direction, and the divisions below would be by zero.
  if (length <= 0) return;
  // The direction turned clockwise, half the band wide.
  const double nx = vy / length * kBandHalfWidth, ny = -vx / length * kBandHalfWidth;
  auto at = [](POINT p, double dx, double dy) {
    return POINT{static_cast<LONG>(p.x + dx), static_cast<LONG>(p.y + dy)};
  };
  // The corners go round the rectangle in order, since a crosswise order would give a bow tie.
  // From (0,0) to (10,0) with half width h they are (0,-h), (10,-h), (10,h), (0,h), and the
  // colours follow in the same order: A, B, B, A.
  const POINT corners[4] = {at(a, nx, ny), at(b, nx, ny), at(b, -nx, -ny), at(a, -nx, -ny)};
  const COLORREF colours[4] = {colourA, colourB, colourB, colourA};
  FillPolygon(corners, colours, 4, put);
}

void CGrad::PaintDrawing(const PixelSink& put) const {
  // A closed polygon of three or more squares is filled as an area; otherwise each neighbouring
  // pair gets a band, and a lone square yields nothing. The sink receives content coordinates, so
  // the scroll offset is the caller's to apply. The squares themselves are not painted here.
  for (const CPolygon& polygon : m_polygons) {
    const int n = static_cast<int>(polygon.GetSize());
    if (polygon.closed && n > 2) {
      std::vector<POINT> centres;
      std::vector<COLORREF> colours;
      for (const CColRect& square : polygon) {
        centres.push_back(square.Center());
        colours.push_back(square.color);
      }
      FillPolygon(centres.data(), colours.data(), n, put);
    } else {
      for (int i = 0; i + 1 < n; ++i)
        FillBand(polygon[i].Center(), polygon[i].color, polygon[i + 1].Center(), polygon[i + 1].color, put);
    }
  }
}

// ---- painting ----

BOOL CGrad::OnEraseBkgnd(CDC* dc) {
  if (!dc) return TRUE;
  RECT client{};
  GetClientRect(&client);
  ::FillRect(dc->GetSafeHdc(), &client, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
  // Tells Windows that the background is done.
  return TRUE;
}

void CGrad::OnPaint() {
  CPaintDC dc(this);
  const HDC hdc = dc.GetSafeHdc();
  const int sx = m_scrollX, sy = m_scrollY;
  // The blended fills go first, so that the lines, the squares and the unfinished chain painted
  // afterwards stay visible on top.
  PaintDrawing([&](int x, int y, COLORREF colour) { ::SetPixelV(hdc, x - sx, y - sy, colour); });
  HPEN white = ::CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
  HPEN wide = ::CreatePen(PS_SOLID, 4, RGB(255, 255, 255));
  // The DC's own pen is kept to be selected again at the end, because a pen still selected into a
  // DC must not be deleted.
  HGDIOBJ oldPen = ::SelectObject(hdc, white);
  for (const CPolygon& polygon : m_polygons) {
    const INT_PTR n = polygon.GetSize();
    // White is selected afresh for each polygon, because the squares of the one before may have
    // left the wide selection pen in the DC.
    if (n >= 2) {
      ::SelectObject(hdc, white);
      for (INT_PTR i = 0; i + 1 < n; ++i) {
        const POINT a = polygon[i].Center(), b = polygon[i + 1].Center();
        ::MoveToEx(hdc, a.x - sx, a.y - sy, nullptr);
        ::LineTo(hdc, b.x - sx, b.y - sy);
      }
      if (polygon.closed) {
        const POINT a = polygon[0].Center(), b = polygon[n - 1].Center();
        ::MoveToEx(hdc, a.x - sx, a.y - sy, nullptr);
        ::LineTo(hdc, b.x - sx, b.y - sy);
      }
    }
    for (const CColRect& square : polygon) {
      HBRUSH fill = ::CreateSolidBrush(square.color);
      // The old brush goes back before the square's own brush is deleted, for the same reason as
      // with the pens.
      HGDIOBJ oldBrush = ::SelectObject(hdc, fill);
      ::SelectObject(hdc, square.selected ? wide : white);
      ::Rectangle(hdc, square.left - sx, square.top - sy, square.right - sx, square.bottom - sy);
      ::SelectObject(hdc, oldBrush);
      ::DeleteObject(fill);
    }
  }
  // The chain being made, in blue.
  HPEN blue = ::CreatePen(PS_SOLID, 1, RGB(0, 0, 255));
  ::SelectObject(hdc, blue);
  for (INT_PTR i = 0; i + 1 < m_chain.GetSize(); ++i) {
    const POINT a = m_chain[i].Center(), b = m_chain[i + 1].Center();
    ::MoveToEx(hdc, a.x - sx, a.y - sy, nullptr);
    ::LineTo(hdc, b.x - sx, b.y - sy);
  }
  ::SelectObject(hdc, oldPen);
  ::DeleteObject(white);
  ::DeleteObject(wide);
  ::DeleteObject(blue);
}

// ---- mouse ----

COLORREF CGrad::ScreenPixel(POINT client) const {
  ::ClientToScreen(GetSafeHwnd(), &client);
  // Reading from the screen's DC lets the tools take colours outside the canvas too. The point is
  // a by-value copy, so turning it into screen coordinates does not affect the caller.
  HDC screen = ::GetDC(nullptr);
  COLORREF colour = ::GetPixel(screen, client.x, client.y);
  ::ReleaseDC(nullptr, screen);
  // Off every screen there is no pixel: black, the canvas's own colour.
  return colour == CLR_INVALID ? RGB(0, 0, 0) : colour;
}

void CGrad::OnLButtonDown(UINT flags, CPoint point) {
  const POINT client{point.x, point.y};
  switch (m_tool) {
    case kNewNode: {
      // A press on a square or a joining line makes no node.
      if (HitsAnyPolygon(client)) break;
      CColRect& square = AddNode(ToContent(client), RGB(0, 0, 0));
      // The id is saved so that the node can be found after the modal dialog, when the reference
      // may no longer hold. The node already exists in black, and cancelling the dialog leaves it
      // so.
      const int id = square.id;
      Redraw();
      CColRect copy = square;
      if (EditSquareColor(copy)) {
        CColRectPA same;
        CollectById(id, same);
        for (CColRect* s : same) s->color = copy.color;
      }
      break;
    }
    case kConnect:
      // The chain gets a copy with the same id, which is how one node comes to stand in several
      // polygons. A press beside the squares adds nothing.
      if (CColRect* square = SquareAt(client)) m_chain.Add(*square);
      break;
    case kSelect: {
      CColRect* square = SquareAt(client);
      // A press in the border zone starts a drag and leaves the selection alone; nearer the middle
      // it selects.
      if (square && square->InBorderZone(ToContent(client))) {
        m_dragging = 1;
        m_dragStart = client;
        m_dragId = square->id;
        m_grabbed = *square;
        SetCapture();
        break;
      }
      // Ctrl or Shift keeps the earlier selection and adds to it. Without them a click on empty
      // canvas clears the selection.
      if ((flags & (MK_CONTROL | MK_SHIFT)) == 0)
        for (CPolygon& polygon : m_polygons)
          for (CColRect& s : polygon) s.selected = 0;
      if (square) {
        CColRectPA same;
        CollectById(square->id, same);
        for (CColRect* s : same) s->selected = 1;
      }
      break;
    }
    case kSample:
      // The first click takes the colour under the pointer. The second gives it to the node
      // clicked, or to a new node on the background, and CaptureForSample then starts over at
      // stage 1.
      if (m_sampling == 1) {
        m_sampledColor = ScreenPixel(client);
        m_sampling = 2;
        if (::GetCapture() == GetSafeHwnd()) ::ReleaseCapture();
      } else {
        if (CColRect* square = SquareAt(client)) {
          CColRectPA same;
          CollectById(square->id, same);
          for (CColRect* s : same) s->color = m_sampledColor;
        } else {
          AddNode(ToContent(client), m_sampledColor);
        }
        CaptureForSample();
      }
      break;
    case kPickUp: {
      CColorPick pick(ScreenPixel(client), 0, this);
      if (pick.DoModal() == IDOK) {
        // Stored before the message goes out, because SendMessage runs the owner's IDOK handling
        // before it returns.
        m_resultColor = pick.GetColor();
        if (m_owner && m_owner->GetSafeHwnd()) m_owner->SendMessage(WM_COMMAND, IDOK, 0);
      }
      break;
    }
    default:
      break;
  }
  Redraw();
}

void CGrad::OnLButtonUp(UINT, CPoint) {
  // Besides a drag, sampling also holds the capture, and starts it again during a press. The
  // release of that press must not end it, so without a drag nothing happens here.
  if (!m_dragging) return;
  m_dragging = 0;
  if (::GetCapture() == GetSafeHwnd()) ::ReleaseCapture();
}

void CGrad::OnRButtonDown(UINT, CPoint) {
  // The right button leaves connecting or sampling for the select tool; the other tools ignore it.
  if (m_tool == kConnect) {
    m_tool = kSelect;
  } else if (m_tool == kSample) {
    if (::GetCapture() == GetSafeHwnd()) ::ReleaseCapture();
    m_tool = kSelect;
  }
}

void CGrad::OnLButtonDblClk(UINT, CPoint point) {
  const POINT client{point.x, point.y};
  if (m_tool == kConnect) {
    // The second press of a double click arrives here instead of in OnLButtonDown, so the first
    // press has already added the last square. With an empty chain the connect tool stays on.
    if (m_chain.GetSize() > 0) {
      CommitChain();
      m_tool = kSelect;
    }
  } else if (m_tool == kNewNode || m_tool == kSelect) {
    if (CColRect* square = SquareAt(client)) {
      // Id and copy are taken before the modal dialog, after which the pointer may no longer hold.
      const int id = square->id;
      CColRect copy = *square;
      if (EditSquareColor(copy)) {
        CColRectPA same;
        CollectById(id, same);
        for (CColRect* s : same) s->color = copy.color;
      }
    }
  }
  Redraw();
}

void CGrad::OnMouseMove(UINT, CPoint point) {
  const POINT client{point.x, point.y};
  // Windows drops a leave request once it has reported the leave, so it is renewed on each move;
  // OnMouseLeave needs it to hide the tip.
  TRACKMOUSEEVENT track{};
  track.cbSize = sizeof(track);
  track.dwFlags = TME_LEAVE;
  track.hwndTrack = GetSafeHwnd();
  ::TrackMouseEvent(&track);
  if (m_dragging && m_tool == kSelect) {
    // Measured from the press point and added to the rectangle as grabbed, so rounding or missed
    // moves do not add up. Pressed at (50,50) and now at (60,45), a square grabbed at left 100,
    // top 100 goes to 110, 95. The node's copies all get the same rectangle and stay together.
    const LONG dx = client.x - m_dragStart.x, dy = client.y - m_dragStart.y;
    CColRectPA same;
    CollectById(m_dragId, same);
    for (CColRect* s : same) {
      s->left = m_grabbed.left + dx, s->right = m_grabbed.right + dx;
      s->top = m_grabbed.top + dy, s->bottom = m_grabbed.bottom + dy;
    }
    Redraw();
    return;
  }
  switch (m_tool) {
    case kNewNode:
      ShowHintTip(client, u"背景をクリックします。");
      break;
    case kConnect:
      ShowHintTip(client, u"つなぐ四角を順にクリックし、最後はダブルクリックします。");
      break;
    case kSelect: {
      const CColRect* square = SquareAt(client);
      ShowHintTip(client, square && square->InBorderZone(ToContent(client)) ? u"ドラッグで四角を移動します。"
                                                                              : u"四角をクリックして選択します。");
      break;
    }
    case kSample:
      if (m_sampling == 1)
        ShowColourTip(client, ScreenPixel(client), u"クリックして色を採取します。中止＝右クリック");
      else
        ShowColourTip(client, m_sampledColor, u"四角か、背景をクリックして、色を適用。中止＝右クリック");
      break;
    case kPickUp:
      ShowColourTip(client, ScreenPixel(client), u"色をテイクアウトします。");
      break;
    default:
      break;
  }
}

void CGrad::OnMouseLeave() {
  if (m_tip.GetSafeHwnd()) m_tip.ShowWindow(SW_HIDE);
}

void CGrad::ShowHintTip(POINT client, const CString& hint) {
  if (!m_tip.GetSafeHwnd()) return;
  POINT at = client;
  ::ClientToScreen(GetSafeHwnd(), &at);
  RECT tipClient{};
  m_tip.GetClientRect(&tipClient);
  const int w = std::max<int>(tipClient.right - tipClient.left - 4, 100);
  CClientDC dc(&m_tip);
  SIZE text{};
  ::GetTextExtentPoint32W(dc.GetSafeHdc(), hint.GetString(), hint.GetLength(), &text);
  // Estimates the wrapped lines from the unwrapped width: a text 250 wide and 16 high in a width
  // of 100 takes 250 / 100 + 1 = 3 lines, 48 pixels.
  const int h = (text.cx / w + 1) * text.cy;
  if (CWnd* line = m_tip.GetDlgItem(kTipHint)) {
    line->SetWindowText(hint);
    line->MoveWindow(0, 0, w, h, FALSE);
  }
  // The same window serves both kinds of tip, so the parts that belong to the colour tip are
  // hidden here.
  if (CWnd* line = m_tip.GetDlgItem(kTipLine)) line->ShowWindow(SW_HIDE);
  if (CWnd* swatch = m_tip.GetDlgItem(CTipDialog::IDC_SWATCH)) swatch->ShowWindow(SW_HIDE);
  // The 25 pixel offset keeps the tip out from under the pointer, where ScreenPixel would read the
  // tip's own colour. The tip is shown without being activated, so the focus stays where it was.
  m_tip.SetWindowPos(nullptr, at.x + 25, at.y + 25, w, h + 4, SWP_NOZORDER | SWP_NOACTIVATE);
  m_tip.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  m_tip.ShowWindow(SW_SHOWNA);
}

void CGrad::ShowColourTip(POINT client, COLORREF colour, const CString& hint) {
  if (!m_tip.GetSafeHwnd()) return;
  POINT at = client;
  ::ClientToScreen(GetSafeHwnd(), &at);
  const CString line = CHtmlStr::FormatHexColor(colour) + u" " + CHtmlStr::FormatRgbColor(colour);
  CClientDC dc(&m_tip);
  SIZE lineSize{}, hintSize{};
  ::GetTextExtentPoint32W(dc.GetSafeHdc(), line.GetString(), line.GetLength(), &lineSize);
  ::GetTextExtentPoint32W(dc.GetSafeHdc(), hint.GetString(), hint.GetLength(), &hintSize);
  // Set ahead of the redraw at the end, so that the painting finds the new colour.
  m_tip.m_colour = colour;
  if (CWnd* text = m_tip.GetDlgItem(kTipLine)) {
    text->SetWindowText(line);
    text->MoveWindow(0, 0, lineSize.cx + 4, lineSize.cy + 4, FALSE);
    text->ShowWindow(SW_SHOWNA);
  }
  const int w = std::max<int>(lineSize.cx + 4, 100);
  // The layout is fixed from the top: codes at 0, swatch from 25 to 55, hint at 56. A one-line
  // hint 16 high therefore makes the tip 76 high.
  const int h2 = (hintSize.cx / w + 1) * hintSize.cy;
  if (CWnd* text = m_tip.GetDlgItem(kTipHint)) {
    text->SetWindowText(hint);
    text->MoveWindow(0, 56, w, h2, FALSE);
  }
  m_tip.SetWindowPos(nullptr, at.x + 25, at.y + 25, w, h2 + 60, SWP_NOZORDER | SWP_NOACTIVATE);
  if (CWnd* swatch = m_tip.GetDlgItem(CTipDialog::IDC_SWATCH)) {
    swatch->MoveWindow(10, 25, 75, 30, FALSE);
    swatch->ShowWindow(SW_SHOWNA);
  }
  m_tip.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  m_tip.ShowWindow(SW_SHOWNA);
}

BOOL CGrad::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
  // Child windows pass this message up to their parent, and theirs is left to the base class.
  if (wnd != this) return CWnd::OnSetCursor(wnd, hitTest, message);
  POINT client{};
  ::GetCursorPos(&client);
  ::ScreenToClient(GetSafeHwnd(), &client);
  // The arrow remains where the tool's condition below is not met. The position is asked for
  // because the message carries none.
  HCURSOR cursor = ::LoadCursorW(nullptr, IDC_ARROW);
  switch (m_tool) {
    case kNewNode:
      if (!HitsAnyPolygon(client)) cursor = Cursor(kCurNewNode);
      break;
    case kConnect:
      if (SquareAt(client)) cursor = Cursor(kCurConnect);
      break;
    case kSelect: {
      const CColRect* square = SquareAt(client);
      if (square && square->InBorderZone(ToContent(client))) cursor = ::LoadCursorW(nullptr, IDC_HAND);
      break;
    }
    case kSample:
      cursor = m_sampling == 1 ? Cursor(kCurSample) : SquareAt(client) ? Cursor(kCurApplySquare) : Cursor(kCurApplyBackground);
      break;
    case kPickUp:
      cursor = Cursor(kCurPickUp);
      break;
    default:
      break;
  }
  ::SetCursor(cursor);
  // TRUE ends the handling; otherwise default processing could replace the cursor just set.
  return TRUE;
}
