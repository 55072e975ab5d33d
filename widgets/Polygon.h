#pragma once
// Border paths of the cell-border previews: vertices with line widths and skip flags, the
// shapes of the border styles built from them (solid, dashed, dotted, double), and their GDI
// drawing. Every builder reads the path and appends to an output it never clears.
//
// A builder whose path is too short for its skip flags (a path starting or ending on a skip
// vertex needs three vertices to find the neighbouring side) builds nothing rather than read
// past the path's end.
#include "platform/mfc/Array.h"
#include "platform/mfc/Point.h"
#include "widgets/Vector.h"

class CDC;
class polygons;

class polygon : public CArray<vector, vector&> {
 public:
  // Dash, gap and dot lengths from a vertex width: a dash 6 below width 2, else 3 w; a gap 3,
  // else 1.5 w; dots 2.5 w apart.
  static double DashLength(double w) { return w < 2 ? 6 : 3 * w; }
  static double GapLength(double w) { return w < 2 ? 3 : 1.5 * w; }
  static double DotSpacing(double w) { return 2.5 * w; }
  double DashLengthAt(int i) const { return DashLength(GetAt(i).w); }
  double GapLengthAt(int i) const { return GapLength(GetAt(i).w); }
  double DotSpacingAt(int i) const { return DotSpacing(GetAt(i).w); }

  // ---- building and editing (all append) ----
  void AddPoint(int x, int y);
  void AddPoint(int x, int y, int lineWidth);
  void AddSegment(const POINT& a, const POINT& b);
  // Closes the polygon and appends the corners left-top, right-top, right-bottom, left-bottom.
  void FromRect(const RECT& r);
  // One side of the rectangle as an open path of four corners: corner side+1 (skip), side+2,
  // side+3 (skip), side (skip), counted from 0 = left-top in FromRect's order. Only the segment
  // from the second to the third vertex is drawn: side 1 the bottom, 2 the left, 3 the top,
  // 4 (or 0) the right edge.
  void RectCornersFrom(const RECT& r, int side);
  void SetAllWidths(double w);
  void ScaleWidths(double k);
  // Every drawn vertex gets a width of at least 6.
  void RaiseWidths();
  void CopyWidthsTo(polygon& other) const;
  void CopyFlagsTo(polygon& other) const;
  vector EdgeVector(int i) const { return GetAt(i + 1).Minus(GetAt(i)); }
  void Reverse();
  // Inserts a at the middle of the vertices and b right after it: pairs added in path order
  // end as A1 .. Ak followed by Bk .. B1.
  void InsertPair(const vector& a, const vector& b);
  // A closed path p0 .. pn-1 (n >= 2) becomes the open pn-1(skip), p0, ..., pn-1, p0, p1(skip).
  void WrapClosed();
  // Gives `path`, derived vertex by vertex from this polygon, direction vertices at its ends.
  void AddEndDirections(polygon& path) const;

  // ---- GDI drawing with the caller's pen and brush ----
  // Every vertex truncated toward zero, then the first once more; nothing for no vertex.
  void ToPoints(CArray<CPoint>& points) const;
  void Draw(CDC* dc) const;
  void DrawLines(CDC* dc) const;
  // A dot of diameter `width` at every vertex: a pixel of the pen's colour below width 2, a
  // filled circle otherwise.
  void DrawVertices(CDC* dc) const;

  // ---- border styles ----
  void OutlineByWidths(polygon& out) const;
  void DashedOutline(polygons& out, double dash, double gap) const;
  void DashedOutlineByWidths(polygons& out) const;
  void DotPositions(polygons& out, double spacing) const;
  void DotPositionsByWidths(polygons& out) const;
  void DoubleOutline(polygons& out) const;
  void OffsetPath(double distance, polygon& out) const;
  void OffsetToFirstSide();
  void OffsetToSecondSide();

  // Steps of the builders.
  static polygon SegmentPiece(const vector& a, const vector& b, double start, double length);
  static void EndDash(const vector& a, const vector& b, double dash, polygons& out);
  static void SegmentDashes(const vector& a, const vector& b, double dash, double gap, polygons& out);
  static polygon CornerPiece(const vector& p, const vector& q, const vector& r);
  static void CornerMitres(const vector& p, const vector& q, const vector& r, vector& m, vector& k);
  static void SegmentDotPositions(const vector& a, const vector& b, polygon& row, double spacing);
  void MitrePoints(int i, vector& a, vector& b) const;
  vector OffsetAt(int i, double x) const;
  vector OffsetFirst(double x) const;
  vector OffsetLast(double x) const;
  void FirstOffsets(vector& a, vector& b) const;
  void LastOffsets(vector& a, vector& b) const;

  int closed = 0;
  double width = 1.0;

 private:
  // Whether the skip flags at the ends leave the path long enough for its builders.
  bool EndsFit() const;
  void DashedOutlineWith(polygons& out, bool byWidths, double dash, double gap) const;
};

// Shapes of one border: filled polygons or rows of dot centres.
class polygons : public CArray<polygon, polygon&> {
 public:
  void Fill(CDC* dc) const;
  // Draws every polygon with a one-pixel copy of the current pen.
  void FillThinPen(CDC* dc) const;
  void DrawVertices(CDC* dc) const;
};

// A plain list of vectors, used to find the edge of a rectangle nearest to a point.
class vector_array : public CArray<vector, vector&> {
 public:
  vector_array() = default;
  // The corners left-top, right-top, right-bottom, left-bottom.
  explicit vector_array(const RECT& r);

  // The midpoints of the edges, vertex i to vertex i + 1 (the last to the first).
  void EdgeMidpoints(vector_array& out) const;
  vector_array Translated(double dx, double dy) const;
  // First index of the shortest vertex; 0 when empty.
  int NearestToOrigin() const;
  // First index of the longest vertex; 0 when none is longer than 0.
  int FarthestFromOrigin() const;
  int NearestVertex(const POINT& p) const { return Translated(p.x, p.y).NearestToOrigin(); }
};
