// The border-style builders: solid outlines with mitred corners, dashes spread evenly along each
// side with corner pieces, rows of dot centres, and the two thin lines of a double border.
#include <algorithm>
#include <cmath>

#include "widgets/Polygon.h"

namespace {

vector Unit(const vector& a, const vector& b) { return b.Minus(a).Normalize(); }
// Turns a copy, so the caller's direction stays usable for the other side.
vector FirstSide(const vector& d) { return vector(d).TurnCW(); }
vector SecondSide(const vector& d) { return vector(d).TurnCCW(); }
vector At(const vector& base, const vector& direction, double k) { return base.Plus(direction.Scaled(k)); }

void AddClosed(polygons& out, polygon& shape) {
  shape.closed = 1;
  out.Add(shape);
}

void AddVertex(polygon& shape, const vector& v) {
  vector copy = v;
  shape.Add(copy);
}

}  // namespace

polygon polygon::SegmentPiece(const vector& a, const vector& b, double start, double length) {
  const vector d = Unit(a, b);
  const double h = a.w / 2;
  const vector s = At(a, d, start);
  const vector e = At(s, d, length);
  polygon piece;
  AddVertex(piece, At(s, FirstSide(d), h));
  AddVertex(piece, At(s, SecondSide(d), h));
  AddVertex(piece, At(e, SecondSide(d), h));
  AddVertex(piece, At(e, FirstSide(d), h));
  piece.closed = 1;
  return piece;
}

// The dash begins at a and points towards b. For the far end of a segment the callers swap the two
// points, and the dash then takes its thickness from the far vertex, so that vertex needs a width
// too.
void polygon::EndDash(const vector& a, const vector& b, double dash, polygons& out) {
  polygon piece = SegmentPiece(a, b, 0, dash);
  out.Add(piece);
}

// Adds only the dashes between the two end positions, which belong to end dashes or corner pieces.
// Length 100, dash 6 and gap 3 give 94 / 9, truncated to n = 10, and a step of 9.4: nine dashes
// start at 9.4 to 84.6, and each gap stretches to 3.4.
void polygon::SegmentDashes(const vector& a, const vector& b, double dash, double gap, polygons& out) {
  if (dash <= 0 || gap <= 0) return;
  const double length = b.Minus(a).Length();
  // The clamp keeps the cast within int's range and bounds the number of dashes. A segment without
  // room for a dash between its ends gives n of 1 or less and adds nothing.
  const int n = static_cast<int>(std::clamp((length - dash) / (dash + gap), -1.0, 1.0e6));
  if (n <= 0) return;
  const double step = (length - dash) / n;
  for (int k = 1; k < n; ++k) {
    polygon piece = SegmentPiece(a, b, k * step, dash);
    out.Add(piece);
  }
}

// Finds where the border lines beside p-q and q-r meet at q. A vertex's width belongs to the
// segment that starts there, so hA goes with p-q and hB with q-r. Dividing by the sine s puts the
// points at distance hA from the first line and hB from the second. For directions (1, 0) and (0,
// 1) with hA 2 and hB 3, m is q + (3, -2) and k is q - (3, -2).
void polygon::CornerMitres(const vector& p, const vector& q, const vector& r, vector& m, vector& k) {
  const double hA = p.HalfExtraWidth(), hB = q.HalfExtraWidth();
  const vector d1 = Unit(p, q), d2 = Unit(q, r);
  // Rounding can push the cosine of segments in line just outside [-1, 1].
  const double s = std::sin(std::acos(std::clamp(d1.Dot(d2), -1.0, 1.0)));
  // Segments running on in the same direction have parallel border lines that never cross, and the
  // division below would be by zero; the points then lie straight beside q.
  if (s <= 0) {
    m = At(q, FirstSide(d1), hA);
    k = At(q, SecondSide(d1), hA);
    return;
  }
  const vector offset = d1.Scaled(hB / s).Minus(d2.Scaled(hA / s));
  m = q.Plus(offset);
  k = q.Minus(offset);
}

