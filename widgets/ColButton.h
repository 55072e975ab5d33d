#pragma once
// A push button whose face is filled with a colour and whose caption is black or white,
// whichever reads better on it; drawn with the push button's visual style, lit while the
// mouse is over it, and able to follow the right and bottom edges of a resizable parent.
#include "platform/mfc/ControlWnds.h"
#include "platform/win/Theme.h"

class CColButton : public CButton {
 public:
  // Anchor flags: which parent edges the button keeps its distance to.
  static constexpr int kAnchorLeft = 1;
  static constexpr int kAnchorTop = 2;
  static constexpr int kAnchorRight = 4;
  static constexpr int kAnchorBottom = 8;

  CColButton() = default;
  ~CColButton() override;

  // Takes over the owner-drawn dialog button `id` of `parent`, anchored to the top.
  BOOL SubclassButton(UINT id, CWnd* parent);
  void SubclassButtonAnchored(UINT id, CWnd* parent, int anchor);
  // Remembers the button's place in its parent and the parent's size as the home position.
  void SetAnchor(int anchor);
  // Sets the face colour and picks the caption colour; the owner repaints the button.
  void SetColor(COLORREF c);
  void DrawItem(LPDRAWITEMSTRUCT d) override;

  COLORREF textColor = 0xFFFFFF;
  COLORREF faceColor = 0xFF0000;
  HTHEME theme = nullptr;
  BOOL mouseOutside = TRUE;
  int anchor = kAnchorTop;
  RECT homeRect{};
  RECT parentRect{};

 protected:
  void OnDestroy();
  void OnThemeChanged(NMHDR* header, LRESULT* result);
  void OnMouseMove(UINT flags, CPoint point);
  void OnMouseLeave();
  LRESULT OnParentResized(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()
};
