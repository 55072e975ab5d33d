/*
 * Loads image strips, lifts single images out of them and repaints images with vector glyphs. A
 * glyph is painted in three steps that share the canvas member: begin copies the image into it,
 * draw paints on that copy, and end writes it back into the list and releases the canvas. Only one
 * glyph can therefore be in progress at a time. The scaled variant draws on an enlarged surface
 * and shrinks the result to smooth it. CImgListA and CIconA own the handles put into them.
 */
#include "widgets/MyImageList.h"
#include <memory>


#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiPlusGraphics.h"
#include "platform/mfc/Wnd.h"
#include "platform/win/CommCtrl.h"
#include "platform/win/Icon.h"
#include "platform/win/Message.h"
#include "platform/win/Resource.h"
#include "text/IconHolder.h"
#include "widgets/MyBitmap.h"
#include "widgets/MyRect.h"

CImgListA::~CImgListA() {
  for (HIMAGELIST list : *this) ImageList_Destroy(list);
  RemoveAll();
}

void CImgListA::SetOnButton(CWnd* button, int index) const {
  if (index < 0 || index >= GetSize()) return;
  // The button stores the handle without copying the list, so this array must live as long as the
  // button uses it.
  BUTTON_IMAGELIST image{GetAt(index), RECT{0, 0, 0, 0}, BUTTON_IMAGELIST_ALIGN_CENTER};
  ::SendMessageW(button ? button->GetSafeHwnd() : nullptr, BCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(&image));
}

CIconA::~CIconA() {
  for (HICON icon : *this) ::DestroyIcon(icon);
  RemoveAll();
}

void CMyImageList::LoadStrip(UINT id) {
  // The strip is cut into images 16 pixels wide, so a width of 64 gives four. CLR_NONE loads it
  // without a mask colour. A failed load attaches nothing.
  HIMAGELIST list = ImageList_LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(id), 16, 1, CLR_NONE, IMAGE_BITMAP,
                                         LR_CREATEDIBSECTION);
  if (list) Attach(list);
}

void CMyImageList::ExtractIcons(CIconA& icons) const {
  // ImageList_GetIcon makes a new icon on each call, and the receiving array destroys it.
  for (int i = 0; i < GetImageCount(); ++i) icons.Add(ImageList_GetIcon(GetSafeHandle(), i, ILD_NORMAL));
}

void CMyImageList::LoadWithIcons(UINT id, CIconA& icons) {
  LoadStrip(id);
  ExtractIcons(icons);
}

void CMyImageList::CopyImageToNewList(int index, CImgListA& lists) const {
  int cx = 0, cy = 0;
  ImageList_GetIconSize(GetSafeHandle(), &cx, &cy);
  HIMAGELIST list = ImageList_Create(cx, cy, ILC_COLOR32, 1, 1);
  HICON icon = ImageList_GetIcon(GetSafeHandle(), index, ILD_NORMAL);
  // Index -1 appends. The list copies the icon's picture, so the icon itself is destroyed straight
  // after.
  ImageList_ReplaceIcon(list, -1, icon);
  if (icon) ::DestroyIcon(icon);
  lists.Add(list);
}

void CMyImageList::SetButtonImage(CWnd* button, int index, CImgListA& lists) const {
  CopyImageToNewList(index, lists);
  // The list just added is the last one, hence size - 1.
  lists.SetOnButton(button, static_cast<int>(lists.GetSize()) - 1);
}

HBITMAP CMyImageList::CreateDIB32(int width, int height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  // A positive height makes the rows bottom-up. The pixel address is not kept, as the surface is
  // reached through a DC; the caller owns the bitmap.
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  return ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
}

void CMyImageList::CreateBlank(int count, int cx, int cy) {
  DeleteImageList();
  // Creation only reserves room for count images; the list stays empty until its count is set.
  Attach(ImageList_Create(cx, cy, ILC_COLOR32, count, 1));
  // New slots hold transparent pixels. (A strip of transparent black added as a bitmap would
  // count as one without alpha and come in opaque.)
  ImageList_SetImageCount(GetSafeHandle(), static_cast<UINT>(count));
}

HBITMAP CMyImageList::CopyImageAlone(int index) const {
  CIconHolder icon;
  icon.Attach(ImageList_GetIcon(GetSafeHandle(), index, ILD_NORMAL));
  return icon.CopyColorBitmap();
}

void CMyImageList::PutBack() {
  // Detached first, because an image list cannot work with a bitmap that is still selected into a
  // DC. The list copies the pixels, so the bitmap is deleted afterwards.
  HBITMAP painted = canvas.small.Detach();
  ImageList_Replace(GetSafeHandle(), canvas.index, painted, nullptr);
  if (painted) ::DeleteObject(painted);
  canvas.Release();
}

