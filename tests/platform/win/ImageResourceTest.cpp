/*
 * Checks loading of icons, cursors and bitmaps from picture bytes held in memory. Cairo encodes a
 * known 2 x 2 picture as PNG, the fixture registers those bytes under three resource types plus
 * one icon that cannot be decoded, and the tests load them back by number. The resulting handles
 * are taken apart with GetIconInfo, GetObjectW and GetDIBits and compared with the known pixels
 * and sizes. The table of registrations is global, so the fixture clears it before and after each
 * test.
 */
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/gdi/Gdi.h"
#include "platform/win/Resource.h"
#include "platform/win/Window.h"

namespace {

// PNG bytes of a 2 x 2 picture: opaque red, transparent; half-transparent blue, opaque green.
std::vector<BYTE> TwoByTwoPng() {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 2, 2);
  // Cairo requires a flush before its pixels are touched directly, and cairo_surface_mark_dirty
  // afterwards, so that the PNG writer sees the new values.
  cairo_surface_flush(surface);
  auto* data = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface));
  // The stride comes in bytes and is divided by 4 to count pixels. Rows may be padded, so the
  // second row starts at data[stride], not at data[2].
  const int stride = cairo_image_surface_get_stride(surface) / 4;
  data[0] = 0xFFFF0000;
  data[1] = 0x00000000;
  // ARGB32 holds premultiplied colours: full blue at alpha 0x80 is stored as 0xFF * 0x80 / 0xFF =
  // 0x80.
  data[stride] = 0x80000080;
  data[stride + 1] = 0xFF00FF00;
  cairo_surface_mark_dirty(surface);
  std::vector<BYTE> png;
  // Cairo hands over the encoded bytes in pieces, so the callback appends each piece to the vector
  // passed as the closure.
  cairo_surface_write_to_png_stream(
      surface,
      [](void* closure, const unsigned char* bytes, unsigned int length) {
        auto* out = static_cast<std::vector<BYTE>*>(closure);
        out->insert(out->end(), bytes, bytes + length);
        return CAIRO_STATUS_SUCCESS;
      },
      &png);
  cairo_surface_destroy(surface);
  return png;
}

// Reads a bitmap as 32-bit pixels. The negative height asks for top-down rows, so pixel (x, y) is
// at y * width + x. A monochrome mask is widened on the way, to 0 or 0x00FFFFFF.
std::vector<std::uint32_t> ImageResourcePixels(HBITMAP bitmap) {
  BITMAP info{};
  GetObjectW(bitmap, sizeof info, &info);
  BITMAPINFO header{};
  header.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), info.bmWidth, -info.bmHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  std::vector<std::uint32_t> pixels(static_cast<size_t>(info.bmWidth) * info.bmHeight);
  GetDIBits(nullptr, bitmap, 0, static_cast<UINT>(info.bmHeight), pixels.data(), &header, DIB_RGB_COLORS);
  return pixels;
}

// GetIconInfo creates two bitmaps that the caller owns. With `out` they pass to the test, which
// must delete them; without it they are deleted here. A handle that is not an icon gives 0 x 0 and
// leaves `out` untouched.
SIZE IconSize(HICON icon, ICONINFO* out = nullptr) {
  ICONINFO info{};
  if (!GetIconInfo(icon, &info)) return SIZE{0, 0};
  BITMAP bitmap{};
  GetObjectW(info.hbmColor, sizeof bitmap, &bitmap);
  if (out) {
    *out = info;
  } else {
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
  }
  return SIZE{bitmap.bmWidth, bitmap.bmHeight};
}

constexpr UINT kIcon = 4101, kBitmap = 4102, kCursor = 4103, kBroken = 4104;

class ImageResources : public ::testing::Test {
 protected:
  void SetUp() override {
    AfxClearResources();
    // The bytes are members of the fixture, so they last until after TearDown has cleared the
    // registrations made from them.
    m_png = TwoByTwoPng();
    AfxRegisterImageResource(RT_ICON, kIcon, m_png.data(), m_png.size());
    AfxRegisterImageResource(RT_BITMAP, kBitmap, m_png.data(), m_png.size());
    AfxRegisterImageResource(RT_CURSOR, kCursor, m_png.data(), m_png.size());
    // Registering these bytes is not expected to fail here; LoadingFailsCleanly expects the
    // refusal at load time.
    AfxRegisterImageResource(RT_ICON, kBroken, m_junk, sizeof m_junk);
  }
  void TearDown() override { AfxClearResources(); }

