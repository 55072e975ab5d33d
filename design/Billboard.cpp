// One billboard: its copy, its natural place, its painting on the painter's device context and
// the move the quick-style panel makes.
#include "design/Billboard.h"

#include <algorithm>

#include "design/BillboardFont.h"
#include "document/DocHelper.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiPlusBrush.h"
#include "platform/gdi/GdiPlusFont.h"
#include "platform/gdi/GdiPlusGraphics.h"
#include "platform/gdi/GdiPlusPath.h"
#include "platform/gdi/GdiPlusPen.h"

// The label is drawn here with the drawing layer directly: the widget helpers live in a folder
// built above this one.
namespace {

constexpr const char16_t* kLabelFont = u"メイリオ";
constexpr Gdiplus::REAL kLabelSize = 10;

Gdiplus::Color Opaque(COLORREF colour) {
  return Gdiplus::Color(255, GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

// Halfway to white: the lower end of the face's gradient.
Gdiplus::Color Lighter(COLORREF colour) {
  auto half = [](BYTE c) { return static_cast<BYTE>(c + (255 - c) / 2); };
  return Gdiplus::Color(255, half(GetRValue(colour)), half(GetGValue(colour)), half(GetBValue(colour)));
}

POINT TopLeftOf(const CElementPtr& element) {
  RECT rect{};
  if (!element.IsEmpty()) element.GetRect(rect);
  return POINT{rect.left, rect.top};
}

// The box a text of the measured size takes from (x, y); empty when it was not measured (its
// font is missing).
CMyRect LabelBox(bool measured, float width, float height, int x, int y) {
  if (!measured) return CMyRect(x, y, x, y);
  const float left = static_cast<float>(x), top = static_cast<float>(y);
  return CMyRect(static_cast<int>(left), static_cast<int>(top), static_cast<int>(left + width),
                 static_cast<int>(top + height));
}

// What of a device context a paint can change: the box of its clip. Anything drawn within an
// area (widened by what smoothing and outlines add) that misses it changes no pixel; a clip
// that cannot be read hides nothing.
class CVisibleArea {
 public:
  explicit CVisibleArea(HDC dc) : m_kind(::GetClipBox(dc, &m_clip)) {
    m_widened = RECT{m_clip.left - kMargin, m_clip.top - kMargin, m_clip.right + kMargin, m_clip.bottom + kMargin};
  }
  bool Touches(CMyRect area) const {
    if (m_kind == ERROR) return true;
    if (m_kind == NULLREGION) return false;
    area.InflateRect(kMargin, kMargin);
    return area.left < m_clip.right && m_clip.left < area.right && area.top < m_clip.bottom && m_clip.top < area.bottom;
  }
  // Whether the triangle may change a pixel of the clip. A tail runs from its element, which
  // may lie a whole page away, to its label: the box around such a long thin triangle covers
  // the view though the triangle itself passes beside it, so its edges are tested too.
  bool TouchesTriangle(const POINT (&p)[3]) const {
    if (!Touches(CMyRect(std::min({p[0].x, p[1].x, p[2].x}), std::min({p[0].y, p[1].y, p[2].y}),
                         std::max({p[0].x, p[1].x, p[2].x}), std::max({p[0].y, p[1].y, p[2].y}))))
      return false;
    if (m_kind == ERROR) return true;
    const long long corners[4][2] = {{m_widened.left, m_widened.top},
                                     {m_widened.right, m_widened.top},
                                     {m_widened.left, m_widened.bottom},
                                     {m_widened.right, m_widened.bottom}};
    for (int i = 0; i < 3; ++i) {
      const POINT& a = p[i];
      const POINT& b = p[(i + 1) % 3];
      const POINT& c = p[(i + 2) % 3];
      auto side = [&](long long x, long long y) {
        return (static_cast<long long>(b.x) - a.x) * (y - a.y) - (static_cast<long long>(b.y) - a.y) * (x - a.x);
      };
      const long long inner = side(c.x, c.y);
      if (inner == 0) continue;  // a flat triangle: this edge separates nothing
      bool allOutside = true;
      for (const auto& corner : corners) {
        const long long s = side(corner[0], corner[1]);
        if (inner > 0 ? s >= 0 : s <= 0) {
          allOutside = false;
          break;
        }
      }
      if (allOutside) return false;
    }
    return true;
  }

 private:
  static constexpr int kMargin = 4;
  RECT m_clip{};
  RECT m_widened{};
  int m_kind;
};

// What a label's text may take at most before it is measured: no glyph of the label's font is
// wider or taller than this many times its size.
constexpr int kMostGlyphSpan = 3 * static_cast<int>(kLabelSize) + 8;

// A rounded rectangle whose corner radius is 30 per cent of half its shorter side.
void AddRoundRect(Gdiplus::GraphicsPath& path, const CMyRect& r) {
  const float x = static_cast<float>(r.left), y = static_cast<float>(r.top);
  const float w = static_cast<float>(r.Width()), h = static_cast<float>(r.Height());
  const float d = std::max(2 * 0.3f * std::min(w, h) / 2, 1.0f);
  path.AddArc(x, y, d, d, 180, 90);
  path.AddArc(x + w - d, y, d, d, 270, 90);
  path.AddArc(x + w - d, y + h - d, d, d, 0, 90);
  path.AddArc(x, y + h - d, d, d, 90, 90);
  path.CloseFigure();
}

// The framed glossy face: a gradient from the colour down to a lighter shade, a white gloss on
// the upper half and a black outline.
void PaintFace(Gdiplus::Graphics& g, const CMyRect& r, COLORREF colour) {
  Gdiplus::GraphicsPath rounded;
  AddRoundRect(rounded, r);
  const float left = static_cast<float>(r.left);
  const Gdiplus::LinearGradientBrush face(Gdiplus::PointF(left, static_cast<float>(r.top)),
                                          Gdiplus::PointF(left, static_cast<float>(r.bottom)), Opaque(colour),
                                          Lighter(colour));
  g.FillPath(&face, &rounded);
  g.SetClip(&rounded, Gdiplus::CombineModeReplace);
  const int middle = (r.top + r.bottom) / 2;
  const Gdiplus::LinearGradientBrush gloss(Gdiplus::PointF(left, static_cast<float>(r.top)),
                                           Gdiplus::PointF(left, static_cast<float>(middle)),
                                           Gdiplus::Color(204, 255, 255, 255), Gdiplus::Color(51, 255, 255, 255));
  g.FillRectangle(&gloss, r.left, r.top, r.Width(), middle - r.top);
  g.ResetClip();
  const Gdiplus::Pen black(Gdiplus::Color(255, 0, 0, 0), 1);
  g.DrawPath(&black, &rounded);
}

}  // namespace

CBillboard::CBillboard(const CBillboard& other)
    : m_offsetX(other.m_offsetX),
      m_offsetY(other.m_offsetY),
      m_hitRect(other.m_hitRect),
      m_element(other.m_element),
      m_colour(other.m_colour),
      m_prefix(other.m_prefix),
      m_label(other.m_label),
      m_owner(other.m_owner),
      m_laidNatural(other.m_laidNatural),
      m_placedByHand(other.m_placedByHand),
      m_hidden(other.m_hidden),
      m_labelRead(other.m_labelRead),
      m_drawn(other.m_drawn),
      m_seen(other.m_seen),
      m_measured(other.m_measured),
      m_textWidth(other.m_textWidth),
      m_textHeight(other.m_textHeight) {}

CBillboard& CBillboard::operator=(const CBillboard& other) {
  if (this == &other) return *this;
  m_offsetX = other.m_offsetX;
  m_offsetY = other.m_offsetY;
  m_hitRect = other.m_hitRect;
  m_element = other.m_element;
  m_colour = other.m_colour;
  m_prefix = other.m_prefix;
  m_label = other.m_label;
  m_owner = other.m_owner;
  m_laidNatural = other.m_laidNatural;
  m_placedByHand = other.m_placedByHand;
  m_hidden = other.m_hidden;
  m_seen = other.m_seen;
  m_labelRead = other.m_labelRead;
  m_drawn = other.m_drawn;
  m_measured = other.m_measured;
  m_textWidth = other.m_textWidth;
  m_textHeight = other.m_textHeight;
  return *this;
}

POINT CBillboard::GetNaturalPlace() const {
  POINT p = TopLeftOf(m_element);
  return POINT{p.x + kBillboardNaturalDx, p.y + kBillboardNaturalDy};
}

void CBillboard::ReadLabel() {
  if (m_labelRead) return;
  const CString tag = m_element.GetTagName();
  m_drawn = tag.CompareNoCase(u"html") != 0 && tag.CompareNoCase(u"script") != 0;
  m_label = m_prefix + tag;
  m_labelRead = true;
}

void CBillboard::Measure() {
  if (m_measured) return;
  CBillboardFont& fonts = CBillboardFont::ForThisThread();
  if (!fonts.Get(kLabelFont, kLabelSize).IsAvailable()) return;
  const Gdiplus::SizeF size = fonts.MeasureLabel(m_label.str());
  m_textWidth = size.Width;
  m_textHeight = size.Height;
  m_measured = true;
}

CMyRect CBillboard::HitRectAt(int left, int top) const {
  CMyRect box = LabelBox(m_measured, m_textWidth, m_textHeight, left, top);
  box.InflateRect(2, 2);
  return CMyRect(left - 4, top - 4, left - 4 + box.Width(), top - 4 + box.Height());
}

bool CBillboard::FaceTouches(const RECT& area, const RECT& rect, CMyRect& face) {
  ReadLabel();
  if (!m_drawn) return false;
  const int left = rect.left + kBillboardNaturalDx + m_offsetX;
  const int top = rect.top + kBillboardNaturalDy + m_offsetY;
  const int span = kMostGlyphSpan * (m_label.GetLength() + 1);
  auto meets = [&area](const CMyRect& r) {
    return r.left < area.right && area.left < r.right && r.top < area.bottom && area.top < r.bottom;
  };
  if (!meets(CMyRect(left - 4, top - 4, left + span + 4, top + kMostGlyphSpan + 4))) return false;
  Measure();
  face = HitRectAt(left, top);
  return meets(face);
}

void CBillboard::Paint(HDC dc, const RECT& rect) {
  ReadLabel();
  if (!m_drawn) return;

  const int left = rect.left + kBillboardNaturalDx + m_offsetX;
  const int top = rect.top + kBillboardNaturalDy + m_offsetY;
  // Most labels of a large list lie beyond what this paint shows, though their tails may
  // cross it: a part whose drawing would change no pixel is left out, and a label no paint has
  // shown yet is measured and placed only when the most it could take may be seen.
  const CVisibleArea visible(dc);
  if (!m_seen) {
    const int span = kMostGlyphSpan * (m_label.GetLength() + 1);
    // The face with its shadow, and the tail from the corner to anywhere in it.
    const CMyRect most(left - 4, top - 4, left + span + 4, top + kMostGlyphSpan + 4);
    const POINT corner{rect.left, rect.top};
    const POINT ends[4] = {{most.left, most.top}, {most.right, most.top}, {most.right, most.bottom}, {most.left, most.bottom}};
    bool seen = visible.Touches(most);
    for (int i = 0; i < 4 && !seen; ++i) seen = visible.TouchesTriangle({corner, ends[i], ends[(i + 1) % 4]});
    if (!seen) return;
    m_seen = true;
  }
  Measure();
  const Gdiplus::Font& font = CBillboardFont::ForThisThread().Get(kLabelFont, kLabelSize);
  CMyRect box = LabelBox(m_measured, m_textWidth, m_textHeight, left, top);
  box.InflateRect(2, 2);
  m_hitRect = HitRectAt(left, top);

  // The tail runs from the element's corner to the middle of the label.
  const int cx = (box.left + box.right) / 2;
  const int cy = (box.top + box.bottom) / 2;
  CMyRect shadowRect = box;
  shadowRect.OffsetRect(2, 2);
  const POINT tail[3] = {{rect.left, rect.top}, {cx - 3, cy}, {cx + 3, cy}};
  const bool tailShows = visible.TouchesTriangle(tail);
  const bool faceShows = visible.Touches(CMyRect(box.left, box.top, shadowRect.right, shadowRect.bottom));
  if (!tailShows && !faceShows) return;

  Gdiplus::Graphics g(dc);
  g.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
  if (tailShows) {
    const Gdiplus::Point points[3] = {Gdiplus::Point(tail[0].x, tail[0].y), Gdiplus::Point(tail[1].x, tail[1].y),
                                      Gdiplus::Point(tail[2].x, tail[2].y)};
    const Gdiplus::SolidBrush tailBrush(Opaque(m_colour));
    g.FillPolygon(&tailBrush, points, 3);
  }
  if (!faceShows) return;

  Gdiplus::GraphicsPath shadow;
  AddRoundRect(shadow, shadowRect);
  const Gdiplus::SolidBrush shadowBrush(Gdiplus::Color(179, 0, 0, 0));
  g.FillPath(&shadowBrush, &shadow);

  PaintFace(g, box, m_colour);
  if (font.IsAvailable()) {
    const Gdiplus::SolidBrush text(Gdiplus::Color(255, 0, 0, 0));
    g.DrawString(m_label, -1, &font,
                 Gdiplus::PointF(static_cast<float>(box.left + 2), static_cast<float>(box.top + 2)), &text);
  }
}

void CBillboard::MoveTo(POINT point) {
  const POINT corner = TopLeftOf(m_element);
  m_offsetX = point.x - (corner.x - 9);
  m_offsetY = point.y - (corner.y - 24);
  m_placedByHand = true;
  CComPtr<IHTMLDocument2> document;
  m_element.GetDocument(&document);
  CDocHelper helper;
  helper.Attach(document.Detach());
  helper.InvalidateDocWindow(nullptr);
}