// An elbow around q, with one arm back along p-q and one ahead along q-r, each a DashLength of its
// own segment's width. The vertex order is relied on elsewhere: 1 and 4 are the mitre points, and
// DashedOutlineWith cuts the piece in half along them by index.
polygon polygon::CornerPiece(const vector& p, const vector& q, const vector& r) {
  const double hA = p.HalfExtraWidth(), hB = q.HalfExtraWidth();
  const vector d1 = Unit(p, q), d2 = Unit(q, r);
  vector m, k;
  CornerMitres(p, q, r, m, k);
  const vector back = At(q, d1, -DashLength(p.w));
  const vector ahead = At(q, d2, DashLength(q.w));
  polygon piece;
  AddVertex(piece, At(back, FirstSide(d1), hA));
  AddVertex(piece, m);
  AddVertex(piece, At(ahead, FirstSide(d2), hB));
  AddVertex(piece, At(ahead, SecondSide(d2), hB));
  AddVertex(piece, k);
  AddVertex(piece, At(back, SecondSide(d1), hA));
  piece.closed = 1;
  return piece;
}

// Two open vertices form a single segment, so a skip flag at either end would leave no third
// vertex for the mitre. A closed pair passes because WrapClosed lengthens it to five.
bool polygon::EndsFit() const {
  const INT_PTR n = GetSize();
  if (n < 2) return false;
  if (n >= 3 || closed) return true;
  return !GetAt(0).skip && !GetAt(n - 1).skip;
}

void polygon::DashedOutline(polygons& out, double dash, double gap) const { DashedOutlineWith(out, false, dash, gap); }

// The two zeros are not used: with byWidths set, the lengths come from the vertices.
void polygon::DashedOutlineByWidths(polygons& out) const { DashedOutlineWith(out, true, 0, 0); }

void polygon::DashedOutlineWith(polygons& out, bool byWidths, double dash, double gap) const {
  const int n = static_cast<int>(GetSize());
  if (n < 2) return;
  auto dashAt = [&](int i) { return byWidths ? DashLengthAt(i) : dash; };
  auto gapAt = [&](int i) { return byWidths ? GapLengthAt(i) : gap; };
  // A single segment has no corners, so it gets a dash at each end and the spread ones between,
  // whatever its flags and `closed` say.
  if (n == 2) {
    const vector& a = GetAt(0);
    const vector& b = GetAt(1);
    EndDash(a, b, dashAt(0), out);
    SegmentDashes(a, b, dashAt(0), gapAt(0), out);
    EndDash(b, a, dashAt(0), out);
    return;
  }
  if (closed) {
    // Segment i is followed by the corner at its end, vertex i + 1, so with four vertices the
    // corners come in the order 1, 2, 3, 0, each once.
    for (int i = 0; i < n; ++i) {
      SegmentDashes(GetAt(i), GetAt((i + 1) % n), dashAt(i), gapAt(i), out);
      polygon corner = CornerPiece(GetAt(i), GetAt((i + 1) % n), GetAt((i + 2) % n));
      out.Add(corner);
    }
    return;
  }
  // `first` and `last` bound the segments that get dashes. The path from RectCornersFrom has four
  // vertices flagged 1, 0, 1, 1: both bounds become 1, so only the segment from vertex 1 to 2 is
  // dashed, with half a corner piece at either end.
  int first = 0;
  if (GetAt(0).skip) {
    // The half of the corner piece after the mitre line at p1.
    polygon corner = CornerPiece(GetAt(0), GetAt(1), GetAt(2));
    polygon half;
    for (int v = 1; v <= 4; ++v) AddVertex(half, corner[v]);
    AddClosed(out, half);
    first = 1;
  } else {
    EndDash(GetAt(0), GetAt(1), dashAt(0), out);
  }
  const bool endsOnCorner = GetAt(n - 2).skip != 0;
  const int last = endsOnCorner ? n - 3 : n - 2;
  for (int i = first; i <= last; ++i) {
    SegmentDashes(GetAt(i), GetAt(i + 1), dashAt(i), gapAt(i), out);
    // The end of the last segment is left to the code after the loop, which adds either half a
    // corner or an end dash.
    if (i != last) {
      polygon corner = CornerPiece(GetAt(i), GetAt(i + 1), GetAt(i + 2));
      out.Add(corner);
    }
  }
  if (endsOnCorner) {
    // The half of the corner piece before the mitre line at pn-2.
    polygon corner = CornerPiece(GetAt(n - 3), GetAt(n - 2), GetAt(n - 1));
    polygon half;
    for (int v : {0, 1, 4, 5}) AddVertex(half, corner[v]);
    AddClosed(out, half);
  } else {
    EndDash(GetAt(n - 1), GetAt(n - 2), dashAt(n - 2), out);
  }
}

