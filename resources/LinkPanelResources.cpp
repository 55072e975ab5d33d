// The link-and-anchor panel (dialog 210) with the pictures of its two icons (bitmaps 230 and
// 231, 16 by 16 each: a link's source, an arrow leaving a page; its target, an anchor), and the
// caption bar's insertion-place panel (dialog 270). The pictures are drawn once with cairo and
// kept as PNG bytes for the resource table.
#include <cairo.h>

#include <cmath>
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

std::vector<unsigned char> ToPng(cairo_surface_t* surface) {
  std::vector<unsigned char> png;
  cairo_surface_flush(surface);
  cairo_surface_write_to_png_stream(surface, Append, &png);
  cairo_surface_destroy(surface);
  return png;
}

// The source: a page with a blue arrow leaving it to the right.
std::vector<unsigned char> SourceIcon() {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 16, 16);
  cairo_t* cr = cairo_create(surface);
  cairo_set_line_width(cr, 1);
  cairo_rectangle(cr, 1.5, 1.5, 9, 13);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_fill_preserve(cr);
  cairo_set_source_rgb(cr, 0.3, 0.3, 0.3);
  cairo_stroke(cr);
  for (double y : {4.5, 7.5, 10.5}) {
    cairo_move_to(cr, 3, y);
    cairo_line_to(cr, 8, y);
  }
  cairo_stroke(cr);
  cairo_set_source_rgb(cr, 0.1, 0.3, 0.9);
  cairo_set_line_width(cr, 2);
  cairo_move_to(cr, 6, 9);
  cairo_line_to(cr, 13, 9);
  cairo_stroke(cr);
  cairo_move_to(cr, 15.5, 9);
  cairo_line_to(cr, 11.5, 5.5);
  cairo_line_to(cr, 11.5, 12.5);
  cairo_close_path(cr);
  cairo_fill(cr);
  cairo_destroy(cr);
  return ToPng(surface);
}

// The target: a dark red ship's anchor.
std::vector<unsigned char> TargetIcon() {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 16, 16);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 0.65, 0.1, 0.1);
  cairo_set_line_width(cr, 1.5);
  cairo_arc(cr, 8, 3, 1.8, 0, 2 * M_PI);
  cairo_stroke(cr);
  cairo_move_to(cr, 8, 4.8);
  cairo_line_to(cr, 8, 14);
  cairo_move_to(cr, 5, 7);
  cairo_line_to(cr, 11, 7);
  cairo_stroke(cr);
  cairo_arc_negative(cr, 8, 8.5, 5.5, M_PI * 0.95, M_PI * 0.05);
  cairo_stroke(cr);
  cairo_destroy(cr);
  return ToPng(surface);
}

// 210: the link-and-anchor panel: the run button, the two icons with what they picked beside
// them, and the hint below.
DialogTemplate LinkPanel() {
  DialogTemplate t;
  t.style = WS_POPUP | WS_BORDER | WS_SYSMENU | DS_SETFONT;
  t.cx = 140;
  t.cy = 110;
  t.faceName = u"ＭＳ Ｐゴシック";
  t.pointSize = 8;
  const DWORD shown = WS_VISIBLE | WS_BORDER | WS_HSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOHSCROLL;
  t.items = {
      {0xFFFF, u"Static", u"リンク(アンカー）挿入：", WS_VISIBLE | SS_LEFT, 0, 1, 3, 70, 10},
      {1006, u"Button", u"自動処理実行", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 74, 3, 63, 20},
      {1005, u"Button", u"参照元", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 3, 25, 55, 20},
      {1016, u"Edit", u"", shown, 0, 59, 24, 80, 29},
      {1004, u"Button", u"参照先", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | BS_NOTIFY, 0, 4, 56, 54, 20},
      {1017, u"Edit", u"", shown, 0, 59, 55, 79, 29},
      {0xFFFF, u"Static", u"参照元、先ボタンを希望場所にドラッグドロップ。外部参照先はボタンをダブルクリック",
       WS_VISIBLE | SS_LEFT, 0, 1, 87, 137, 22},
  };
  return t;
}

// 270: where the caption bar's insert button puts the clipboard's HTML.
DialogTemplate InsertPlacePanel() {
  DialogTemplate t;
  t.style = WS_POPUP | WS_BORDER | WS_SYSMENU | DS_SETFONT;
  t.cx = 76;
  t.cy = 42;
  t.faceName = u"MS Shell Dlg";
  t.pointSize = 8;
  t.items = {
      {0xFFFF, u"Static", u"挿入位置：", WS_VISIBLE | SS_LEFT, 0, 3, 3, 70, 9},
      {1006, u"Button", u"第１子として挿入", WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, 0, 7, 14, 66, 10},
      {1007, u"Button", u"直前に挿入", WS_VISIBLE | BS_AUTORADIOBUTTON, 0, 7, 27, 66, 10},
  };
  return t;
}

}  // namespace

void RegisterLinkPanelResources() {
  static const std::vector<unsigned char> source = SourceIcon();
  static const std::vector<unsigned char> target = TargetIcon();
  AfxRegisterImageResource(RT_BITMAP, 230, source.data(), source.size());
  AfxRegisterImageResource(RT_BITMAP, 231, target.data(), target.size());
  AfxRegisterDialogResource(210, LinkPanel());
  AfxRegisterDialogResource(270, InsertPlacePanel());
}
