// Image lists: rows of equally sized images kept as 32-bit pixels with their own alpha, drawn
// by blending so that masks, 32-bit alpha and the blend styles come out alike; and the one
// drag image of the process, drawn over a locked window with what lay beneath kept aside.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

#include "platform/gdi/Gdi.h"
#include "platform/win/CommCtrl.h"
#include "platform/win/ControlLook.h"
#include "platform/win/Icon.h"
#include "platform/win/Paint.h"
#include "platform/win/Resource.h"

// An image is cx * cy pixels, top row first, as 0xAARRGGBB not premultiplied; alpha 0 is a
// pixel the mask made transparent.
struct ImageListObject {
  int cx = 0;
  int cy = 0;
  UINT flags = 0;
  int grow = 1;
  // CLR_NONE leaves transparent pixels see-through; a colour here is put under them when a caller
  // draws with CLR_DEFAULT.
  COLORREF background = CLR_NONE;
  // Each inner vector holds cx * cy pixels, and drawing indexes it on that assumption, so the size
  // cannot change while images are kept.
  std::vector<std::vector<std::uint32_t>> images;
  // Image indices by overlay number, -1 for none. Slot 0 is not used, because an overlay number of
  // 0 in a drawing style means no overlay.
  int overlays[16] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
};

namespace {

using Pixels = std::vector<std::uint32_t>;

// The lists alive, so that a stale or foreign handle is refused. Any thread, under the lock.
std::mutex g_listsLock;
// Built on first use, so that a list created during static initialisation elsewhere finds it
// ready. Callers must hold g_listsLock.
std::set<HIMAGELIST>& Lists() {
  static std::set<HIMAGELIST> lists;
  return lists;
}

// Compares the handle's value without following it, so a pointer to a list already destroyed can
// be tested.
bool Valid(HIMAGELIST list) {
  std::lock_guard<std::mutex> lock(g_listsLock);
  return list && Lists().count(list) != 0;
}

// Takes ownership and gives out the raw pointer as the handle; the object then lives until
// ImageList_Destroy.
HIMAGELIST Register(std::unique_ptr<ImageListObject> object) {
  std::lock_guard<std::mutex> lock(g_listsLock);
  HIMAGELIST list = object.release();
  Lists().insert(list);
  return list;
}

// COLORREF keeps red in the lowest byte while the pixels here keep blue there, so the two change
// places: RGB(255, 128, 0), which is 0x000080FF, becomes 0xFFFF8000.
std::uint32_t FromColorRef(COLORREF c, std::uint32_t alpha = 0xFF) {
  return (alpha << 24) | (static_cast<std::uint32_t>(GetRValue(c)) << 16) |
         (static_cast<std::uint32_t>(GetGValue(c)) << 8) | GetBValue(c);
}

// A bitmap's pixels as 0xAARRGGBB, top row first (the fourth byte as the bitmap holds it).
bool ReadBitmap(HBITMAP bitmap, int& width, int& height, Pixels& pixels) {
  BITMAP info{};
  if (!bitmap || !GetObjectW(bitmap, sizeof info, &info)) return false;
  width = info.bmWidth;
  height = std::abs(info.bmHeight);
  if (width <= 0 || height <= 0) return false;
  BITMAPINFO header = TopDownDibInfo(width, height);
  pixels.assign(static_cast<size_t>(width) * height, 0);
  HDC dc = CreateCompatibleDC(nullptr);
  // Converts whatever depth the bitmap has into the layout described by the header. Fewer lines
  // than asked for count as a failure.
  int lines = GetDIBits(dc, bitmap, 0, static_cast<UINT>(height), pixels.data(), &header, DIB_RGB_COLORS);
  DeleteDC(dc);
  return lines == height;
}

// Cuts a strip into images of the list's size; `transparent` says which pixels the mask
// removes. A 32-bit list keeps the strip's own alpha when the strip has any.
int AddStrip(HIMAGELIST list, const Pixels& strip, int width, int height,
             const std::vector<bool>& transparent, int at) {
  // A strip smaller than one image adds nothing. A larger one is cut from its top left: 70 pixels
  // at a width of 16 give 4 images, and the last 6 columns are dropped.
  if (height < list->cy || width < list->cx) return -1;
  const int count = width / list->cx;
  bool ownAlpha = false;
  // Removes the ILC_MASK bit so that the colour depth can be compared alone: 0x21, a 32-bit list
  // with a mask, becomes 0x20.
  if ((list->flags & 0xFE) == ILC_COLOR32)
    ownAlpha = std::any_of(strip.begin(), strip.end(), [](std::uint32_t p) { return (p >> 24) != 0; });
  // A negative place appends. Otherwise the images overwrite those from that index on, and any
  // that would fall past the end are dropped.
  const int first = at < 0 ? static_cast<int>(list->images.size()) : at;
  for (int n = 0; n < count; ++n) {
    Pixels image(static_cast<size_t>(list->cx) * list->cy);
    for (int y = 0; y < list->cy; ++y)
      for (int x = 0; x < list->cx; ++x) {
        // Rows run across the whole strip, not across one image. In a strip 64 wide with images 16
        // wide, x 3, y 1 of image 2 is at 64 + 32 + 3 = 99.
        size_t from = static_cast<size_t>(y) * width + static_cast<size_t>(n) * list->cx + x;
        std::uint32_t p = strip[from];
        // A strip without alpha of its own has zeros or leftovers in the fourth byte and would be
        // drawn invisible, so it is made opaque first.
        if (!ownAlpha) p |= 0xFF000000;
        // Clears the alpha and keeps the colour. It comes after the line above, which would
        // otherwise make the masked pixels opaque again.
        if (!transparent.empty() && transparent[from]) p &= 0x00FFFFFF;
        image[static_cast<size_t>(y) * list->cx + x] = p;
      }
    if (at < 0)
      list->images.push_back(std::move(image));
    else if (first + n < static_cast<int>(list->images.size()))
      list->images[static_cast<size_t>(first + n)] = std::move(image);
  }
  return first;
}

int AddBitmaps(HIMAGELIST list, HBITMAP image, HBITMAP mask, int at) {
  int width = 0, height = 0;
  Pixels strip;
  if (!ReadBitmap(image, width, height, strip)) return -1;
  std::vector<bool> transparent;
  // A mask given to a list without ILC_MASK is ignored.
  if ((list->flags & ILC_MASK) && mask) {
    int mw = 0, mh = 0;
    Pixels maskPixels;
    // The mask is read with the same offsets as the image, so its size has to match exactly or the
    // whole call fails.
    if (!ReadBitmap(mask, mw, mh, maskPixels) || mw != width || mh != height) return -1;
    transparent.resize(maskPixels.size());
    // By the usual convention black in the mask shows the image and white hides it; here any
    // colour but black hides it.
    for (size_t i = 0; i < maskPixels.size(); ++i) transparent[i] = (maskPixels[i] & 0x00FFFFFF) != 0;
  }
  return AddStrip(list, strip, width, height, transparent, at);
}

// Mixes the three colour channels and keeps the alpha of p. A weight of 64 brings 200 a quarter of
// the way to 100: (200 * 192 + 100 * 64) >> 8 = 175. A weight of 256 gives `with` exactly.
std::uint32_t Mix(std::uint32_t p, std::uint32_t with, int weight) {  // weight of `with` in 1/256
  auto channel = [&](int shift) {
    int a = static_cast<int>((p >> shift) & 0xFF), b = static_cast<int>((with >> shift) & 0xFF);
    return static_cast<std::uint32_t>((a * (256 - weight) + b * weight) >> 8) << shift;
  };
  return (p & 0xFF000000) | channel(16) | channel(8) | channel(0);
}

// Writes straight pixels as a premultiplied 32-bit DIB and blends it onto the DC.
bool Blend(HDC dc, int x, int y, int width, int height, const Pixels& pixels) {
  BITMAPINFO header = TopDownDibInfo(width, height);
  void* bits = nullptr;
  HBITMAP section = CreateDIBSection(dc, &header, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!section || !bits) return false;
  auto* out = static_cast<std::uint32_t*>(bits);
  // The pixels must number width * height. Rows of 32-bit pixels need no padding, so one index
  // serves both buffers.
  for (size_t i = 0; i < pixels.size(); ++i) {
    std::uint32_t p = pixels[i], a = p >> 24;
    // AlphaBlend with AC_SRC_ALPHA expects colours already multiplied by their alpha: 200 at alpha
    // 128 becomes 200 * 128 / 255 = 100.
    auto pre = [&](int shift) { return (((p >> shift) & 0xFF) * a / 255) << shift; };
    out[i] = (a << 24) | pre(16) | pre(8) | pre(0);
  }
  HDC memory = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(memory, section);
  BOOL done = AlphaBlend(dc, x, y, width, height, memory, 0, 0, width, height,
                         BLENDFUNCTION{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA});
  // The bitmap has to be out of the DC before it can be deleted.
  SelectObject(memory, old);
  DeleteDC(memory);
  DeleteObject(section);
  return done;
}

// The pixels an image is drawn with under a drawing style, clipped to dx * dy.
Pixels Compose(HIMAGELIST list, int index, int dx, int dy, COLORREF background, COLORREF foreground, UINT style) {
  const Pixels& image = list->images[static_cast<size_t>(index)];
  Pixels out(static_cast<size_t>(dx) * dy);
  if (background == CLR_DEFAULT) background = list->background;
  // Comes after the default has been resolved, so a transparent style also overrides the list's
  // own background colour.
  if (style & (ILD_TRANSPARENT | ILD_MASK)) background = CLR_NONE;
  const bool masked = (list->flags & ILC_MASK) != 0;
  // A 32-bit list draws with the images' own alpha (made opaque when they were added without
  // any); other lists without a mask draw every pixel.
  const bool ownAlpha = (list->flags & 0xFE) == ILC_COLOR32;
  int overlay = -1;
  // The overlay number sits in bits 8 to 11 of the style, so 0x300 chooses slot 3.
  if (UINT o = (style & ILD_OVERLAYMASK) >> 8; o > 0 && o < 16) overlay = list->overlays[o];
  // A slot keeps an index and not an image, and the list may have become shorter since it was set.
  if (overlay >= static_cast<int>(list->images.size())) overlay = -1;
  // Weights for Mix out of 256, a half and a quarter. The stronger blend wins if both bits are
  // set.
  const int blend = (style & ILD_BLEND50) ? 128 : (style & ILD_BLEND25) ? 64 : 0;
  const std::uint32_t tint = FromColorRef(foreground == CLR_DEFAULT || foreground == CLR_NONE
                                              ? look::Color(look::Role::Selection)
                                              : foreground);
  for (int y = 0; y < dy; ++y)
    for (int x = 0; x < dx; ++x) {
      // The stored row is always cx wide even when less is drawn, so the source steps by cx and
      // the result by dx.
      size_t at = static_cast<size_t>(y) * list->cx + x;
      std::uint32_t p = image[at];
      // Where the overlay has any alpha its pixel replaces the image's pixel, alpha included; the
      // two are not blended.
      if (overlay >= 0 && (list->images[static_cast<size_t>(overlay)][at] >> 24) != 0)
        p = list->images[static_cast<size_t>(overlay)][at];
      if (style & ILD_MASK) {
        // The mask itself: black where the image shows, white where it is transparent.
        p = masked && (p >> 24) == 0 ? 0xFFFFFFFF : 0xFF000000;
      } else {
        if (!masked && !ownAlpha) p |= 0xFF000000;
        // Fully transparent pixels are left out of the tint, so a selected image keeps its
        // outline.
        if (blend && (p >> 24) != 0) p = Mix(p, tint, blend);
        if ((p >> 24) != 0xFF && background != CLR_NONE) {
          std::uint32_t a = p >> 24;
          std::uint32_t under = FromColorRef(background);
          // Lays the pixel over the background colour, weighted by its alpha, and makes the result
          // opaque. Alpha 0 gives the plain background, and 128 gives a weight of 128 out of 256.
          p = Mix(under, p | 0xFF000000, static_cast<int>(a * 256 / 255)) | 0xFF000000;
        }
      }
      out[static_cast<size_t>(y) * dx + x] = p;
    }
  return out;
}

// The drag image and where it is shown. The thread that drags owns it.
struct DragState {
  HIMAGELIST list = nullptr;  // a list of one image, owned here
  // The point within the image that stays under the pointer; it is subtracted from pointer
  // positions to get the top left corner.
  POINT hot{};
  HWND lock = nullptr;
  POINT at{};       // the image's top left in the locked window
  bool shown = false;
  // Held exactly while shown is true: ShowDrag creates it and HideDrag copies it back and deletes
  // it.
  HBITMAP saved = nullptr;  // what lay under the image
};
DragState g_drag;

// Puts back what lay under the image. It uses the present lock, position and list, so it must run
// before any of them changes, or the old picture lands in the wrong place. Does nothing when the
// image is not shown.
void HideDrag() {
  if (!g_drag.shown || !g_drag.lock) return;
  HDC dc = GetDC(g_drag.lock);
  HDC memory = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(memory, g_drag.saved);
  BitBlt(dc, g_drag.at.x, g_drag.at.y, g_drag.list->cx, g_drag.list->cy, memory, 0, 0, SRCCOPY);
  SelectObject(memory, old);
  DeleteDC(memory);
  ReleaseDC(g_drag.lock, dc);
  DeleteObject(g_drag.saved);
  g_drag.saved = nullptr;
  g_drag.shown = false;
}

void ShowDrag() {
  // Showing twice would save the drag image itself as the background, so a second call does
  // nothing.
  if (g_drag.shown || !g_drag.lock || !g_drag.list) return;
  HDC dc = GetDC(g_drag.lock);
  const int cx = g_drag.list->cx, cy = g_drag.list->cy;
  // Made from the window's DC; a bitmap compatible with a fresh memory DC would be monochrome.
  g_drag.saved = CreateCompatibleBitmap(dc, cx, cy);
  HDC memory = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(memory, g_drag.saved);
  // The background has to be saved before the image is drawn over it.
  BitBlt(memory, 0, 0, cx, cy, dc, g_drag.at.x, g_drag.at.y, SRCCOPY);
  SelectObject(memory, old);
  DeleteDC(memory);
  // Half see-through, as a drag image is.
  Pixels pixels = Compose(g_drag.list, 0, cx, cy, CLR_NONE, CLR_NONE, ILD_NORMAL);
  // Halves the alpha and leaves the colour alone: 255 becomes 127, and transparent pixels stay at
  // 0.
  for (std::uint32_t& p : pixels) p = (p & 0x00FFFFFF) | (((p >> 24) / 2) << 24);
  Blend(dc, g_drag.at.x, g_drag.at.y, cx, cy, pixels);
  ReleaseDC(g_drag.lock, dc);
  g_drag.shown = true;
}

}  // namespace

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int grow) {
  if (cx <= 0 || cy <= 0 || initial < 0) return nullptr;
  auto object = std::make_unique<ImageListObject>();
  object->cx = cx;
  object->cy = cy;
  object->flags = flags;
  object->grow = std::max(grow, 1);
  // Room is reserved, but the list starts with no images whatever the initial count.
  object->images.reserve(static_cast<size_t>(initial));
  return Register(std::move(object));
}