// Places dots on both end points and evenly between them, widening the spacing to fit. Length 100
// and spacing 12 give n = 8, a step of 12.5 and nine dots. A segment shorter than the spacing gets
// none.
void polygon::SegmentDotPositions(const vector& a, const vector& b, polygon& row, double spacing) {
  if (spacing <= 0) return;
  const double length = b.Minus(a).Length();
  const int n = static_cast<int>(std::min(length / spacing, 1.0e6));
  if (n == 0) return;
  const double step = length / n;
  const vector d = Unit(a, b);
  for (int k = 0; k <= n; ++k) AddVertex(row, At(a, d, k * step));
}

void polygon::DotPositions(polygons& out, double spacing) const {
  const int n = static_cast<int>(GetSize());
  const int segments = closed ? n : n - 1;
  for (int i = 0; i < segments; ++i) {
    const vector& end = GetAt((i + 1) % n);
    polygon row;
    SegmentDotPositions(GetAt(i), end, row, spacing);
    row.width = end.w;
    out.Add(row);
  }
}

// Each drawn segment becomes a row of its own, because the dot diameter is stored once per
// polygon, in row.width, where DrawVertices reads it. Skipped segments add no row, while one too
// short for dots adds an empty row. An empty path adds nothing.
void polygon::DotPositionsByWidths(polygons& out) const {
  const int n = static_cast<int>(GetSize());
  const int segments = closed ? n : n - 1;
  for (int i = 0; i < segments; ++i) {
    const vector& start = GetAt(i);
    if (start.skip) continue;
    polygon row;
    SegmentDotPositions(start, GetAt((i + 1) % n), row, DotSpacing(start.w));
    row.width = start.w;
    out.Add(row);
  }
}

vector polygon::OffsetAt(int i, double x) const {
  return At(GetAt(i), FirstSide(Unit(GetAt(i), GetAt(i + 1))), x);
}

// On an open path the first vertex moves by x at right angles to its segment. On a closed one it
// is a corner, so the mitre point is taken: the distance then comes from the widths and x only
// chooses the side.
vector polygon::OffsetFirst(double x) const {
  const int n = static_cast<int>(GetSize());
  if (!closed) return At(GetAt(0), FirstSide(Unit(GetAt(0), GetAt(1))), x);
  vector m, k;
  CornerMitres(GetAt(n - 1), GetAt(0), GetAt(1), m, k);
  return x >= 0 ? m : k;
}

vector polygon::OffsetLast(double x) const {
  const int n = static_cast<int>(GetSize());
  if (!closed) return At(GetAt(n - 1), FirstSide(Unit(GetAt(n - 2), GetAt(n - 1))), x);
  vector m, k;
  CornerMitres(GetAt(n - 2), GetAt(n - 1), GetAt(0), m, k);
  return x >= 0 ? m : k;
}

void polygon::FirstOffsets(vector& a, vector& b) const {
  const double h = GetAt(0).HalfExtraWidth();
  a = OffsetFirst(h);
  b = OffsetFirst(-h);
}

// The last segment starts at the second-last vertex, so its width is the one that counts; at least
// two vertices are needed.
void polygon::LastOffsets(vector& a, vector& b) const {
  const double h = GetAt(GetSize() - 2).HalfExtraWidth();
  a = OffsetLast(h);
  b = OffsetLast(-h);
}

