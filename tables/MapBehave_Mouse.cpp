// The image-map behaviour's mouse: what a press grabs, how a drag reshapes or moves the area,
// and the cursor that tells the user what a press would do.
#include <climits>
#include <cmath>

#include "platform/win/Input.h"
#include "platform/win/Resource.h"
#include "tables/ClickMapArea.h"
#include "tables/MapBehave.h"
#include "text/IntArray.h"

namespace {

// How far from a line or a point the mouse may be and still touch it.
constexpr int kTolerance = 2;

int MouseClampInt(long long value) {
  return static_cast<int>(value < INT_MIN ? INT_MIN : (value > INT_MAX ? INT_MAX : value));
}

// A move by delta that does not take a coordinate that starts at or right of 0 below it: an
// area reaching left of or above the image would mean nothing in the map. A coordinate that
// starts below 0 (typed so) may move toward 0 only.
long long KeepNonNegative(long long delta, long long lowest) { return std::max(delta, std::min(0LL, -lowest)); }

void SetProgramCursor(UINT id) {
  ::SetCursor(static_cast<HCURSOR>(LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(id), IMAGE_CURSOR, 0, 0, LR_SHARED)));
}

}  // namespace

// ---- hit tests ----

int CMapBehave::HitRectOutline(const CIntArray& coords, POINT mouse, int* edge) {
  if (coords.GetSize() != 4) return 0;
  CPointArray outline;
  outline.SetRectangle(coords);
  int index = 0;
  if (outline.HitTestPolyline(kTolerance, mouse, &index)) {
    if (edge) *edge = index;
    return 1;
  }
  // The sides' own test leaves out their end points and what lies just beyond a corner: the
  // corners count too, each for the lower of its two sides.
  if (!outline.HitTestPoints(kTolerance, mouse, &index)) return 0;
  if (edge) *edge = (index == 0 || index == 4) ? 0 : index - 1;
  return 1;
}

int CMapBehave::HitCircle(const CIntArray& coords, POINT mouse) {
  if (coords.GetSize() < 3) return 0;
  const double d = CPointArray::Distance(CPoint(coords[0], coords[1]), mouse);
  return std::fabs(static_cast<double>(coords[2]) - d) <= kTolerance ? 1 : 0;
}

int CMapBehave::HitPolygonVertex(const CPointArray& closed, POINT mouse, int* index) {
  if (closed.GetSize() < 3) return 0;
  return closed.HitTestPoints(kTolerance, mouse, index);
}

int CMapBehave::HitPolygonEdge(const CPointArray& closed, POINT mouse, int* index) {
  if (closed.GetSize() < 3) return 0;
  return closed.HitTestPolyline(kTolerance, mouse, index);
}

// ---- press ----

void CMapBehave::OnMouseDown() {
  CaptureMouse();
  POINT mouse;
  GetEventOffset(mouse);
  CIntArray coords;
  GetCoords(coords);
  switch (GetShape()) {
    case kMapShapeRect:
      BeginRectDrag(coords, mouse);
      break;
    case kMapShapeCircle:
      BeginCircleDrag(coords, mouse);
      break;
    case kMapShapePolygon:
      BeginPolygonDrag(coords, mouse);
      break;
    default:
      break;
  }
}

void CMapBehave::BeginRectDrag(const CIntArray& coords, POINT mouse) {
  int edge = 0;
  CRect rect;
  if (HitRectOutline(coords, mouse, &edge) && coords.ToRect(rect)) {
    m_dragging = 1;
    m_startRect = rect;
    m_startPoint = mouse;
    m_grabbedEdge = edge;
  } else {
    m_dragging = 0;
  }
}

void CMapBehave::BeginCircleDrag(const CIntArray& coords, POINT mouse) {
  if (HitCircle(coords, mouse)) {
    m_dragging = 1;
    m_startPoint = mouse;
    m_circleX = coords[0];
    m_circleY = coords[1];
    m_circleRadius = coords[2];
  } else {
    m_dragging = 0;
  }
}

void CMapBehave::BeginPolygonDrag(const CIntArray& coords, POINT mouse) {
  if (coords.GetSize() < 2) return;
  m_startPoint = mouse;
  m_savedPoints.RemoveAll();
  m_savedPoints.FromCoordinates(coords);
  int index = 0;
  if (HitPolygonVertex(m_savedPoints, mouse, &index)) {
    m_grabbedVertex = index;
    if (IsShiftDown()) {
      m_vertexMode = 0;
      m_dragging = 1;
    } else if (IsCtrlDown()) {
      m_dragging = 0;
      m_savedPoints.RemoveAt(index);
      SetPolygonCoords(m_savedPoints);
    } else {
      m_vertexMode = 1;
      m_dragging = 1;
    }
  } else if (HitPolygonEdge(m_savedPoints, mouse, &index)) {
    m_grabbedVertex = index;
    m_dragging = 1;
    if (IsShiftDown()) {
      m_vertexMode = 0;
    } else {
      m_vertexMode = 1;
      if (index < m_savedPoints.GetSize() - 1)
        m_savedPoints.InsertAt(index + 1, CPoint(mouse));
      else
        m_savedPoints.Add(CPoint(mouse));
      m_grabbedVertex = index + 1;
      SetPolygonCoords(m_savedPoints);
    }
  }
}

