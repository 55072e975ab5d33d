/*
 * Turns a CSS length into pixels by branching on its unit: absolute units need only the screen
 * resolution, while relative ones fetch a reference from the page element services and multiply by
 * it. Font units go through the computed font, percentages through the element's or parent's box,
 * and view units through the document window. The services pointer is looked up on each use and
 * may be null, in which case the helpers fall back to zero or to an empty result. The reverse
 * conversion to a percentage reuses the forward one.
 */
#include "text/CssLengthConv.h"

#include <algorithm>
#include <cmath>

#include "platform/gdi/Gdi.h"
#include "platform/mfc/WinThread.h"
#include "platform/mfc/Wnd.h"
#include "platform/win/Paint.h"
#include "platform/win/Window.h"
#include "text/HtmlStr.h"
#include "text/IPageElementServices.h"

namespace {

// Pixels per inch of a window's client-area device context (the screen's for null).
int WindowDpi(HWND window, int index) {
  // The context is released to the same window it was taken from. 96 stands in when there is no
  // context or no positive resolution, so callers may divide by the result.
  HDC dc = GetDC(window);
  if (!dc) return 96;
  const int dpi = GetDeviceCaps(dc, index);
  ReleaseDC(window, dc);
  return dpi > 0 ? dpi : 96;
}

struct ComputedFont {
  CString face;
  float points = 0;
  BOOL bold = FALSE;
  BOOL italic = FALSE;
};

bool GetFont(IUnknown* element, ComputedFont& font) {
  IPageElementServices* services = g_pageElementServices.Get();
  if (!element || !services) return false;
  return services->GetComputedFont(element, font.face, font.points, font.bold, font.italic) != FALSE;
}

// 0 when the font cannot be had, which makes lengths based on it 0 too.
float FontPoints(IUnknown* element) {
  ComputedFont font;
  return GetFont(element, font) ? font.points : 0.0f;
}

// Attach takes over the reference the caller was given without adding one, so the smart pointer's
// release is the only one. Passing a borrowed pointer here would release it once too often.
CComPtr<IUnknown> AdoptLength(IUnknown* element) {
  CComPtr<IUnknown> held;
  held.Attach(element);
  return held;
}

CComPtr<IUnknown> ParentOf(IUnknown* element) {
  IPageElementServices* services = g_pageElementServices.Get();
  return AdoptLength(element && services ? services->GetParentElement(element) : nullptr);
}

// The laid-out size (offsetWidth, offsetHeight).
void OffsetSize(IUnknown* element, float& width, float& height) {
  RECT rect{0, 0, 0, 0};
  if (IPageElementServices* services = g_pageElementServices.Get()) services->GetOffsetRect(element, rect);
  // Right and bottom count as the last pixel inside: 0 to 99 is 100 wide. An untouched zero
  // rectangle therefore gives 1 by 1, not 0.
  width = static_cast<float>(rect.right - rect.left + 1);
  height = static_cast<float>(rect.bottom - rect.top + 1);
}

}  // namespace

int GetScreenDpiX() {
  CWnd* main = AfxGetMainWnd();
  return WindowDpi(main ? main->GetSafeHwnd() : nullptr, LOGPIXELSX);
}

// 72 points make an inch: at 96 dpi, 96 pixels are 72 points.
float PointsFromPixels(float pixels) { return static_cast<float>(pixels / (GetScreenDpiX() / 72.0)); }

// Uses the vertical resolution of the document's own window, whereas em and rem lengths use the
// main window's horizontal one.
float GetElementFontPixelSize(IUnknown* element) {
  IPageElementServices* services = g_pageElementServices.Get();
  if (!element || !services) return 0;
  HWND window = services->GetDocumentWindow(element);
  if (!window) return 0;
  return FontPoints(element) * static_cast<float>(WindowDpi(window, LOGPIXELSY)) / 72.0f;
}

float CCssLengthConv::CssLengthToPixels(float value, LPCWSTR unitText, int kind) {
  CHtmlStr trimmed(unitText);
  trimmed.TrimAllBlanks();
  const CString& unit = trimmed.GetText();
  auto is = [&unit](const char16_t* name) { return unit.CompareNoCase(name) == 0; };
  // The horizontal resolution serves for vertical lengths as well.
  const float dpi = static_cast<float>(GetScreenDpiX());

  if (is(u"in")) return dpi * value;
  if (is(u"cm")) return dpi / 2.54f * value;
  if (is(u"mm")) return dpi / 25.4f * value;
  if (is(u"px")) return value;
  // At 96 dpi, 12pt is 96 / 72 * 12 = 16 pixels.
  if (is(u"pt")) return static_cast<float>(dpi / 72.0 * value);
  if (is(u"%")) return Percent(value, kind);
  if (is(u"pc")) return static_cast<float>(dpi / 6.0 * value);
  if (is(u"em")) return m_element ? static_cast<float>(FontPoints(m_element) * dpi / 72.0 * value) : 0.0f;
  if (is(u"ex")) return GetXHeight() * value;
  if (is(u"rem")) return RootFontPixels(value);
  if (is(u"vw") || is(u"vh") || is(u"vm")) {
    RECT view{0, 0, 0, 0};
    GetViewRect(view);
    const float width = static_cast<float>(view.right - view.left);
    const float height = static_cast<float>(view.bottom - view.top);
    // The vm unit takes the shorter side: in an 800 by 600 view, 10vm is 60 pixels.
    const float side = is(u"vw") ? width : is(u"vh") ? height : std::min(width, height);
    return side * value / 100;
  }
  if (is(u"ch")) return GetZeroWidth() * value;
  if (is(u"fr")) {
    // Only widths and heights have grid tracks to refer to; for other kinds the number passes
    // through.
    if (kind != 1 && kind != 2) return value;
    float column = 0, row = 0;
    IPageElementServices* services = g_pageElementServices.Get();
    if (!m_element || !services || !services->GetGridFrSizes(m_element, column, row)) return 0;
    return value * (kind == 1 ? column : row);
  }
  return value;
}

