// The resources of the second group of style panels: the box-shadow and text-shadow panels
// with their pictures (scripts/make-shadow-pictures.sh).
#include "platform/win/CommCtrl.h"
#include "platform/win/Controls.h"
#include "platform/win/Resource.h"
#include "platform/win/Styles.h"
#include "resources/Resources.h"

QV_EMBEDDED(resources_panels_Image302_png);
QV_EMBEDDED(resources_panels_Image312_png);

namespace {

constexpr DWORD kStatic = WS_VISIBLE | SS_LEFT;
constexpr DWORD kPush = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
constexpr DWORD kDropList = WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;

DialogTemplate Panel(short cx, short cy) {
  DialogTemplate t;
  t.style = WS_POPUP | WS_BORDER | DS_SETFONT;
  t.cx = cx;
  t.cy = cy;
  t.faceName = u"MS Shell Dlg";
  t.pointSize = 8;
  return t;
}

struct Place {
  UINT id;
  short x, y;
};

void AddPartButtons(DialogTemplate& t, const Place (&places)[5]) {
  for (const Place& p : places) t.items.push_back({p.id, u"Button", u"", kPush, 0, p.x, p.y, 13, 12});
}

// 297: the box-shadow panel: five part buttons on the picture, the shadow list and the
// inside/outside list.
DialogTemplate BoxShadow() {
  DialogTemplate t = Panel(172, 106);
  t.items = {
      {0xFFFF, u"Static", u"影の設定：", kStatic, 0, 3, 3, 60, 8},
      {1012, u"ComboBox", u"", kDropList, 0, 93, 2, 76, 80},
      {1013, u"ComboBoxEx32", u"", kDropList, 0, 3, 91, 70, 60},
  };
  constexpr Place kButtons[] = {{1005, 103, 40}, {1004, 65, 58}, {1007, 109, 84}, {1006, 155, 30}, {1008, 15, 71}};
  AddPartButtons(t, kButtons);
  return t;
}

// 311: the text-shadow panel: five part buttons on the picture and the shadow list.
DialogTemplate TextShadow() {
  DialogTemplate t = Panel(142, 97);
  t.items = {
      {0xFFFF, u"Static", u"テキストシャドウ:", kStatic, 0, 3, 2, 70, 8},
      {1012, u"ComboBox", u"", kDropList, 0, 81, 0, 60, 80},
  };
  constexpr Place kButtons[] = {{1004, 88, 31}, {1005, 77, 16}, {1007, 95, 46}, {1006, 126, 82}, {1008, 104, 61}};
  AddPartButtons(t, kButtons);
  return t;
}

}  // namespace

void RegisterStylePanel2Resources() {
  AfxRegisterDialogResource(297, BoxShadow());
  AfxRegisterDialogResource(311, TextShadow());
  AfxRegisterDataResource(kImageResourceType, 302, qv_embedded_resources_panels_Image302_png,
                          qv_embedded_resources_panels_Image302_png_size);
  AfxRegisterDataResource(kImageResourceType, 312, qv_embedded_resources_panels_Image312_png,
                          qv_embedded_resources_panels_Image312_png_size);
}
