/*
 * Changes vectors in place: the subtractions assign a fresh vector and so reset width and skip,
 * while Normalize and the turns touch only x and y.
 */
#include "widgets/Vector.h"

#include <cmath>

vector& vector::operator-=(const vector& v) { return *this = Minus(v); }

vector& vector::SubtractInt(int dx, int dy) { return *this = MinusInt(dx, dy); }

double vector::Length() const { return std::sqrt(x * x + y * y); }

vector& vector::Normalize() {
  const double length = Length();
  if (length > 0) {
    x /= length;
    y /= length;
  }
  return *this;
}

vector& vector::TurnCW() {
  // Saved because the next line overwrites x.
  const double ox = x;
  x = y;
  y = -ox;
  return *this;
}

vector& vector::TurnCCW() {
  const double ox = x;
  x = -y;
  y = ox;
  return *this;
}