HIMAGELIST ImageList_LoadImageW(HINSTANCE instance, LPCWSTR name, int cx, int grow, COLORREF mask, UINT type,
                                UINT flags) {
  if (type != IMAGE_BITMAP || cx <= 0) return nullptr;
  auto* strip = static_cast<HBITMAP>(LoadImageW(instance, name, IMAGE_BITMAP, 0, 0, flags));
  BITMAP info{};
  if (!strip || !GetObjectW(strip, sizeof info, &info) || info.bmWidth < cx) {
    if (strip) DeleteObject(strip);
    return nullptr;
  }
  // The bitmap's full height becomes the image height, and the count follows from the width: 96
  // pixels at 16 each make room for 6.
  HIMAGELIST list = ImageList_Create(cx, info.bmHeight, ILC_COLOR32, info.bmWidth / cx, grow);
  if (mask == CLR_NONE)
    ImageList_Add(list, strip, nullptr);
  else
    ImageList_AddMasked(list, strip, mask);
  // The list has copied the pixels, so the bitmap is not needed any longer.
  DeleteObject(strip);
  return list;
}

BOOL ImageList_Destroy(HIMAGELIST list) {
  {
    std::lock_guard<std::mutex> lock(g_listsLock);
    // The handle is taken off the register under the lock before the object is freed, so a second
    // call with it finds nothing and returns FALSE.
    if (!list || !Lists().erase(list)) return FALSE;
  }
  delete list;
  return TRUE;
}

