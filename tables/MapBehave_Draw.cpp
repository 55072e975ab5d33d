// The image-map behaviour's painter: the area being edited, outlined in the area editor's line
// colour over the image.
#include <climits>
#include <vector>

#include "platform/gdi/Gdi.h"
#include "tables/ClickMapArea.h"
#include "tables/MapBehave.h"
#include "text/IntArray.h"

namespace {

int ClampInt(long long value) {
  // Out-of-range values stick at the nearest int limit, since a plain narrowing could wrap a far
  // point round to the opposite side.
  return static_cast<int>(value < INT_MIN ? INT_MIN : (value > INT_MAX ? INT_MAX : value));
}

// The points shifted to the window, as Polyline takes them.
void DrawShifted(HDC dc, const CPointArray& points, POINT origin) {
  if (points.GetSize() < 2) return;
  std::vector<POINT> shifted;
  shifted.reserve(static_cast<size_t>(points.GetSize()));
  for (const CPoint& p : points)
    shifted.push_back(POINT{ClampInt(static_cast<long long>(p.x) + origin.x), ClampInt(static_cast<long long>(p.y) + origin.y)});
  Polyline(dc, shifted.data(), static_cast<int>(shifted.size()));
}

}  // namespace

HRESULT CMapBehave::Draw(RECT bounds, RECT, LONG, HDC dc, void*) {
  if (!dc) return S_OK;
  DrawArea(dc, POINT{bounds.left, bounds.top});
  return S_OK;
}

void CMapBehave::DrawArea(HDC dc, POINT origin) {
  const int shape = GetShape();
  // Also covers the -1 that GetShape gives without an owner, before any pen is created.
  if (shape != kMapShapeRect && shape != kMapShapeCircle && shape != kMapShapePolygon) return;
  CIntArray coords;
  GetCoords(coords);
  HPEN pen = CreatePen(PS_SOLID, 1, GetLineColour());
  HGDIOBJ previous = SelectObject(dc, pen);
  if (shape == kMapShapeRect)
    DrawRect(dc, coords, origin);
  else if (shape == kMapShapeCircle)
    DrawCircle(dc, coords, origin);
  else
    DrawPolygon(dc, coords, origin);
  // The old pen goes back first, because a GDI object must not be deleted while it is selected
  // into a device context.
  SelectObject(dc, previous);
  DeleteObject(pen);
}

void CMapBehave::DrawRect(HDC dc, const CIntArray& coords, POINT origin) {
  CPointArray outline;
  outline.SetRectangle(coords);
  DrawShifted(dc, outline, origin);
}

void CMapBehave::DrawCircle(HDC dc, const CIntArray& coords, POINT origin) {
  if (coords.GetSize() < 3) return;
  LOGBRUSH hollow{};
  // Ellipse fills its inside with the current brush; a null brush lets the image show through.
  hollow.lbStyle = BS_NULL;
  HBRUSH brush = CreateBrushIndirect(&hollow);
  HGDIOBJ previous = SelectObject(dc, brush);
  const long long x = static_cast<long long>(coords[0]) + origin.x;
  const long long y = static_cast<long long>(coords[1]) + origin.y;
  const long long r = coords[2];
  // Ellipse takes a bounding box: circle 50,40,10 with origin (100,200) has its centre at
  // (150,240) and the box 140,230 to 160,250.
  Ellipse(dc, ClampInt(x - r), ClampInt(y - r), ClampInt(x + r), ClampInt(y + r));
  SelectObject(dc, previous);
  DeleteObject(brush);
}

void CMapBehave::DrawPolygon(HDC dc, const CIntArray& coords, POINT origin) {
  CPointArray points;
  // The list comes back closed, with the first point repeated at the end, so Polyline draws the
  // last side as well.
  points.FromCoordinates(coords);
  DrawShifted(dc, points, origin);
}