void CMyImageList::PaintGlyph(int index, Gdiplus::GraphicsPath& path, Gdiplus::Pen& pen, Gdiplus::Brush* brush) {
  BeginGlyph(index);
  DrawGlyphPath(path, pen, brush);
  EndGlyph();
}

void CMyImageList::BeginGlyph(int index) {
  // Drops whatever an unfinished glyph left behind.
  canvas.Release();
  canvas.index = index;
  canvas.small.Attach(CopyImageAlone(index));
}

void CMyImageList::DrawGlyphPath(Gdiplus::GraphicsPath& path, Gdiplus::Pen& pen, Gdiplus::Brush* brush) {
  if (!canvas.small.dc) return;
  Gdiplus::Graphics g(canvas.small.dc);
  g.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
  // Filled before outlined, so the full width of the line stays visible; DrawScaledPath does the
  // reverse, and its fill covers the inner half of the line.
  if (brush) g.FillPath(brush, &path);
  g.DrawPath(&pen, &path);
}

void CMyImageList::EndGlyph() { PutBack(); }

void CMyImageList::BeginScaledGlyph(int index, int scale) {
  canvas.Release();
  canvas.index = index;
  canvas.scale = scale;
  IMAGEINFO info{};
  ImageList_GetImageInfo(GetSafeHandle(), index, &info);
  CMyRect cell(info.rcImage);
  // The rectangle gives the image's place in the list's strip, for example a left edge of 32,
  // whereas the copy holds this image alone and starts at 0.
  cell.MoveToOrigin();
  canvas.cell = cell;
  canvas.small.Attach(CopyImageAlone(index));
  canvas.large.Attach(CreateDIB32((cell.right - cell.left + 1) * scale, (cell.bottom - cell.top + 1) * scale));
  // The image unscaled at the top-left of the large surface.
  MyBitmap image;
  image.FromHBITMAP(canvas.small.bitmap);
  if (image.GetBitmap() && canvas.large.dc) {
    Gdiplus::Graphics g(canvas.large.dc);
    const int w = static_cast<int>(image.GetBitmap()->GetWidth()), h = static_cast<int>(image.GetBitmap()->GetHeight());
    g.DrawImage(image.GetBitmap(), Gdiplus::Rect(0, 0, w, h), cell.left, cell.top, cell.Width(), cell.Height(),
                Gdiplus::UnitPixel);
  }
}

// Path and pen width are fractions of the surface: at 64 x 64 a coordinate of 0.5 becomes 32 and a
// width of 0.05 becomes 3.2. The pen is cloned to spare the caller's, but the path is stretched in
// place, so passing the same one again would enlarge it twice.
void CMyImageList::DrawScaledPath(Gdiplus::GraphicsPath& path, Gdiplus::Pen& pen, Gdiplus::Brush* brush) {
  if (!canvas.large.dc) return;
  int w = 0, h = 0;
  canvas.large.GetSize(w, h);
  std::unique_ptr<Gdiplus::Pen> scaled(pen.Clone());
  scaled->SetWidth(pen.GetWidth() * static_cast<float>(w + h) / 2);
  Gdiplus::Matrix stretch;
  stretch.Scale(static_cast<float>(w), static_cast<float>(h), Gdiplus::MatrixOrderAppend);
  path.Transform(&stretch);
  Gdiplus::Graphics g(canvas.large.dc);
  g.DrawPath(scaled.get(), &path);
  if (brush) g.FillPath(brush, &path);
}

void CMyImageList::EndScaledGlyph() {
  if (canvas.small.dc && canvas.large.bitmap) {
    int w = 0, h = 0;
    canvas.large.GetSize(w, h);
    MyBitmap enlarged;
    enlarged.FromHBITMAP(canvas.large.bitmap);
    Gdiplus::Graphics g(canvas.small.dc);
    g.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
    const CMyRect cell(canvas.cell);
    // With a right edge of 16, right - 1 is 15, and as ToRect includes that column the target is
    // 16 pixels wide.
    if (enlarged.GetBitmap())
      g.DrawImage(enlarged.GetBitmap(), CMyRect(cell.left, cell.top, cell.right - 1, cell.bottom - 1).ToRect(), 0, 0, w,
                  h, Gdiplus::UnitPixel);
  }
  // The Graphics above has gone out of scope by now, so nothing is drawing on the small bitmap
  // when it is detached.
  PutBack();
}
