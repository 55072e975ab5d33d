// The resources of the source view's completion and tips: the tip window's frame (dialog 192)
// and page (119), and the completion pop-up (dialog 193 with its list 1018).
#include <string>

#include "platform/win/Controls.h"
#include "platform/win/Resource.h"
#include "platform/win/Styles.h"
#include "resources/Resources.h"

namespace {

// The tip page. It declares Shift_JIS and keeps to the characters that read the same in it;
// the colour sample's square is written as a character reference.
const char kTipPage[] =
    "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\">"
    "<style>* { margin:0; padding:0; font-size:8pt }"
    " .new_class1 { color:white; background-color:blue; text-align:left }"
    " #cont_line { color:darkgreen; vertical-align:top; text-align:left }</style></head>"
    "<body id=\"CTipWnd\" style=\"background-color:white\">"
    "<table id=\"cont_table\" cellspacing=\"0\" cellpadding=\"0\">"
    "<tr><td id=\"title_line\" class=\"new_class1\"></td></tr>"
    "<tr><td id=\"cont_line\"></td></tr>"
    "<tr><td id=\"col_disp\" style=\"display:none\">&#x25A0;</td></tr>"
    "</table></body></html>";

}  // namespace

void RegisterCompletionResources() {
  // 192: a pop-up with a thin border that the tip page fills.
  DialogTemplate tip;
  tip.style = WS_POPUP | WS_BORDER | DS_SETFONT;
  tip.cx = 122;
  tip.cy = 65;
  tip.faceName = u"MS Shell Dlg";
  tip.pointSize = 8;
  AfxRegisterDialogResource(192, tip);
  AfxRegisterDataResource(RT_HTML, 119, reinterpret_cast<const BYTE*>(kTipPage), sizeof kTipPage - 1);

  // 193: the completion list, a sizing frame without caption filled by list 1018.
  DialogTemplate pop;
  pop.style = WS_POPUP | WS_THICKFRAME | DS_SETFONT;
  pop.cx = 118;
  pop.cy = 90;
  pop.faceName = u"MS Shell Dlg";
  pop.pointSize = 8;
  pop.items = {DialogItemTemplate{1018, u"ListBox", u"",
                                  WS_VISIBLE | WS_VSCROLL | WS_BORDER | LBS_NOTIFY | LBS_SORT | LBS_NOINTEGRALHEIGHT |
                                      LBS_HASSTRINGS,
                                  0, 0, 0, 118, 90}};
  AfxRegisterDialogResource(193, pop);
}
