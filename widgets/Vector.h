#pragma once
// A point or direction in device pixels, in double precision, that also carries the line width
// at that vertex of a border path and a skip flag. Arithmetic gives fresh vectors (width 1, no
// skip): a derived path gets its widths and flags back only by copying them.
class vector {
 public:
  vector() = default;
  vector(double x0, double y0) : x(x0), y(y0) {}

  vector Plus(const vector& v) const { return vector(x + v.x, y + v.y); }
  vector Minus(const vector& v) const { return vector(x - v.x, y - v.y); }
  vector MinusInt(int dx, int dy) const { return vector(x - dx, y - dy); }
  vector& operator-=(const vector& v);
  vector& SubtractInt(int dx, int dy);
  vector Negated() const { return vector(-x, -y); }
  vector Scaled(double k) const { return vector(k * x, k * y); }
  double Dot(const vector& v) const { return x * v.x + y * v.y; }
  double Length() const;
  // Scales to length 1. A zero vector has no direction and stays zero, so that a path with two
  // equal consecutive vertices gives degenerate shapes instead of coordinates that are not
  // numbers.
  vector& Normalize();
  // (x, y) becomes (y, -x): with y growing downward, the normal on the left of the direction of
  // travel.
  vector& TurnCW();
  // (x, y) becomes (-y, x): the normal on the right.
  vector& TurnCCW();
  vector Midpoint(const vector& v) const { return vector((x + v.x) * 0.5, (y + v.y) * 0.5); }
  // Half of what the width adds to a one-pixel line: (w - 1) / 2 above 1, else 0.
  double HalfExtraWidth() const { return w > 1 ? (w - 1) / 2 : 0; }
  vector& Assign(const vector& v) { return *this = v; }

  double x = 0;
  double y = 0;
  double w = 1.0;
  int skip = 0;
};

inline vector operator*(double k, const vector& v) { return v.Scaled(k); }
