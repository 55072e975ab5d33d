// The resources of the design view's quick-style panel: its window (dialog 268), the picture
// strip of its buttons (bitmap 269, one 16-pixel picture for each id from 101 to 136; the
// slots of 104 and 105 carry no button) and the tool tips of its buttons.
#include <utility>

#include "platform/win/Resource.h"
#include "platform/win/Styles.h"
#include "resources/Resources.h"

QV_EMBEDDED(resources_quickstyle_Bitmap269_png);

namespace {

// "id,text" entries, ending with an empty one. Button 136 (the font-size slider) has no tip.
constexpr const char16_t* kTips[] = {
    u"101,元に戻す",       u"102,繰り返す",         u"103,フォントの色",     u"106,フォントの変更",
    u"107,太字にする",     u"108,斜体にする",       u"109,左寄せにする",     u"110,右寄せにする",
    u"111,中央配置にする", u"112,均等配置にする",   u"113,ブロックの体裁で表示", u"114,インラインの体裁で表示",
    u"115,左に付ける",     u"116,右に付ける",       u"117,上辺を合わす",     u"118,中心を合わす",
    u"119,下辺を合わす",   u"120,背景色",           u"121,回り込み",         u"122,背景画像",
    u"123,境界線の種類を指定する", u"124,境界線の色を指定", u"125,切取り",   u"126,コピー",
    u"127,上書き",         u"128,挿入",             u"129,スタイル参照・変更", u"130,属性値の参照・変更",
    u"131,これを選択",     u"132,次の並列要素を選択", u"133,前の並列要素を選択", u"134,親を選択",
    u"135,子を選択",       u"",
};

}  // namespace

const char16_t* const* QuickStyleTipTable() { return kTips; }

void RegisterQuickStyleResources() {
  // 268: a bordered child window without controls; the panel makes its buttons itself.
  DialogTemplate panel;
  panel.style = WS_CHILD | WS_BORDER | DS_SETFONT;
  panel.cx = 131;
  panel.cy = 74;
  panel.faceName = u"MS Shell Dlg";
  panel.pointSize = 8;
  AfxRegisterDialogResource(268, std::move(panel));
  AfxRegisterImageResource(RT_BITMAP, 269, qv_embedded_resources_quickstyle_Bitmap269_png,
                           qv_embedded_resources_quickstyle_Bitmap269_png_size);
}
