// The resources of the colour choosers: the eyedropper colour dialog's template (dialog 147).
#include "platform/win/Controls.h"
#include "platform/win/Resource.h"
#include "platform/win/Styles.h"
#include "resources/Resources.h"

namespace {

DialogItemTemplate Label(UINT id, std::u16string text, short x, short y, short cx, short cy) {
  return DialogItemTemplate{id, u"Static", std::move(text), WS_VISIBLE | SS_LEFT, 0, x, y, cx, cy};
}
DialogItemTemplate Box(UINT id, short x, short y, short cx, short cy) {
  return DialogItemTemplate{id, u"Static", u"", WS_VISIBLE | SS_SUNKEN, 0, x, y, cx, cy};
}
DialogItemTemplate Push(UINT id, std::u16string text, short x, short y, short cx, short cy) {
  return DialogItemTemplate{id, u"Button", std::move(text), WS_VISIBLE | WS_TABSTOP, 0, x, y, cx, cy};
}
DialogItemTemplate Field(UINT id, short x, short y) {
  return DialogItemTemplate{id, u"Edit", u"", WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 0, x, y, 18, 12};
}

// 147: the system colour dialog's layout with the eyedropper button and its hint below the
// custom colours.
DialogTemplate ColorPickup() {
  DialogTemplate t;
  t.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_3DLOOK | DS_FIXEDSYS | DS_SETFONT | DS_CONTEXTHELP;
  t.exStyle = WS_EX_TOOLWINDOW;
  t.x = 2;
  t.y = 0;
  t.cx = 298;
  t.cy = 214;
  t.caption = u"Color Pickup";
  t.faceName = u"MS Shell Dlg";
  t.pointSize = 8;
  constexpr UINT kNone = 0xFFFF;
  t.items = {
      Label(kNone, u"&Basic colors:", 4, 4, 140, 9),
      Box(720, 4, 14, 140, 86),
      Label(kNone, u"&Custom colors:", 4, 106, 140, 9),
      Box(721, 4, 116, 140, 28),
      Push(719, u"カスタムカラー定義 >>", 4, 150, 140, 14),
      Push(1, u"OK", 4, 197, 44, 14),
      Push(2, u"Cancel", 52, 197, 44, 14),
      Push(1038, u"&Help", 100, 197, 44, 14),
      Box(710, 152, 4, 118, 116),
      Box(702, 280, 4, 8, 116),
      Box(709, 152, 124, 40, 26),
      Push(713, u"&o", 300, 200, 4, 14),
      Label(730, u"Color", 152, 151, 20, 9),
      Label(731, u"|S&olid", 172, 151, 20, 9),
      Label(723, u"Hu&e:", 194, 126, 20, 9),
      Field(703, 216, 124),
      Label(724, u"&Sat:", 194, 140, 20, 9),
      Field(704, 216, 138),
      Label(725, u"&Lum:", 194, 154, 20, 9),
      Field(705, 216, 152),
      Label(726, u"&Red:", 243, 126, 24, 9),
      Field(706, 269, 124),
      Label(727, u"&Green:", 243, 140, 24, 9),
      Field(707, 269, 138),
      Label(728, u"Bl&ue:", 243, 154, 24, 9),
      Field(708, 269, 152),
      Push(712, u"カスタムカラーに追加", 152, 197, 142, 14),
      Push(1004, u"画面より取得", 6, 169, 57, 21),
      Label(kNone, u"画面上何処でも欲しいところでクリック！", 68, 175, 130, 14),
  };
  return t;
}

}  // namespace

void RegisterColourResources() { AfxRegisterDialogResource(147, ColorPickup()); }