  std::vector<BYTE> m_png;
  const BYTE m_junk[12] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 1};
};

TEST_F(ImageResources, IconTakesItsMaskFromTheTransparency) {
  HICON icon = static_cast<HICON>(LoadImageW(nullptr, MAKEINTRESOURCEW(kIcon), IMAGE_ICON, 0, 0, 0));
  ASSERT_NE(icon, nullptr);
  ICONINFO info{};
  const SIZE size = IconSize(icon, &info);
  EXPECT_EQ(size.cx, 2);
  EXPECT_EQ(size.cy, 2);
  EXPECT_TRUE(info.fIcon);
  // Premultiplied colours with their alpha.
  EXPECT_EQ(ImageResourcePixels(info.hbmColor), (std::vector<std::uint32_t>{0xFFFF0000, 0, 0x80000080, 0xFF00FF00}));
  // The mask is set just where alpha is 0: the second pixel turns white, while the blue one with
  // alpha 0x80 counts as part of the icon.
  EXPECT_EQ(ImageResourcePixels(info.hbmMask), (std::vector<std::uint32_t>{0, 0x00FFFFFF, 0, 0}));
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  EXPECT_TRUE(DestroyIcon(icon));
}

// A size of 0 keeps the picture's own 2 x 2 unless LR_DEFAULTSIZE is given, which fills each zero
// dimension from the system metrics separately: 16 x 0 becomes 16 x SM_CYICON.
TEST_F(ImageResources, SizesOfIconsAndCursors) {
  struct Case {
    UINT type, id;
    int cx, cy;
    UINT flags;
    int width, height;
  };
  const Case cases[] = {
      {IMAGE_ICON, kIcon, 0, 0, 0, 2, 2},
      {IMAGE_ICON, kIcon, 16, 16, 0, 16, 16},
      {IMAGE_ICON, kIcon, 0, 0, LR_DEFAULTSIZE, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON)},
      {IMAGE_ICON, kIcon, 16, 0, LR_DEFAULTSIZE, 16, GetSystemMetrics(SM_CYICON)},
      {IMAGE_CURSOR, kCursor, 0, 0, LR_DEFAULTSIZE, GetSystemMetrics(SM_CXCURSOR), GetSystemMetrics(SM_CYCURSOR)},
  };
  for (const Case& c : cases) {
    // Cursors are held as HICON too, since GetIconInfo and DestroyIcon are used on both; fIcon
    // tells them apart.
    HICON icon = static_cast<HICON>(LoadImageW(nullptr, MAKEINTRESOURCEW(c.id), c.type, c.cx, c.cy, c.flags));
    ASSERT_NE(icon, nullptr) << c.cx << "x" << c.cy;
    ICONINFO info{};
    const SIZE size = IconSize(icon, &info);
    EXPECT_EQ(size.cx, c.width);
    EXPECT_EQ(size.cy, c.height);
    EXPECT_EQ(info.fIcon, c.type == IMAGE_ICON ? TRUE : FALSE);
    if (c.type == IMAGE_CURSOR) {
      EXPECT_EQ(info.xHotspot, 0u);
    }
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    EXPECT_TRUE(DestroyIcon(icon));
  }
}

