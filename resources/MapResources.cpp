// The image-map editor: its image window (dialog 225, the page fills it), its area editor
// (dialog 226) and the cursors of the image-map behaviour: an arrow with a plus sign (268: a
// press on a polygon's side inserts a vertex) and one with a minus sign (269: a press on the
// vertex deletes it). The cursors are 32 by 32, black and white, the hot spot at the arrow's tip
// in the top-left corner, drawn once with cairo and kept as PNG bytes for the resource table.
#include <cairo.h>

#include <vector>

#include "platform/win/Controls.h"
#include "platform/win/Resource.h"
#include "platform/win/Styles.h"
#include "resources/Resources.h"

namespace {

cairo_status_t Append(void* closure, const unsigned char* data, unsigned int length) {
  auto* bytes = static_cast<std::vector<unsigned char>*>(closure);
  bytes->insert(bytes->end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

// The arrow, white with a black rim, and beside it a plus or a minus on a white square.
std::vector<unsigned char> ArrowWithSign(bool plus) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 32, 32);
  cairo_t* cr = cairo_create(surface);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  cairo_set_line_width(cr, 1);
  cairo_move_to(cr, 0.5, 0.5);
  cairo_line_to(cr, 0.5, 16.5);
  cairo_line_to(cr, 4.5, 12.5);
  cairo_line_to(cr, 7.5, 18.5);
  cairo_line_to(cr, 9.5, 17.5);
  cairo_line_to(cr, 6.5, 11.5);
  cairo_line_to(cr, 11.5, 11.5);
  cairo_close_path(cr);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_fill_preserve(cr);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_stroke(cr);
  cairo_rectangle(cr, 13.5, 15.5, 10, 10);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_fill_preserve(cr);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_stroke(cr);
  cairo_rectangle(cr, 15, 20, 7, 1);
  if (plus) cairo_rectangle(cr, 18, 17, 1, 7);
  cairo_fill(cr);
  cairo_destroy(cr);
  std::vector<unsigned char> png;
  cairo_surface_write_to_png_stream(surface, Append, &png);
  cairo_surface_destroy(surface);
  return png;
}

// 225: the image window, a resizable tool window without system menu; the page is its only
// content.
DialogTemplate MapImageWindow() {
  DialogTemplate t;
  t.style = WS_POPUP | WS_CAPTION | WS_THICKFRAME | DS_SETFONT;
  t.exStyle = WS_EX_TOOLWINDOW;
  t.cx = 376;
  t.cy = 304;
  t.caption = u"クリッカブルマップ編集ウィンドウ";
  t.faceName = u"MS Shell Dlg";
  t.pointSize = 8;
  return t;
}

// 226: the area editor: the image, the area list, the link, the shape and the coordinates of
// the area being edited, the buttons that add, update and delete it, and the step help.
DialogTemplate MapAreaEditor() {
  DialogTemplate t;
  t.style = WS_POPUP | WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | DS_SETFONT;
  t.cx = 356;
  t.cy = 130;
  t.caption = u"クリッカブルマップ";
  t.faceName = u"MS Shell Dlg";
  t.pointSize = 8;
  const DWORD list = WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST;
  const DWORD button = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
  t.items = {
      {0xFFFF, u"Static", u"画像の選択：", WS_VISIBLE | SS_LEFT, 0, 9, 1, 44, 9},
      {1015, u"ComboBox", u"", list | CBS_SORT, 0, 52, 1, 230, 95},
      {1007, u"Button", u"...", button, 0, 283, 2, 17, 11},
      {1, u"Button", u"OK", button | BS_DEFPUSHBUTTON, 0, 305, 1, 50, 14},
      {2, u"Button", u"キャンセル", button, 0, 305, 17, 50, 14},
      {0xFFFF, u"Static", u"エリアの選択：", WS_VISIBLE | SS_LEFT, 0, 9, 23, 48, 9},
      {1122, u"Static", u"", WS_VISIBLE | SS_LEFT, 0, 69, 23, 51, 8},
      {1013, u"ComboBox", u"", list, 0, 1, 33, 297, 95},
      {1005, u"Button", u"線の色", WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW, 0, 311, 38, 43, 13},
      {0xFFFF, u"Static", u"リンク先：", WS_VISIBLE | SS_LEFT, 0, 7, 51, 32, 9},
      {1014, u"ComboBox", u"", WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWN | CBS_AUTOHSCROLL | CBS_SORT, 0, 1,
       61, 174, 74},
      {0xFFFF, u"Static", u"形状：", WS_VISIBLE | SS_LEFT, 0, 177, 51, 25, 9},
      {1012, u"ComboBox", u"", list, 0, 176, 61, 101, 74},
      {1004, u"Button", u"追加", button, 0, 278, 61, 25, 13},
      {1006, u"Button", u"更新", button, 0, 304, 61, 25, 13},
      {1008, u"Button", u"削除", button, 0, 330, 61, 25, 13},
      {1016, u"Edit", u"", WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP | ES_MULTILINE | ES_AUTOVSCROLL, 0, 1, 75,
       354, 32},
      {1115, u"Static", u"", WS_VISIBLE | SS_LEFT | SS_SUNKEN, 0, 3, 113, 138, 16},
      {1116, u"Static", u"ヘルプ", WS_VISIBLE | SS_LEFT, 0, 155, 110, 192, 18},
  };
  return t;
}

}  // namespace

void RegisterMapResources() {
  AfxRegisterDialogResource(225, MapImageWindow());
  AfxRegisterDialogResource(226, MapAreaEditor());
  static const std::vector<unsigned char> insert = ArrowWithSign(true);
  static const std::vector<unsigned char> remove = ArrowWithSign(false);
  AfxRegisterImageResource(RT_CURSOR, 268, insert.data(), insert.size());
  AfxRegisterImageResource(RT_CURSOR, 269, remove.data(), remove.size());
}