int ImageList_GetImageCount(HIMAGELIST list) {
  return Valid(list) ? static_cast<int>(list->images.size()) : 0;
}

BOOL ImageList_SetImageCount(HIMAGELIST list, UINT count) {
  if (!Valid(list)) return FALSE;
  // Cuts images from the end or adds new ones with all pixels 0, meant to be filled by
  // ImageList_Replace; they are invisible in a list with a mask or 32-bit alpha.
  list->images.resize(count, Pixels(static_cast<size_t>(list->cx) * list->cy, 0));
  return TRUE;
}

int ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask) {
  return Valid(list) ? AddBitmaps(list, image, mask, -1) : -1;
}

int ImageList_AddMasked(HIMAGELIST list, HBITMAP image, COLORREF maskColor) {
  if (!Valid(list)) return -1;
  int width = 0, height = 0;
  Pixels strip;
  if (!ReadBitmap(image, width, height, strip)) return -1;
  std::vector<bool> transparent;
  if (maskColor != CLR_NONE && (list->flags & ILC_MASK)) {
    // The fourth byte of a bitmap's pixels is no part of the colour, so key and pixels are
    // compared without it.
    const std::uint32_t key = FromColorRef(maskColor, 0) & 0x00FFFFFF;
    transparent.resize(strip.size());
    for (size_t i = 0; i < strip.size(); ++i) transparent[i] = (strip[i] & 0x00FFFFFF) == key;
  }
  return AddStrip(list, strip, width, height, transparent, -1);
}

