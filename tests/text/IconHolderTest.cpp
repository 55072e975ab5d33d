/*
 * Checks when CIconHolder destroys the icon it holds, and how colour bitmaps are copied. NewIcon
 * makes a 2 by 2 icon from kPixels, a test moves it between holders, and Alive asks the system
 * whether the handle still names an icon. Inner blocks make the destructors run at a known point,
 * after which the handles are checked again. Pixels reads a bitmap back in the layout Dib wrote,
 * so the result can be compared with kPixels directly.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/gdi/Gdi.h"
#include "platform/mfc/Array.h"
#include "platform/win/Icon.h"
#include "text/CopyBitmapAsDIB.h"
#include "text/IconHolder.h"

namespace {

// Two rows of two pixels as 0xAARRGGBB. The alpha values 0xFF, 0x80 and 0 differ, so a copy that
// loses alpha cannot pass for a faithful one.
const std::vector<std::uint32_t> kPixels{0xFFFF0000, 0x80008000, 0x00000000, 0xFF0000FF};

// The negative height makes the rows run from the top down, so memory order equals vector order.
// The section has room for four pixels, and a longer vector would be copied past its end. The
// caller deletes the bitmap.
HBITMAP Dib(const std::vector<std::uint32_t>& pixels) {
  BITMAPINFO info{};
  info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 2, -2, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  std::copy(pixels.begin(), pixels.end(), static_cast<std::uint32_t*>(bits));
  return bitmap;
}

HICON NewIcon() {
  HBITMAP color = Dib(kPixels);
  HBITMAP mask = CreateBitmap(2, 2, 1, 1, nullptr);
  ICONINFO info{TRUE, 0, 0, mask, color};
  HICON icon = CreateIconIndirect(&info);
  // CreateIconIndirect copies both bitmaps into the icon, so the originals stay the caller's to
  // delete.
  DeleteObject(color);
  DeleteObject(mask);
  return icon;
}

// Handles are never reused, so a destroyed icon stays unknown.
bool Alive(HICON icon) {
  ICONINFO info{};
  if (!GetIconInfo(icon, &info)) return false;
  // GetIconInfo creates two new bitmaps at each successful call, which have to be deleted here or
  // each check would leak them.
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  return true;
}

std::vector<std::uint32_t> Pixels(HBITMAP bitmap) {
  BITMAPINFO info{};
  info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 2, -2, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  std::vector<std::uint32_t> pixels(4);
  // GetDIBits returns the number of rows copied. Anything but 2 gives an empty vector, which
  // cannot equal four expected pixels.
  if (GetDIBits(nullptr, bitmap, 0, 2, pixels.data(), &info, DIB_RGB_COLORS) != 2) return {};
  return pixels;
}

// GetObjectW fills a whole DIBSECTION only for a DIB section. For a device bitmap it returns the
// smaller size of a BITMAP, and that difference is the test.
bool IsDibSection(HBITMAP bitmap) {
  DIBSECTION dib{};
  return GetObjectW(bitmap, sizeof dib, &dib) == static_cast<int>(sizeof dib);
}

// The owns flag is 1 from the start, even with no icon, so the destructor meets a null handle
// here.
TEST(IconHolder, EmptyHolderHasNothingToDestroy) {
  CIconHolder holder;
  EXPECT_EQ(holder.GetIcon(), nullptr);
  EXPECT_EQ(holder.owns, 1);
  EXPECT_EQ(holder.Detach(), nullptr);
  EXPECT_EQ(holder.GetColorBitmap(), nullptr);
  EXPECT_EQ(holder.CopyColorBitmap(), nullptr);
}

TEST(IconHolder, DestroysItsIconOnceAtAttachOrDestruction) {
  HICON first = NewIcon();
  HICON second = NewIcon();
  {
    CIconHolder holder;
    EXPECT_EQ(holder.Attach(first), first);
    EXPECT_EQ(holder.GetIcon(), first);
    holder = second;  // assignment from a handle attaches
    EXPECT_FALSE(Alive(first));
    EXPECT_TRUE(Alive(second));
    // Attaching the icon already held keeps it instead of destroying it.
    EXPECT_EQ(holder.Attach(second), second);
    EXPECT_TRUE(Alive(second));
  }
  EXPECT_FALSE(Alive(second));
}

TEST(IconHolder, DetachHandsTheIconBackWithoutDestroyingIt) {
  HICON icon = NewIcon();
  {
    CIconHolder holder;
    holder.Attach(icon);
    // Detach returns the handle and empties the holder, so the destructor finds nothing and the
    // test has to destroy the icon itself.
    EXPECT_EQ(holder.Detach(), icon);
    EXPECT_EQ(holder.GetIcon(), nullptr);
  }
  EXPECT_TRUE(Alive(icon));
  DestroyIcon(icon);
}

TEST(IconHolder, OwnsFlagGovernsDestructionButNotAttach) {
  HICON kept = NewIcon();
  HICON replaced = NewIcon();
  {
    CIconHolder holder;
    holder.owns = 0;
    holder.Attach(replaced);
    holder.Attach(kept);
    EXPECT_FALSE(Alive(replaced));  // Attach destroys whatever the flag says
  }
  EXPECT_TRUE(Alive(kept));  // the destructor does not
  DestroyIcon(kept);
}

TEST(IconHolder, OwnershipPassesByAssignmentAndDetach) {
  HICON icon = NewIcon();
  HICON held = NewIcon();
  {
    CIconHolder element;
    element.Attach(held);
    {
      CIconHolder local;
      local.Attach(icon);
      // AssignFrom copies the handle and leaves both holders owning the same icon. One of them has
      // to Detach before its destructor runs, or the icon would be destroyed twice.
      element.AssignFrom(local);  // the element's icon is left as it is
      EXPECT_EQ(element.GetIcon(), icon);
      EXPECT_EQ(local.GetIcon(), icon);
      EXPECT_EQ(element.owns, 1);
      EXPECT_EQ(local.owns, 1);
      EXPECT_TRUE(Alive(held));
      local.Detach();
    }
    EXPECT_TRUE(Alive(icon));
    CIconHolder other;
    other = element;  // assignment from a holder is AssignFrom
    // Detaching here leaves element as the sole owner, and its destructor then ends the icon.
    EXPECT_EQ(other.Detach(), icon);
  }
  EXPECT_FALSE(Alive(icon));
  EXPECT_TRUE(Alive(held));
  // AssignFrom overwrote this handle without destroying the icon, so no holder is left to do it.
  DestroyIcon(held);
}

TEST(IconHolder, IconsInAnArrayAreDestroyedOnce) {
  std::vector<HICON> icons;
  {
    CArray<CIconHolder, const CIconHolder&> buttons;
    for (int i = 0; i < 20; ++i) {  // enough to make the array move its holders
      CIconHolder local;
      icons.push_back(local.Attach(NewIcon()));
      // Add copies the handle into the array, and the Detach after it makes the element the sole
      // owner before local goes out of scope.
      buttons.Add(local);
      local.Detach();
    }
    for (HICON icon : icons) EXPECT_TRUE(Alive(icon));
    // Removing element 3 destroys its icon and moves the later holders down by one without
    // destroying theirs: icon 4 is now at index 3.
    buttons.RemoveAt(3);
    EXPECT_FALSE(Alive(icons[3]));
    EXPECT_TRUE(Alive(icons[4]));
    EXPECT_EQ(buttons[3].GetIcon(), icons[4]);
  }
  for (HICON icon : icons) EXPECT_FALSE(Alive(icon));
}

TEST(IconHolder, ColourBitmapAndItsDibCopy) {
  CIconHolder holder;
  holder.Attach(NewIcon());

  HBITMAP color = holder.GetColorBitmap();
  ASSERT_NE(color, nullptr);
  EXPECT_EQ(Pixels(color), kPixels);
  HBITMAP again = holder.GetColorBitmap();
  EXPECT_NE(again, color);  // every call hands out a bitmap of the caller's own

  HBITMAP copy = holder.CopyColorBitmap();
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(IsDibSection(copy));
  EXPECT_EQ(Pixels(copy), kPixels);  // at its own size, with its alpha
  // These bitmaps belong to the caller. The holder does not delete them.
  for (HBITMAP b : {color, again, copy}) EXPECT_TRUE(DeleteObject(b));

  // Attaching null destroys the held icon and leaves the holder empty.
  holder.Attach(nullptr);
  EXPECT_EQ(holder.GetColorBitmap(), nullptr);
  EXPECT_EQ(holder.CopyColorBitmap(), nullptr);
}

TEST(CopyBitmapAsDIB, DeviceBitmapsBecomeDibSectionsOfTheSameSize) {
  HBITMAP device = CreateBitmap(2, 2, 1, 32, kPixels.data());
  HBITMAP copy = CopyBitmapAsDIB(device);
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(IsDibSection(copy));
  BITMAP info{};
  GetObjectW(copy, sizeof info, &info);
  EXPECT_EQ(info.bmWidth, 2);
  EXPECT_EQ(info.bmHeight, 2);
  // A device bitmap has no alpha to copy.
  EXPECT_EQ(Pixels(copy), (std::vector<std::uint32_t>{0x00FF0000, 0x00008000, 0x00000000, 0x000000FF}));
  HBRUSH brush = CreateSolidBrush(0);
  // A handle of another kind of object is refused with null, just as a null handle is.
  EXPECT_EQ(CopyBitmapAsDIB(reinterpret_cast<HBITMAP>(brush)), nullptr);
  EXPECT_EQ(CopyBitmapAsDIB(nullptr), nullptr);
  DeleteObject(brush);
  DeleteObject(copy);
  DeleteObject(device);
}

}  // namespace
