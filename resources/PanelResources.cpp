// The resources of the style panels' framework: the value slider panel (dialog 283).
#include "platform/win/CommCtrl.h"
#include "platform/win/Controls.h"
#include "platform/win/Resource.h"
#include "platform/win/Styles.h"
#include "resources/Resources.h"

namespace {

// 283: the value slider panel: caption, trackbar, number with spin arrows, unit list.
DialogTemplate ValueSlider() {
  DialogTemplate t;
  t.style = WS_POPUP | WS_BORDER | DS_SETFONT;
  t.cx = 149;
  t.cy = 26;
  t.faceName = u"MS Shell Dlg";
  t.pointSize = 8;
  t.items = {
      {1136, u"Static", u"スタティック", WS_VISIBLE | SS_LEFT, 0, 2, 0, 57, 8},
      // Ends before the number box: reaching under it, the slider painted over the number's
      // lower half.
      {1027, TRACKBAR_CLASSW, u"", WS_VISIBLE | WS_TABSTOP | TBS_NOTICKS, 0, 1, 8, 90, 17},
      // Wide enough beside its arrows for a number of three places ("120.500") to show whole.
      {1016, u"Edit", u"", WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 0, 92, 1, 55, 12},
      {1102, UPDOWN_CLASSW, u"", WS_VISIBLE | UDS_ARROWKEYS | UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_NOTHOUSANDS, 0,
       112, 0, 11, 11},
      {1013, u"ComboBox", u"", WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST, 0, 117, 13, 30, 57},
  };
  return t;
}

}  // namespace

void RegisterPanelResources() { AfxRegisterDialogResource(283, ValueSlider()); }