BOOL ImageList_Replace(HIMAGELIST list, int index, HBITMAP image, HBITMAP mask) {
  if (!Valid(list) || index < 0 || index >= static_cast<int>(list->images.size())) return FALSE;
  // Passing the index makes AddStrip overwrite instead of append; it returns that index on
  // success, and -1 becomes FALSE.
  return AddBitmaps(list, image, mask, index) >= 0;
}

int ImageList_ReplaceIcon(HIMAGELIST list, int index, HICON icon) {
  // Index -1 is allowed and appends the icon; other values must name an existing image.
  if (!Valid(list) || index < -1 || index >= static_cast<int>(list->images.size())) return -1;
  ICONINFO info{};
  if (!GetIconInfo(icon, &info)) return -1;
  int width = 0, height = 0;
  Pixels colour;
  bool read = ReadBitmap(info.hbmColor, width, height, colour);
  int mw = 0, mh = 0;
  Pixels mask;
  bool readMask = ReadBitmap(info.hbmMask, mw, mh, mask);
  // GetIconInfo creates both bitmaps for the caller, so they are deleted once read, before any
  // return below.
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  // An icon without a colour bitmap, as a monochrome one is, cannot be added.
  if (!read) return -1;
  bool ownAlpha = std::any_of(colour.begin(), colour.end(), [](std::uint32_t p) { return (p >> 24) != 0; });
  // An icon is scaled to the list's size by nearest pixels.
  Pixels image(static_cast<size_t>(list->cx) * list->cy);
  for (int y = 0; y < list->cy; ++y)
    for (int x = 0; x < list->cx; ++x) {
      // Each target pixel takes the source pixel at the same proportion: for a 32 pixel icon in a
      // 16 pixel list, x 5 reads column 10.
      size_t from = static_cast<size_t>(y * height / list->cy) * width + static_cast<size_t>(x * width / list->cx);
      std::uint32_t p = colour[from];
      if (!ownAlpha) {
        // The icon's mask counts when the colour bitmap has no alpha, and only if both have the
        // same size; without a usable mask the icon is opaque.
        bool clear = readMask && mw == width && mh == height && (mask[from] & 0x00FFFFFF) != 0;
        p = clear ? (p & 0x00FFFFFF) : (p | 0xFF000000);
      }
      image[static_cast<size_t>(y) * list->cx + x] = p;
    }
  // A list with neither a mask nor 32-bit colour has no transparency to keep, so the pixels are
  // stored opaque.
  if (!(list->flags & ILC_MASK) && (list->flags & 0xFE) != ILC_COLOR32)
    for (std::uint32_t& p : image) p |= 0xFF000000;
  if (index < 0) {
    list->images.push_back(std::move(image));
    return static_cast<int>(list->images.size()) - 1;
  }
  list->images[static_cast<size_t>(index)] = std::move(image);
  return index;
}

