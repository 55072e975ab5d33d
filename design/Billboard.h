#pragma once
// CBillboard: one label the overlay painter draws over the design page while an element is
// selected — the element's tag name after a number ("0 " for the selected element), in the
// colour of its relation, tied to the element's top-left corner by a small tail. It remembers
// where it was painted so that the mouse can find and drag it.
//
// Threads: UI thread only.
#include "element/ElementPtr.h"
#include "platform/mfc/String.h"
#include "platform/win/WinTypes.h"
#include "widgets/MyRect.h"

class CBillboards;

// Face and tail colours, GDI COLORREF values 0x00BBGGRR.
inline constexpr COLORREF kBillboardRed = 0x000000FF;    // the selected element
inline constexpr COLORREF kBillboardBlue = 0x00FF0000;   // its ancestors
inline constexpr COLORREF kBillboardGreen = 0x0000FF00;  // its siblings

// How far a label's natural place lies from its element's top-left corner.
inline constexpr int kBillboardNaturalDx = -5;
inline constexpr int kBillboardNaturalDy = -20;

class CBillboard {
 public:
  CBillboard() = default;
  CBillboard(const CBillboard& other);
  CBillboard& operator=(const CBillboard& other);

  // The element's top-left corner moved to the label's natural place; (0, 0) moved so for an
  // empty element.
  POINT GetNaturalPlace() const;
  // Paints the label and its tail on the painter's device context and remembers the hit
  // rectangle; nothing for html and script elements (their hit rectangle stays). A label that
  // lies wholly outside what the paint can change is neither measured nor drawn: until one
  // paint has shown it, its hit rectangle stays empty (the mouse cannot be over it).
  // elementRect: its element's rectangle as it shows in the view, read once by the list.
  void Paint(HDC dc, const RECT& elementRect);
  // Moves the label so that the quick-style panel's origin (the element's top-left moved by
  // (-9, -24)) lands on the client point, then has the whole document window repainted.
  void MoveTo(POINT point);
  // Whether the label's face lies within the area, at least in part, and where the mouse will
  // find it (the hit rectangle a paint sets); a label that may lie there is measured to know.
  // html and script elements have no face.
  bool FaceTouches(const RECT& area, const RECT& elementRect, CMyRect& face);

  int m_offsetX = 0;
  int m_offsetY = 0;
  CMyRect m_hitRect;  // empty until the first paint
  CElementPtr m_element;
  COLORREF m_colour = kBillboardBlue;
  CString m_prefix;
  CString m_label;  // prefix and tag name, made at the first paint
  CBillboards* m_owner = nullptr;
  // Its element's natural place when the list last laid the label out: an element that has
  // moved since then tells that the page changed under the labels.
  POINT m_laidNatural{0, 0};
  // Dragged with the mouse or moved with the quick-style panel: a new layout leaves it where the
  // user put it, and no other label hides it.
  bool m_placedByHand = false;
  // Left out of the last paint: it would have covered a label shown before it.
  bool m_hidden = false;

 private:
  // An element's tag never changes, and the label's text is its prefix and tag: both are read,
  // and the text measured, once, when a paint first needs them.
  void ReadLabel();
  // Measures the label's text once, when its font can be found.
  void Measure();
  // The rectangle the mouse finds the label in when its origin is (left, top).
  CMyRect HitRectAt(int left, int top) const;
  bool m_labelRead = false;
  bool m_drawn = true;  // false for html and script elements
  bool m_seen = false;  // a paint has shown it: it has its place for the mouse from then on
  bool m_measured = false;
  float m_textWidth = 0, m_textHeight = 0;
};
