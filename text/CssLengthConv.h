#pragma once
// CCssLengthConv: a CSS length (a number and its unit) in screen pixels for one element of
// the design page, from the screen resolution, the element's computed font, its laid-out
// size and the design window's size. The style panels, value editors and the gradient
// analyser show lengths in pixels whatever unit the page uses.
//
// Percentages (and fr) need a reference, chosen by a kind:
//   1 width (the inline style's pixel width when above 0, else the laid-out width; fr: one
//     fr of the grid columns), 2 height (likewise; fr: one fr of the grid rows), 3 the
//     diagonal of those two, 4 the converter's scale, 5 the parent's font size, 6 the
//     parent's width (its inline style width when above 0, else its laid-out width), 7 the
//     parent's height likewise; any other kind leaves the value unchanged.
#include "platform/base/Types.h"
#include "platform/com/ComPtr.h"

class CCssLengthConv {
 public:
  CCssLengthConv() = default;
  ~CCssLengthConv() = default;
  CCssLengthConv(const CCssLengthConv&) = delete;
  CCssLengthConv& operator=(const CCssLengthConv&) = delete;

  // The element the lengths belong to (the engine's element; null allowed).
  void SetElement(IUnknown* element) { m_element = element; }
  IUnknown* GetElement() const { return m_element; }
  // The reference of kind 4.
  void SetScale(float scale) { m_scale = scale; }
  float GetScale() const { return m_scale; }

  // Units: in cm mm px pt % pc em ex rem vw vh vm ch fr, ignoring case and surrounding
  // blanks. 0 where a needed element, parent or document is missing; the value unchanged
  // for any other unit, for a kind without reference, or without an inline style object.
  float CssLengthToPixels(float value, LPCWSTR unit, int kind);
  // The pixels as a percentage of the kind's reference (0 when the reference is 0).
  float PixelsToPercent(float pixels, int kind);

  // The ink height of 'x' and the ink width of '0' in the element's computed font; 0 for
  // an empty element.
  float GetXHeight();
  float GetZeroWidth();
  // The client rectangle of the window showing the element's document; all 0 without one.
  void GetViewRect(RECT& rect);

 private:
  float Percent(float value, int kind);
  float RootFontPixels(float value);
  float MeasureFont(bool xHeight);

  CComPtr<IUnknown> m_element;
  float m_scale = 1.0f;
};

// Pixels per inch across the screen (a client-area device context of the main window).
int GetScreenDpiX();
// The element's computed font size in pixels at the resolution of its document's window; 0
// for an empty element or one without a document.
float GetElementFontPixelSize(IUnknown* element);
float PointsFromPixels(float pixels);
