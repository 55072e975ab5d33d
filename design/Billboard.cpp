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

// The box the text takes from (x, y); empty when the font is missing.
CMyRect MeasureLabel(CBillboardFont& fonts, const Gdiplus::Font& font, const CString& text, int x, int y) {
  if (!font.IsAvailable()) return CMyRect(x, y, x, y);
  const Gdiplus::SizeF size = fonts.MeasureLabel(text.str());
  const float left = static_cast<float>(x), top = static_cast<float>(y);
  return CMyRect(static_cast<int>(left), static_cast<int>(top), static_cast<int>(left + size.Width),
                 static_cast<int>(top + size.Height));
}

// What of a device context a paint can change: the box of its clip. Anything drawn within an
// area (widened by what smoothing and outlines add) that misses it changes no pixel; a clip
// that cannot be read hides nothing.
class CVisibleArea {
 public:
  explicit CVisibleArea(HDC dc) : m_kind(::GetClipBox(dc, &m_clip)) {}
  bool Touches(CMyRect area) const {
    if (m_kind == ERROR) return true;
    if (m_kind == NULLREGION) return false;
    area.InflateRect(4, 4);
    return area.left < m_clip.right && m_clip.left < area.right && area.top < m_clip.bottom && m_clip.top < area.bottom;
  }

 private:
  RECT m_clip{};
  int m_kind;
};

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
      m_owner(other.m_owner) {}

CBillboard& CBillboard::operator=(const CBillboard& other) {
  if (this == &other) return *this;
  m_offsetX = other.m_offsetX;
  m_offsetY = other.m_offsetY;
  m_hitRect = other.m_hitRect;
  m_element = other.m_element;
  m_colour = other.m_colour;
  m_prefix = other.m_prefix;
  m_owner = other.m_owner;
  return *this;
}

POINT CBillboard::GetNaturalPlace() const {
  POINT p = TopLeftOf(m_element);
  return POINT{p.x + kBillboardNaturalDx, p.y + kBillboardNaturalDy};
}

void CBillboard::Paint(HDC dc) {
  RECT rect{};
  m_element.GetRect(rect);
  const CString tag = m_element.GetTagName();
  if (tag.CompareNoCase(u"html") == 0 || tag.CompareNoCase(u"script") == 0) return;
  m_label = m_prefix + tag;

  const int left = rect.left + kBillboardNaturalDx + m_offsetX;
  const int top = rect.top + kBillboardNaturalDy + m_offsetY;
  CBillboardFont& fonts = CBillboardFont::ForThisThread();
  const Gdiplus::Font& font = fonts.Get(kLabelFont, kLabelSize);
  CMyRect box = MeasureLabel(fonts, font, m_label, left, top);
  box.InflateRect(2, 2);
  m_hitRect = CMyRect(left - 4, top - 4, left - 4 + box.Width(), top - 4 + box.Height());

  // The tail runs from the element's corner to the middle of the label.
  const int cx = (box.left + box.right) / 2;
  const int cy = (box.top + box.bottom) / 2;
  CMyRect shadowRect = box;
  shadowRect.OffsetRect(2, 2);
  // Most labels of a large list lie beyond what this paint shows, though their tails may
  // cross it: their place is known (the mouse finds them by it), and a part whose drawing
  // would change no pixel is left out.
  const CVisibleArea visible(dc);
  const bool tailShows = visible.Touches(CMyRect(std::min(rect.left, cx - 3), std::min(rect.top, cy),
                                                 std::max(rect.left, cx + 3), std::max(rect.top, cy)));
  const bool faceShows = visible.Touches(CMyRect(box.left, box.top, shadowRect.right, shadowRect.bottom));
  if (!tailShows && !faceShows) return;

  Gdiplus::Graphics g(dc);
  g.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
  if (tailShows) {
    const Gdiplus::Point tail[3] = {Gdiplus::Point(rect.left, rect.top), Gdiplus::Point(cx - 3, cy),
                                    Gdiplus::Point(cx + 3, cy)};
    const Gdiplus::SolidBrush tailBrush(Opaque(m_colour));
    g.FillPolygon(&tailBrush, tail, 3);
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
  CComPtr<IHTMLDocument2> document;
  m_element.GetDocument(&document);
  CDocHelper helper;
  helper.Attach(document.Detach());
  helper.InvalidateDocWindow(nullptr);
}