// A parent is required for every kind, even those that refer to the element itself; without one
// the answer is 0.
float CCssLengthConv::Percent(float value, int kind) {
  IPageElementServices* services = g_pageElementServices.Get();
  if (!m_element || !services) return 0;
  CComPtr<IUnknown> parent = ParentOf(m_element);
  if (!parent) return 0;
  const double dpi = GetScreenDpiX();
  // Answered before the style sizes are read, so a font percentage does not depend on them. With a
  // 12 point parent at 96 dpi, 150% is 24 pixels.
  if (kind == 5) return static_cast<float>(FontPoints(parent) * dpi / 72.0 * value / 100);

  float styleWidth = 0, styleHeight = 0, parentStyleWidth = 0, parentStyleHeight = 0;
  if (!services->GetStylePixelSize(m_element, styleWidth, styleHeight) ||
      !services->GetStylePixelSize(parent, parentStyleWidth, parentStyleHeight))
    return value;
  float offsetWidth = 0, offsetHeight = 0;
  OffsetSize(m_element, offsetWidth, offsetHeight);
  // The inline size wins only when above 0; otherwise the laid-out size is used, separately for
  // each side.
  const float width = styleWidth > 0 ? styleWidth : offsetWidth;
  const float height = styleHeight > 0 ? styleHeight : offsetHeight;

  float reference = 0;
  switch (kind) {
    case 1: reference = width; break;
    case 2: reference = height; break;
    // With a 300 by 400 box the diagonal is 500, so 10% is 50 pixels.
    case 3: reference = std::sqrt(height * height + width * width); break;
    case 4: reference = m_scale; break;
    case 6:
    case 7: {
      // A percentage of the parent's box refers to the parent's size, laid out when its
      // style gives none.
      float parentWidth = 0, parentHeight = 0;
      OffsetSize(parent, parentWidth, parentHeight);
      if (kind == 6) reference = parentStyleWidth > 0 ? parentStyleWidth : parentWidth;
      else reference = parentStyleHeight > 0 ? parentStyleHeight : parentHeight;
      break;
    }
    default: return value;
  }
  return reference * value / 100;
}

float CCssLengthConv::RootFontPixels(float value) {
  // rem refers to the root element's font size, whichever element the length is on.
  IPageElementServices* services = g_pageElementServices.Get();
  if (!m_element || !services) return 0;
  CComPtr<IUnknown> root = AdoptLength(services->GetRootElement(m_element));
  if (!root) return 0;
  return static_cast<float>(FontPoints(root) * GetScreenDpiX() / 72.0 * value);
}

// Measures one percent and divides by it: with a reference of 200, one percent is 2 pixels, so 50
// pixels are 25%. A kind without a reference gives 1 for one percent, which returns the pixels
// unchanged.
float CCssLengthConv::PixelsToPercent(float pixels, int kind) {
  const float one = CssLengthToPixels(1, u"%", kind);
  return one != 0 ? pixels / one : 0.0f;
}

void CCssLengthConv::GetViewRect(RECT& rect) {
  IPageElementServices* services = g_pageElementServices.Get();
  HWND window = m_element && services ? services->GetDocumentWindow(m_element) : nullptr;
  // Clears the rectangle on failure too, so the caller's earlier contents never survive.
  if (!window || !GetClientRect(window, &rect)) rect = RECT{0, 0, 0, 0};
}

float CCssLengthConv::GetXHeight() { return MeasureFont(true); }

float CCssLengthConv::GetZeroWidth() { return MeasureFont(false); }

float CCssLengthConv::MeasureFont(bool xHeight) {
  ComputedFont computed;
  if (!m_element || !GetFont(m_element, computed)) return 0;
  HDC dc = CreateCompatibleDC(nullptr);
  if (!dc) return 0;
  // A negative height asks GDI for the character height without internal leading, as font sizes
  // are meant: 12 points at 96 dpi give -16. The cast drops any fraction.
  const int height = -static_cast<int>(computed.points * GetDeviceCaps(dc, LOGPIXELSY) / 72);
  HFONT font = CreateFontW(height, 0, 0, 0, computed.bold ? FW_BOLD : 0, computed.italic ? TRUE : FALSE, FALSE,
                           FALSE, DEFAULT_CHARSET, OUT_OUTLINE_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY,
                           VARIABLE_PITCH, computed.face.GetString());
  float answer = 0;
  if (font) {
    HGDIOBJ previous = SelectObject(dc, font);
    if (xHeight) {
      // Each entry is a fraction followed by a whole part, so this matrix is 1, 0, 0, 1 and leaves
      // the glyph unscaled.
      const MAT2 identity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};
      GLYPHMETRICS metrics{};
      if (GetGlyphOutlineW(dc, u'x', GGO_METRICS, &metrics, 0, nullptr, &identity) != GDI_ERROR)
        answer = static_cast<float>(metrics.gmBlackBoxY);
    } else {
      ABCFLOAT widths{};
      // The B width is the ink alone, without the spacing on either side.
      if (GetCharABCWidthsFloatW(dc, u'0', u'0', &widths)) answer = widths.abcfB;
    }
    // The font must be out of the context before it is deleted, so the previous one goes back
    // first.
    SelectObject(dc, previous);
  }
  DeleteDC(dc);
  if (font) DeleteObject(font);
  return answer;
}