BOOL ImageList_Remove(HIMAGELIST list, int index) {
  if (!Valid(list)) return FALSE;
  if (index == -1) {
    list->images.clear();
    return TRUE;
  }
  if (index < 0 || index >= static_cast<int>(list->images.size())) return FALSE;
  // Later images move down by one, so indices held by callers change.
  list->images.erase(list->images.begin() + index);
  return TRUE;
}

BOOL ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style) {
  return ImageList_DrawEx(list, index, dc, x, y, 0, 0, CLR_DEFAULT, CLR_DEFAULT, style);
}

BOOL ImageList_DrawEx(HIMAGELIST list, int index, HDC dc, int x, int y, int dx, int dy, COLORREF background,
                      COLORREF foreground, UINT style) {
  if (!Valid(list) || !dc || index < 0 || index >= static_cast<int>(list->images.size())) return FALSE;
  // Zero or less means the full size. A larger value is cut to the image, as Compose reads that
  // many pixels from each row; the image is clipped, not stretched.
  dx = dx <= 0 ? list->cx : std::min(dx, list->cx);
  dy = dy <= 0 ? list->cy : std::min(dy, list->cy);
  return Blend(dc, x, y, dx, dy, Compose(list, index, dx, dy, background, foreground, style));
}

HICON ImageList_GetIcon(HIMAGELIST list, int index, UINT flags) {
  if (!Valid(list) || index < 0 || index >= static_cast<int>(list->images.size())) return nullptr;
  // ILD_MASK is taken out because it would return the black and white mask as the picture; the
  // icon's mask is made from the alpha below.
  Pixels pixels = Compose(list, index, list->cx, list->cy, CLR_NONE, CLR_DEFAULT, flags & ~ILD_MASK);
  BITMAPINFO header = TopDownDibInfo(list->cx, list->cy);
  void* colourBits = nullptr;
  void* maskBits = nullptr;
  HBITMAP colour = CreateDIBSection(nullptr, &header, DIB_RGB_COLORS, &colourBits, nullptr, 0);
  HBITMAP mask = CreateDIBSection(nullptr, &header, DIB_RGB_COLORS, &maskBits, nullptr, 0);
  HICON icon = nullptr;
  if (colour && mask && colourBits && maskBits) {
    std::memcpy(colourBits, pixels.data(), pixels.size() * 4);
    auto* m = static_cast<std::uint32_t*>(maskBits);
    // White marks the pixels where the icon lets the screen through, the same convention that
    // AddBitmaps reads.
    for (size_t i = 0; i < pixels.size(); ++i) m[i] = (pixels[i] >> 24) == 0 ? 0xFFFFFFFF : 0xFF000000;
    ICONINFO info{TRUE, 0, 0, mask, colour};
    icon = CreateIconIndirect(&info);
  }
  // CreateIconIndirect makes its own copies, so both bitmaps are released whether or not it
  // succeeded.
  if (colour) DeleteObject(colour);
  if (mask) DeleteObject(mask);
  return icon;
}

BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy) {
  if (!Valid(list) || !cx || !cy) return FALSE;
  *cx = list->cx;
  *cy = list->cy;
  return TRUE;
}

BOOL ImageList_SetIconSize(HIMAGELIST list, int cx, int cy) {
  if (!Valid(list) || cx <= 0 || cy <= 0) return FALSE;
  list->cx = cx;
  list->cy = cy;
  // The stored images have the old number of pixels and would be read with the wrong row length,
  // so they are dropped, even if the size is the same as before.
  list->images.clear();
  return TRUE;
}

BOOL ImageList_GetImageInfo(HIMAGELIST list, int index, IMAGEINFO* info) {
  if (!Valid(list) || !info || index < 0 || index >= static_cast<int>(list->images.size())) return FALSE;
  // The images are not kept in one shared bitmap; only their place in the strip is told.
  *info = IMAGEINFO{};
  // Places the images side by side as if in one strip: image 3 of a list 16 wide spans 48 to 64.
  info->rcImage = RECT{index * list->cx, 0, (index + 1) * list->cx, list->cy};
  return TRUE;
}

COLORREF ImageList_SetBkColor(HIMAGELIST list, COLORREF color) {
  if (!Valid(list)) return CLR_NONE;
  COLORREF old = list->background;
  list->background = color;
  return old;
}