TEST_F(ImageResources, SharedIconsAreOnePerResourceAndOutliveDestroyIcon) {
  HICON first = LoadIconW(nullptr, MAKEINTRESOURCEW(kIcon));
  ASSERT_NE(first, nullptr);
  // A null module and the resource handle lead to the same shared icon.
  EXPECT_EQ(LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(kIcon)), first);
  EXPECT_EQ(IconSize(first).cx, GetSystemMetrics(SM_CXICON));
  // Destroying a shared icon reports success but leaves it usable, as the next size query shows.
  EXPECT_TRUE(DestroyIcon(first));
  EXPECT_EQ(IconSize(first).cx, GetSystemMetrics(SM_CXICON));  // still there
  // Another size is another icon; a private load is never the shared one.
  HICON small = static_cast<HICON>(LoadImageW(nullptr, MAKEINTRESOURCEW(kIcon), IMAGE_ICON, 16, 16, LR_SHARED));
  EXPECT_NE(small, first);
  HICON own = static_cast<HICON>(LoadImageW(nullptr, MAKEINTRESOURCEW(kIcon), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE));
  EXPECT_NE(own, first);
  EXPECT_TRUE(DestroyIcon(own));
  // A private icon really goes with the first call, so the second one is refused.
  EXPECT_FALSE(DestroyIcon(own));
  // Cleared resources take their shared icons with them.
  AfxClearResources();
  EXPECT_EQ(LoadIconW(nullptr, MAKEINTRESOURCEW(kIcon)), nullptr);
}

TEST_F(ImageResources, BitmapsAsDibSectionsOrDeviceBitmaps) {
  HBITMAP dib = static_cast<HBITMAP>(
      LoadImageW(nullptr, MAKEINTRESOURCEW(kBitmap), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION | LR_DEFAULTSIZE));
  ASSERT_NE(dib, nullptr);
  DIBSECTION section{};
  // The byte count tells the two kinds apart: GetObjectW fills a whole DIBSECTION for a DIB
  // section, but just a BITMAP for a device bitmap, even when offered the larger buffer.
  EXPECT_EQ(GetObjectW(dib, sizeof section, &section), static_cast<int>(sizeof section));
  EXPECT_EQ(section.dsBm.bmWidth, 2);
  // Index 2 is x 0, y 1 in a picture 2 wide: the half-transparent blue, with its alpha kept.
  EXPECT_EQ(ImageResourcePixels(dib)[2], 0x80000080u);

  HBITMAP device = static_cast<HBITMAP>(LoadImageW(nullptr, MAKEINTRESOURCEW(kBitmap), IMAGE_BITMAP, 4, 6, 0));
  ASSERT_NE(device, nullptr);
  BITMAP info{};
  EXPECT_EQ(GetObjectW(device, sizeof section, &section), static_cast<int>(sizeof(BITMAP)));
  GetObjectW(device, sizeof info, &info);
  EXPECT_EQ(info.bmWidth, 4);
  EXPECT_EQ(info.bmHeight, 6);
  DeleteObject(dib);
  DeleteObject(device);
}

TEST_F(ImageResources, LoadingFailsCleanly) {
  struct Case {
    const char* what;
    LPCWSTR name;
    UINT type;
    // Passed as both width and height.
    int cx;
    UINT flags;
  };
  const Case cases[] = {
      {"no such icon", MAKEINTRESOURCEW(4999), IMAGE_ICON, 0, 0},
      {"not a picture", MAKEINTRESOURCEW(kBroken), IMAGE_ICON, 0, 0},
      {"icon where a cursor is asked for", MAKEINTRESOURCEW(kIcon), IMAGE_CURSOR, 0, 0},
      {"a name, not a number", u"ICON", IMAGE_ICON, 0, 0},
      {"from a file", MAKEINTRESOURCEW(kIcon), IMAGE_ICON, 0, 0x0010},
      {"shared bitmap", MAKEINTRESOURCEW(kBitmap), IMAGE_BITMAP, 0, LR_SHARED},
      {"unknown type", MAKEINTRESOURCEW(kIcon), 9, 0, 0},
      {"negative size", MAKEINTRESOURCEW(kIcon), IMAGE_ICON, -4, 0},
      {"huge size", MAKEINTRESOURCEW(kIcon), IMAGE_ICON, 1 << 20, 0},
  };
  // Each case spoils one thing about the request. Resources are looked up by type as well as
  // number, so kIcon is not found as a cursor.
  for (const Case& c : cases)
    EXPECT_EQ(LoadImageW(nullptr, c.name, c.type, c.cx, c.cx, c.flags), nullptr) << c.what;
  EXPECT_EQ(LoadIconW(nullptr, MAKEINTRESOURCEW(4999)), nullptr);
}

}  // namespace
