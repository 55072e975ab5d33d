/*
 * Edits vertex lists that carry widths and skip flags, and hands them to GDI. Coordinates stay
 * double until ToPoints truncates them, and both Draw and DrawLines go through it. Edits change
 * the list in place, while drawing leaves it alone and uses the pen and brush already selected
 * into the CDC. The polygons functions apply the single-polygon ones to each element, and
 * vector_array answers distance questions about plain points.
 */
#include "widgets/Polygon.h"

#include <algorithm>
#include <utility>

#include "platform/gdi/Gdi.h"
#include "platform/mfc/Dc.h"

namespace {

vector Flagged(const vector& v, int skip) {
  vector copy = v;
  copy.skip = skip;
  return copy;
}

// Truncation toward zero, kept inside what GDI coordinates can hold.
int Trunc(double v) { return static_cast<int>(std::clamp(v, -1.0e9, 1.0e9)); }

}  // namespace

void polygon::AddPoint(int x, int y) {
  // Add takes a vector&, which a temporary cannot bind to, so a named local is needed here and in
  // the other builders.
  vector v(x, y);
  Add(v);
}

void polygon::AddPoint(int x, int y, int lineWidth) {
  vector v(x, y);
  v.w = lineWidth;
  Add(v);
}

void polygon::AddSegment(const POINT& a, const POINT& b) {
  AddPoint(a.x, a.y);
  AddPoint(b.x, b.y);
}

void polygon::FromRect(const RECT& r) {
  closed = 1;
  AddPoint(r.left, r.top);
  AddPoint(r.right, r.top);
  AddPoint(r.right, r.bottom);
  AddPoint(r.left, r.bottom);
}

void polygon::RectCornersFrom(const RECT& r, int side) {
  const vector corners[4] = {vector(r.left, r.top), vector(r.right, r.top), vector(r.right, r.bottom),
                             vector(r.left, r.bottom)};
  // Brings any side into 0 to 3, negative ones included, since % keeps the sign: -1 gives (-1 + 4)
  // % 4 = 3, and 4 gives 0.
  const int s = ((side % 4) + 4) % 4;
  vector v = Flagged(corners[(s + 1) % 4], 1);
  Add(v);
  v = Flagged(corners[(s + 2) % 4], 0);
  Add(v);
  v = Flagged(corners[(s + 3) % 4], 1);
  Add(v);
  v = Flagged(corners[s], 1);
  Add(v);
}

void polygon::SetAllWidths(double w) {
  for (vector& v : *this) v.w = w;
}

void polygon::ScaleWidths(double k) {
  for (vector& v : *this) v.w *= k;
}

void polygon::RaiseWidths() {
  for (vector& v : *this)
    if (v.skip == 0 && v.w < 6) v.w = 6;
}

// Stops at the shorter of the two lists; further vertices of `other` keep their widths.
void polygon::CopyWidthsTo(polygon& other) const {
  const INT_PTR n = std::min(GetSize(), other.GetSize());
  for (INT_PTR i = 0; i < n; ++i) other[i].w = GetAt(i).w;
}

void polygon::CopyFlagsTo(polygon& other) const {
  const INT_PTR n = std::min(GetSize(), other.GetSize());
  for (INT_PTR i = 0; i < n; ++i) other[i].skip = GetAt(i).skip;
}

void polygon::Reverse() { std::reverse(m_data.begin(), m_data.end()); }

// The list must hold complete pairs. From A1 B1, half is 1: A2 goes in at 1 and B2 at 2, giving A1
// A2 B2 B1, an outline that runs out along one side and back along the other.
void polygon::InsertPair(const vector& a, const vector& b) {
  const INT_PTR half = GetSize() / 2;
  vector first = a, second = b;
  InsertAt(half, first);
  InsertAt(half + 1, second);
}

void polygon::WrapClosed() {
  const INT_PTR n = GetSize();
  if (n < 2) return;
  // All three copies are taken before the first insertion, which shifts every index. Four vertices
  // become seven.
  vector last = Flagged(GetAt(n - 1), 1), first = Flagged(GetAt(0), 0), second = Flagged(GetAt(1), 1);
  InsertAt(0, last);
  Add(first);
  Add(second);
}

