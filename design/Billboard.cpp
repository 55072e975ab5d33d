// One billboard: its copy, its natural place, its painting on the painter's device context and
// the move the quick-style panel makes.
#include "design/Billboard.h"

#include "document/DocHelper.h"
#include "platform/gdi/GdiPlusBrush.h"
#include "platform/gdi/GdiPlusGraphics.h"
#include "widgets/ColorF.h"

namespace {

constexpr const char16_t* kLabelFont = u"メイリオ";
constexpr int kLabelSize = 10;

CColorF FromColorRef(COLORREF colour) {
  CColorF f;
  f.SetCOLORREF(colour);
  return f;
}

POINT TopLeftOf(const CElementPtr& element) {
  RECT rect{};
  if (!element.IsEmpty()) element.GetRect(rect);
  return POINT{rect.left, rect.top};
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
  Gdiplus::Graphics g(dc);
  g.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
  CMyRect box = CMyRect(left, top, left, top).MeasureText(&g, m_label, kLabelFont, kLabelSize);
  box.InflateRect(2, 2);
  m_hitRect = CMyRect(left - 4, top - 4, left - 4 + box.Width(), top - 4 + box.Height());

  // The tail runs from the element's corner to the middle of the label.
  const int cx = (box.left + box.right) / 2;
  const int cy = (box.top + box.bottom) / 2;
  const Gdiplus::Point tail[3] = {Gdiplus::Point(rect.left, rect.top), Gdiplus::Point(cx - 3, cy),
                                  Gdiplus::Point(cx + 3, cy)};
  const CColorF face = FromColorRef(m_colour);
  Gdiplus::ARGB argb = 0;
  const Gdiplus::SolidBrush tailBrush(Gdiplus::Color(face.ToARGB(argb)));
  g.FillPolygon(&tailBrush, tail, 3);

  box.PaintRoundShadow(&g, 2, 2, CColorF(0, 0, 0, 0.7f));
  CMyRect faceRect = box;
  faceRect.PaintLabel(&g, m_label, kLabelFont, kLabelSize, CColorF(0, 0, 0, 1), face);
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