COLORREF ImageList_GetBkColor(HIMAGELIST list) { return Valid(list) ? list->background : CLR_NONE; }

HIMAGELIST ImageList_Duplicate(HIMAGELIST list) {
  if (!Valid(list)) return nullptr;
  // Copies the pixels, colours and overlay slots. The new list shares nothing with the old one and
  // has to be destroyed separately.
  return Register(std::make_unique<ImageListObject>(*list));
}

BOOL ImageList_SetOverlayImage(HIMAGELIST list, int image, int overlay) {
  if (!Valid(list) || overlay < 1 || overlay > 15 || image < 0 || image >= static_cast<int>(list->images.size()))
    return FALSE;
  list->overlays[overlay] = image;
  return TRUE;
}

BOOL ImageList_BeginDrag(HIMAGELIST list, int index, int hotX, int hotY) {
  if (!Valid(list) || index < 0 || index >= static_cast<int>(list->images.size())) return FALSE;
  ImageList_EndDrag();
  auto copy = std::make_unique<ImageListObject>();
  copy->cx = list->cx;
  copy->cy = list->cy;
  // The mask flag makes Compose keep the stored alpha instead of forcing the pixels opaque.
  copy->flags = list->flags | ILC_MASK;
  copy->images.push_back(list->images[static_cast<size_t>(index)]);
  if (!(list->flags & ILC_MASK))
    for (std::uint32_t& p : copy->images[0]) p |= 0xFF000000;
  // The drag works on its own copy of one image. Nothing is drawn until ImageList_DragEnter names
  // a window.
  g_drag.list = Register(std::move(copy));
  g_drag.hot = POINT{hotX, hotY};
  return TRUE;
}

BOOL ImageList_DragEnter(HWND lock, int x, int y) {
  if (!g_drag.list || !lock) return FALSE;
  // Removes the image from the previous window while lock and position still refer to it.
  HideDrag();
  g_drag.lock = lock;
  // With the pointer at (100, 60) and a hot spot of (8, 8) the image goes to (92, 52).
  g_drag.at = POINT{x - g_drag.hot.x, y - g_drag.hot.y};
  ShowDrag();
  return TRUE;
}

BOOL ImageList_DragMove(int x, int y) {
  if (!g_drag.list) return FALSE;
  // Noted before HideDrag clears it. If the image was hidden by the caller, the move just records
  // the new position.
  bool wasShown = g_drag.shown;
  HideDrag();
  g_drag.at = POINT{x - g_drag.hot.x, y - g_drag.hot.y};
  if (wasShown) ShowDrag();
  return TRUE;
}

BOOL ImageList_DragShowNolock(BOOL show) {
  if (!g_drag.list || !g_drag.lock) return FALSE;
  if (show)
    ShowDrag();
  else
    HideDrag();
  return TRUE;
}

BOOL ImageList_DragLeave(HWND lock) {
  // A null window matches whichever one is locked; a different window is refused and the image
  // stays.
  if (!g_drag.list || (g_drag.lock && lock && lock != g_drag.lock)) return FALSE;
  HideDrag();
  g_drag.lock = nullptr;
  return TRUE;
}

void ImageList_EndDrag() {
  if (!g_drag.list) return;
  // Restoring the window needs the list's size, so it comes before the list is destroyed.
  HideDrag();
  ImageList_Destroy(g_drag.list);
  g_drag = DragState{};
}

HIMAGELIST ImageList_GetDragImage(POINT* position, POINT* hotSpot) {
  if (!g_drag.list) return nullptr;
  // Adds the hot spot back, giving the pointer position and not the corner of the image.
  if (position) *position = POINT{g_drag.at.x + g_drag.hot.x, g_drag.at.y + g_drag.hot.y};
  if (hotSpot) *hotSpot = g_drag.hot;
  // The drag still owns this list, and ImageList_EndDrag destroys it, so the caller must not.
  return g_drag.list;
}
