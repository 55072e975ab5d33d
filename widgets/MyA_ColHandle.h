#pragma once
// One colour stop of the gradient rail: an arrow knob in the stop's colour with its percent
// written above it, sliding along the rail's track. Dragged with the left button, coloured
// through the owning panel's colour panel on a right click.
#include "platform/mfc/String.h"
#include "widgets/ColorF.h"
#include "widgets/FigureShapes.h"
#include "widgets/MyA_Edit.h"
#include "widgets/MyArea.h"

// The stop's arrow, pointing down at the rail line.
class CMyA_ColKnob : public CMyArea {
 public:
  void SetColor(Gdiplus::ARGB argb) { color.SetARGBRef(argb); }
  void PlaceArrow();
  void DrawSelf(Gdiplus::Graphics* g) override;

  CArrowFigure arrow;
  CColorF color;
};

class CMyA_ColHandle : public CMyArea {
 public:
  // Opens the owning gradient panel's colour panel for the handle. The panels register it
  // once at start-up on the UI thread; without one a right click does nothing.
  using StopColorEditor = void (*)(HWND panel, CMyA_ColHandle* handle);
  static void SetStopColorEditor(StopColorEditor editor);

  // Creates the knob and the label as children.
  void Create(int l, int t, int r, int b, CMyArea* parentArea) override;
  void SetTrack(const RECT& r) { track = r; }
  void SetSize(const int extent[2]);
  // The label shows the percent as given; the position is clamped to [0, 1].
  void SetColorAndPos(Gdiplus::ARGB argb, float p);
  void SetPosition(float p);
  void SetColor(Gdiplus::ARGB argb) { knob->SetColor(argb); }
  CColorF GetColor() const { return knob->color; }
  float GetPosition() const { return pos; }
  BOOL ContainsPoint(const POINT& p) const { return IsHitAt(p.x, p.y); }
  // The stop as CSS text: "#rrggbb N%" for an opaque colour, "rgba(r,g,b,a) N%" otherwise,
  // with the percent rounded as the label shows it, so that loading and writing a gradient
  // back keeps its stops where they were.
  CString GetStopText() const;
  void NotifyChanged() { PostToOwner(59, 0); }
  // The mouse x along the track gives the position; y plays no part.
  void DragTo(const POINT& now);
  void LayoutChildren();
  void OnAreaMessage(int kind, int mode, CMyAreaMsg* msg) override;
  // Paints the knob, then the label.
  void DrawSelf(Gdiplus::Graphics* g) override;

  CMyA_ColKnob* knob = nullptr;
  CMyA_Edit* label = nullptr;
  float pos = 0;
  BOOL dragging = FALSE;
  CMyRect track;
  MyPoint anchor;

 private:
  static StopColorEditor s_editor;  // UI thread only
};
