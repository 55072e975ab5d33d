#pragma once
// Pens: a brush (or colour) laid along a line of a width in world units, with dashes whose
// lengths count in widths, caps (anchors are shapes drawn at the ends of open figures), joins
// and an alignment (inset pens keep inside closed figures). Both ends of a line take one cap
// shape, the end cap's unless it is an anchor; triangle caps and triangle dash caps are drawn
// flat, and a round dash cap rounds the line's ends too.
#include <memory>
#include <vector>

#include "platform/gdi/GdiPlusBrush.h"

namespace Gdiplus {

class Pen {
 public:
  Pen(const Color& color, REAL width = 1.0f);
  Pen(const Brush* brush, REAL width = 1.0f);
  Pen(const Pen& other);
  Pen& operator=(const Pen&) = delete;
  ~Pen();

  Pen* Clone() const { return new Pen(*this); }
  PenType GetPenType() const;
  REAL GetWidth() const { return m_width; }
  Status SetWidth(REAL width);
  Status GetColor(Color* color) const;  // solid pens only
  Status SetColor(const Color& color);
  Brush* GetBrush() const { return m_brush->Clone(); }
  Status SetBrush(const Brush* brush);

  DashStyle GetDashStyle() const { return m_dashStyle; }
  Status SetDashStyle(DashStyle style);
  Status SetDashPattern(const REAL* lengths, INT count);  // dash, gap, dash, ... in widths
  INT GetDashPatternCount() const { return static_cast<INT>(DashLengths().size()); }
  Status GetDashPattern(REAL* lengths, INT count) const;
  REAL GetDashOffset() const { return m_dashOffset; }
  Status SetDashOffset(REAL offset);
  Status SetDashCap(DashCap cap);
  DashCap GetDashCap() const { return m_dashCap; }

  Status SetStartCap(LineCap cap);
  Status SetEndCap(LineCap cap);
  Status SetLineCap(LineCap startCap, LineCap endCap, DashCap dashCap);
  LineCap GetStartCap() const { return m_startCap; }
  LineCap GetEndCap() const { return m_endCap; }
  Status SetLineJoin(LineJoin join);
  LineJoin GetLineJoin() const { return m_join; }
  Status SetMiterLimit(REAL limit);
  REAL GetMiterLimit() const { return m_miterLimit; }
  Status SetAlignment(PenAlignment alignment);
  PenAlignment GetAlignment() const { return m_alignment; }
  Status GetLastStatus() const;

  // For the drawing layer.
  const Brush& GetBrushRef() const { return *m_brush; }
  std::vector<REAL> DashLengths() const;

 private:
  Status Keep(Status status) const;

  std::unique_ptr<Brush> m_brush;
  REAL m_width;
  DashStyle m_dashStyle = DashStyleSolid;
  std::vector<REAL> m_custom;
  REAL m_dashOffset = 0;
  DashCap m_dashCap = DashCapFlat;
  LineCap m_startCap = LineCapFlat, m_endCap = LineCapFlat;
  LineJoin m_join = LineJoinMiter;
  REAL m_miterLimit = 10;
  PenAlignment m_alignment = PenAlignmentCenter;
  mutable Status m_last = Ok;
};

}  // namespace Gdiplus
