// The resources of the widget toolkit: the default templates of the modeless dialog bases
// (dialogs 108 and 109, page 110), the caption-button strip (dialog 167; its grip, bitmap
// 174, and its icons: 172 reload, 173 pinned, 175 unpinned) and the debug window (dialog 132).
// The pictures are drawn once with cairo and kept as PNG bytes for the resource table.
#include <cairo.h>

#include <cmath>
#include <functional>
#include <vector>

#include "platform/win/Controls.h"
#include "platform/win/Resource.h"
#include "platform/win/Styles.h"
#include "resources/Resources.h"

namespace {

constexpr UINT kIdOk = 1;
constexpr UINT kIdCancel = 2;

cairo_status_t Append(void* closure, const unsigned char* data, unsigned int length) {
  auto* bytes = static_cast<std::vector<unsigned char>*>(closure);
  bytes->insert(bytes->end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

std::vector<unsigned char> Picture(int w, int h, const std::function<void(cairo_t*)>& draw) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(surface);
  draw(cr);
  cairo_destroy(cr);
  std::vector<unsigned char> png;
  cairo_surface_write_to_png_stream(surface, Append, &png);
  cairo_surface_destroy(surface);
  return png;
}

// Reload: a dark-green arrow turning clockwise almost all the way round.
void DrawReload(cairo_t* cr) {
  cairo_set_source_rgb(cr, 0.1, 0.45, 0.15);
  cairo_set_line_width(cr, 2);
  cairo_arc(cr, 8, 8.5, 5, -M_PI / 2 + 0.6, 1.5 * M_PI - 0.2);
  cairo_stroke(cr);
  cairo_move_to(cr, 7, 0.5);
  cairo_line_to(cr, 11.5, 3.5);
  cairo_line_to(cr, 7, 6.5);
  cairo_close_path(cr);
  cairo_fill(cr);
}

// A drawing pin: upright when pinned, lying on its side when not.
void DrawPin(cairo_t* cr, bool pinned) {
  if (!pinned) {
    cairo_translate(cr, 8, 8);
    cairo_rotate(cr, -M_PI / 2);
    cairo_translate(cr, -8, -8);
  }
  cairo_set_source_rgb(cr, 0.75, 0.1, 0.1);
  cairo_rectangle(cr, 5, 1.5, 6, 6);
  cairo_fill(cr);
  cairo_rectangle(cr, 3.5, 7.5, 9, 2);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 0.3, 0.3, 0.3);
  cairo_set_line_width(cr, 1.2);
  cairo_move_to(cr, 8, 9.5);
  cairo_line_to(cr, 8, 15);
  cairo_stroke(cr);
}

// The grip: a column of raised dots.
void DrawGrip(cairo_t* cr) {
  for (int y = 3; y < 20; y += 4) {
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_rectangle(cr, 4, y, 2, 2);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.5, 0.5, 0.5);
    cairo_rectangle(cr, 5, y + 1, 2, 2);
    cairo_fill(cr);
  }
}

DialogTemplate Dialog(DWORD style, short cx, short cy, std::u16string caption) {
  DialogTemplate dialog;
  dialog.style = style | DS_SETFONT;
  dialog.cx = cx;
  dialog.cy = cy;
  dialog.caption = std::move(caption);
  dialog.faceName = u"MS Shell Dlg";
  dialog.pointSize = 8;
  return dialog;
}

DialogItemTemplate Push(UINT id, std::u16string text, short x, short y, short cx, short cy) {
  return DialogItemTemplate{id, u"Button", std::move(text), WS_VISIBLE | WS_TABSTOP, 0, x, y, cx, cy};
}

const char kPage110[] =
    "<html><head><meta charset=\"utf-8\"></head><body>"
    "<button id=\"ButtonOK\" type=\"button\">OK</button> "
    "<button id=\"ButtonCancel\" type=\"button\">キャンセル</button>"
    "</body></html>";

}  // namespace

void RegisterWidgetResources() {
  // 108 and 109: the default templates of the modeless dialog bases; 110 the default page.
  DialogTemplate plain = Dialog(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 186, 95, u"ダイアログ");
  plain.items = {Push(kIdOk, u"OK", 129, 7, 50, 14), Push(kIdCancel, u"キャンセル", 129, 24, 50, 14)};
  AfxRegisterDialogResource(108, plain);
  AfxRegisterDialogResource(109, Dialog(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, 320, 200, u""));
  AfxRegisterDataResource(RT_HTML, 110, reinterpret_cast<const BYTE*>(kPage110), sizeof kPage110 - 1);

  // 167: the caption-button strip, a borderless pop-up with its grip and two buttons.
  DialogTemplate strip = Dialog(WS_POPUP, 33, 12, u"");
  strip.items = {
      DialogItemTemplate{1022, u"Static", u"", WS_VISIBLE | SS_BITMAP | SS_CENTERIMAGE, 0, 1, 0,
                         7, 12},
      DialogItemTemplate{1005, u"Button", u"", WS_VISIBLE, 0, 9, 0, 12, 12},
      DialogItemTemplate{1006, u"Button", u"", WS_VISIBLE, 0, 21, 0, 12, 12}};
  AfxRegisterDialogResource(167, strip);

  // 132: the debug window, which is never opened.
  DialogTemplate debug = Dialog(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, 300, 200, u"===Debug===");
  debug.items = {DialogItemTemplate{1001, u"RichEdit20W", u"", WS_VISIBLE | WS_VSCROLL, 0, 0, 0, 300, 200}};
  AfxRegisterDialogResource(132, debug);

  static const std::vector<unsigned char> reload = Picture(16, 16, DrawReload);
  static const std::vector<unsigned char> pinned = Picture(16, 16, [](cairo_t* cr) { DrawPin(cr, true); });
  static const std::vector<unsigned char> unpinned = Picture(16, 16, [](cairo_t* cr) { DrawPin(cr, false); });
  static const std::vector<unsigned char> grip = Picture(10, 22, DrawGrip);
  AfxRegisterImageResource(RT_ICON, 172, reload.data(), reload.size());
  AfxRegisterImageResource(RT_ICON, 173, pinned.data(), pinned.size());
  AfxRegisterImageResource(RT_ICON, 175, unpinned.data(), unpinned.size());
  AfxRegisterImageResource(RT_BITMAP, 174, grip.data(), grip.size());
}