// ---- move ----

void CMapBehave::OnMouseMove() {
  POINT mouse;
  GetEventOffset(mouse);
  ShowMousePosition(mouse);
  if (IsOnScrollBar(nullptr)) {
    SetElementCursor(u"hand");
    return;
  }
  // A drag whose button-up never came (the capture went elsewhere) ends here rather than have
  // the area follow a mouse with no button held.
  if (m_dragging && !IsLeftButtonDown()) {
    ReleaseMouse();
    m_dragging = m_vertexMode = 0;
  }
  const int shape = GetShape();
  const int shift = IsShiftDown();
  CIntArray coords;
  GetCoords(coords);
  if (shape == kMapShapeRect || shape == kMapShapeCircle) {
    if (m_dragging) {
      SetElementCursor(shift ? u"all-scroll" : u"hand");
      DragArea(shape, mouse);
    } else if (shape == kMapShapeRect ? HitRectOutline(coords, mouse, nullptr) : HitCircle(coords, mouse)) {
      SetElementCursor(shift ? u"all-scroll" : u"hand");
    } else {
      SetElementCursor(u"crosshair");
    }
  } else if (shape == kMapShapePolygon) {
    CPointArray closed;
    closed.FromCoordinates(coords);
    if (m_dragging) {
      SetElementCursor(m_vertexMode ? u"move" : u"all-scroll");
      DragArea(shape, mouse);
    } else if (HitPolygonVertex(closed, mouse, nullptr)) {
      if (shift)
        SetElementCursor(u"all-scroll");
      else if (IsCtrlDown())
        SetProgramCursor(kCursorMapDeleteVertex);
      else
        SetElementCursor(u"move");
    } else if (HitPolygonEdge(closed, mouse, nullptr)) {
      if (shift)
        SetElementCursor(u"all-scroll");
      else
        SetProgramCursor(kCursorMapInsertVertex);
    } else {
      SetElementCursor(u"crosshair");
    }
  }
}

void CMapBehave::DragArea(int shape, POINT mouse) {
  if (!m_dragging) return;
  if (shape == kMapShapeRect)
    DragRect(mouse);
  else if (shape == kMapShapeCircle)
    DragCircle(mouse);
  else if (shape == kMapShapePolygon)
    DragPolygon(mouse);
}

void CMapBehave::DragRect(POINT mouse) {
  if (!m_dragging) return;
  long long dx = static_cast<long long>(mouse.x) - m_startPoint.x;
  long long dy = static_cast<long long>(mouse.y) - m_startPoint.y;
  long long left = m_startRect.left, top = m_startRect.top, right = m_startRect.right, bottom = m_startRect.bottom;
  if (IsShiftDown()) {
    // Shift moves the whole rectangle from where it was at the press.
    dx = KeepNonNegative(dx, std::min(left, right));
    dy = KeepNonNegative(dy, std::min(top, bottom));
    left += dx, right += dx, top += dy, bottom += dy;
  } else {
    switch (m_grabbedEdge) {
      case 0: top += KeepNonNegative(dy, top); break;
      case 1: right += KeepNonNegative(dx, right); break;
      case 2: bottom += KeepNonNegative(dy, bottom); break;
      default: left += KeepNonNegative(dx, left); break;
    }
  }
  SetRectCoords(MouseClampInt(left), MouseClampInt(top), MouseClampInt(right), MouseClampInt(bottom));
}

void CMapBehave::DragCircle(POINT mouse) {
  if (!m_dragging) return;
  if (IsShiftDown()) {
    SetCircleCoords(MouseClampInt(static_cast<long long>(m_circleX) + mouse.x - m_startPoint.x),
                    MouseClampInt(static_cast<long long>(m_circleY) + mouse.y - m_startPoint.y), m_circleRadius);
  } else {
    const double d = CPointArray::Distance(CPoint(m_circleX, m_circleY), mouse);
    SetCircleCoords(m_circleX, m_circleY, MouseClampInt(static_cast<long long>(std::min(d, static_cast<double>(INT_MAX)))));
  }
}

void CMapBehave::DragPolygon(POINT mouse) {
  if (!m_dragging) return;
  if (m_vertexMode) {
    CIntArray coords;
    GetCoords(coords);
    CPointArray closed;
    closed.FromCoordinates(coords);
    // The list may have been edited in the box since the press: a vertex it no longer has is
    // not dragged.
    if (m_grabbedVertex < 0 || m_grabbedVertex >= closed.GetSize()) return;
    closed[m_grabbedVertex] = CPoint(mouse);
    SetPolygonCoords(closed);
  } else {
    const long long dx = static_cast<long long>(mouse.x) - m_startPoint.x;
    const long long dy = static_cast<long long>(mouse.y) - m_startPoint.y;
    CPointArray moved;
    for (const CPoint& p : m_savedPoints) moved.Add(CPoint(MouseClampInt(p.x + dx), MouseClampInt(p.y + dy)));
    SetPolygonCoords(moved);
  }
}

// ---- release ----

void CMapBehave::OnMouseUp() {
  ReleaseMouse();
  m_vertexMode = 0;
  m_dragging = 0;
  EndScrollDrag();
}