// Valid for 1 <= i <= n - 2, as both neighbours are read.
void polygon::MitrePoints(int i, vector& a, vector& b) const { CornerMitres(GetAt(i - 1), GetAt(i), GetAt(i + 1), a, b); }

// Collects one pair of border points per vertex, and InsertPair nests them into a single outline.
// `out` should therefore start empty, since new pairs go into its middle. A closed rectangle is
// wrapped to seven vertices; the outer two only give directions and the inner five give ten
// points, with the first corner's pair repeated to close the ring.
void polygon::OutlineByWidths(polygon& out) const {
  if (!EndsFit()) return;
  polygon path = *this;
  if (path.closed) {
    path.WrapClosed();
    path.closed = 0;
  }
  const int n = static_cast<int>(path.GetSize());
  vector a, b;
  int inner = 1;
  if (path[0].skip) {
    path.MitrePoints(1, a, b);
    inner = 2;
  } else {
    path.FirstOffsets(a, b);
  }
  out.InsertPair(a, b);
  const int lastInner = path[n - 1].skip ? n - 3 : n - 2;
  for (int i = inner; i <= lastInner; ++i) {
    path.MitrePoints(i, a, b);
    out.InsertPair(a, b);
  }
  if (path[n - 1].skip)
    path.MitrePoints(n - 2, a, b);
  else
    path.LastOffsets(a, b);
  out.InsertPair(a, b);
}

void polygon::OffsetPath(double distance, polygon& out) const {
  const int n = static_cast<int>(GetSize());
  if (n < 2) return;
  vector v = OffsetFirst(distance);
  out.Add(v);
  for (int i = 1; i <= n - 2; ++i) {
    v = OffsetAt(i, distance);
    out.Add(v);
  }
  v = OffsetLast(distance);
  out.Add(v);
}

namespace {

// The parallel of `path` on one side: the outer points of its outline pairs, computed on a
// copy whose widths were raised when `raise`, carrying the path's own widths and flags.
void OffsetToSide(polygon& path, bool firstSide, bool raise) {
  const int n = static_cast<int>(path.GetSize());
  if (n < 2) return;
  // Widths are raised on this copy only, so they affect how far the path moves but not the widths
  // it keeps.
  polygon source = path;
  if (raise) source.RaiseWidths();
  polygon moved;
  moved.closed = path.closed;
  vector a, b;
  source.FirstOffsets(a, b);
  AddVertex(moved, firstSide ? a : b);
  for (int i = 1; i <= n - 2; ++i) {
    source.MitrePoints(i, a, b);
    AddVertex(moved, firstSide ? a : b);
  }
  source.LastOffsets(a, b);
  AddVertex(moved, firstSide ? a : b);
  // `moved` has one vertex for each of the path's, so widths and flags copy by index. This has to
  // happen before the path is overwritten.
  path.CopyWidthsTo(moved);
  path.CopyFlagsTo(moved);
  path = moved;
}

}  // namespace

void polygon::OffsetToFirstSide() { OffsetToSide(*this, true, true); }

void polygon::OffsetToSecondSide() { OffsetToSide(*this, false, false); }

// Makes two lines, each a third of the border's width: 9 is scaled to 6 for the shift to either
// side and then halved to 3 for the outline. The shift has to come between the two scalings, as
// its distance depends on the widths. All of it happens on copies, so this path stays unchanged.
void polygon::DoubleOutline(polygons& out) const {
  if (!EndsFit()) return;
  const double twoThirds = 0.3333333333333333 * 2;
  polygon first = *this, second = *this;
  first.ScaleWidths(twoThirds);
  second.ScaleWidths(twoThirds);
  first.OffsetToFirstSide();
  second.OffsetToSecondSide();
  first.ScaleWidths(0.5);
  second.ScaleWidths(0.5);
  polygon outer, inner;
  first.OutlineByWidths(outer);
  second.OutlineByWidths(inner);
  out.Add(outer);
  out.Add(inner);
}