// A closed polygon gives its own last and first vertices as neighbours. An open one extends the
// derived path by its end segment: with vertices (0, 0) and (10, 0) and path[0] at (0, 5), the
// head becomes (-10, 5).
void polygon::AddEndDirections(polygon& path) const {
  const INT_PTR n = GetSize();
  if (closed) {
    if (n > 0) {
      vector first = Flagged(GetAt(0), 1), last = Flagged(GetAt(n - 1), 1);
      path.Add(first);
      path.InsertAt(0, last);
    }
    path.closed = 1;
    return;
  }
  // A direction needs two vertices here and a vertex to extend in the derived path.
  if (n >= 2 && !path.IsEmpty()) {
    if (GetAt(0).skip) {
      vector head = path[0].Plus(GetAt(0).Minus(GetAt(1)));
      path.InsertAt(0, head);
    }
    if (GetAt(n - 1).skip) {
      vector tail = path[path.GetSize() - 1].Plus(GetAt(n - 1).Minus(GetAt(n - 2)));
      path.Add(tail);
    }
  }
  path.closed = 0;
}

void polygon::ToPoints(CArray<CPoint>& points) const {
  if (IsEmpty()) return;
  for (const vector& v : *this) points.Add(CPoint(Trunc(v.x), Trunc(v.y)));
  points.Add(CPoint(Trunc(GetAt(0).x), Trunc(GetAt(0).y)));
}

void polygon::Draw(CDC* dc) const {
  CArray<CPoint> points;
  ToPoints(points);
  if (!points.IsEmpty()) dc->Polygon(points.GetData(), static_cast<int>(points.GetSize()));
}

// Polyline does not close a figure by itself; the first point repeated by ToPoints supplies the
// closing side, even when `closed` is 0.
void polygon::DrawLines(CDC* dc) const {
  CArray<CPoint> points;
  ToPoints(points);
  if (!points.IsEmpty()) dc->Polyline(points.GetData(), static_cast<int>(points.GetSize()));
}

void polygon::DrawVertices(CDC* dc) const {
  LOGPEN pen{};
  ::GetObjectW(::GetCurrentObject(dc->GetSafeHdc(), OBJ_PEN), sizeof pen, &pen);
  for (const vector& v : *this) {
    if (width < 2) {
      dc->SetPixel(Trunc(v.x), Trunc(v.y), pen.lopnColor);
    } else {
      const double r = width / 2;
      // Equal end points for the two radials make Pie draw the whole ellipse. Width 5 around 10
      // runs from 7 to 12.
      dc->Pie(Trunc(v.x - r), Trunc(v.y - r), Trunc(v.x + r), Trunc(v.y + r), 0, 0, 0, 0);
    }
  }
}

void polygons::Fill(CDC* dc) const {
  for (const polygon& p : *this) p.Draw(dc);
}

void polygons::FillThinPen(CDC* dc) const {
  const HDC hdc = dc->GetSafeHdc();
  LOGPEN pen{};
  ::GetObjectW(::GetCurrentObject(hdc, OBJ_PEN), sizeof pen, &pen);
  pen.lopnWidth.x = 1;
  HPEN thin = ::CreatePenIndirect(&pen);
  // The previous pen is kept so that the thin one can be deselected before its deletion; GDI does
  // not delete a pen that is still selected.
  HGDIOBJ previous = ::SelectObject(hdc, thin);
  Fill(dc);
  ::SelectObject(hdc, previous);
  ::DeleteObject(thin);
}

void polygons::DrawVertices(CDC* dc) const {
  for (const polygon& p : *this) p.DrawVertices(dc);
}

vector_array::vector_array(const RECT& r) {
  vector corners[4] = {vector(r.left, r.top), vector(r.right, r.top), vector(r.right, r.bottom),
                       vector(r.left, r.bottom)};
  for (vector& c : corners) Add(c);
}

void vector_array::EdgeMidpoints(vector_array& out) const {
  const INT_PTR n = GetSize();
  for (INT_PTR i = 0; i < n; ++i) {
    vector mid = GetAt(i).Midpoint(GetAt((i + 1) % n));
    out.Add(mid);
  }
}

// Subtracts, so that the point (dx, dy) becomes the origin and a vertex's length is its distance
// from that point. Widths and flags are not carried over.
vector_array vector_array::Translated(double dx, double dy) const {
  vector_array out;
  for (const vector& v : *this) {
    vector moved(v.x - dx, v.y - dy);
    out.Add(moved);
  }
  return out;
}

int vector_array::NearestToOrigin() const {
  int best = 0;
  // Starting at 1 keeps an empty list from being read; the strict comparison leaves the earlier
  // index on a tie.
  for (INT_PTR i = 1; i < GetSize(); ++i)
    if (GetAt(i).Length() < GetAt(best).Length()) best = static_cast<int>(i);
  return best;
}

int vector_array::FarthestFromOrigin() const {
  int best = 0;
  double longest = 0;
  for (INT_PTR i = 0; i < GetSize(); ++i)
    if (GetAt(i).Length() > longest) {
      longest = GetAt(i).Length();
      best = static_cast<int>(i);
    }
  return best;
}
