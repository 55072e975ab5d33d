/*
 * Keeps icons and cursors as records in one process-wide table and hands out the table's keys as
 * handles. Creating and copying first duplicate both bitmaps and then enter the new record through
 * AddIcon, so a record owns its bitmaps alone. Readers take a record by value under the table's
 * lock and use its bitmaps after the lock is released, so an icon must outlive the calls still
 * using it. Destroying takes the record out of the table before its bitmaps are deleted. Drawing
 * merges mask and colour into one picture with alpha and blends that onto the target.
 */
#include "platform/win/Icon.h"

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/gdi/BitmapCopy.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/Error.h"
#include "platform/win/Input.h"
#include "platform/win/Window.h"

namespace {

// The bitmaps are bare handles: copying a record copies the handles, not the pictures, and nothing
// deletes them when a record goes out of scope.
struct IconRecord {
  bool isIcon = true;
  DWORD hotX = 0;
  DWORD hotY = 0;
  HBITMAP mask = nullptr;
  HBITMAP color = nullptr;  // 32-bit DIB section
  int width = 0;
  int height = 0;
  bool shared = false;
};

class IconTable {
 public:
  static IconTable& Get() {
    static IconTable table;
    return table;
  }

  // The handle is only a number cast to a pointer type and is never dereferenced: the first icon
  // gets 0x00010000, the next 0x00010001.
  HICON Add(const IconRecord& record) {
    std::lock_guard<std::mutex> guard(m_lock);
    const std::uintptr_t key = m_next++;
    m_icons.emplace(key, record);
    return reinterpret_cast<HICON>(key);
  }
  // Hands out a copy, because a pointer into the map would dangle once another thread erased the
  // entry. The bitmaps in the copy still belong to the table, so callers must not delete them.
  bool Find(HICON icon, IconRecord* record) {
    std::lock_guard<std::mutex> guard(m_lock);
    auto it = m_icons.find(reinterpret_cast<std::uintptr_t>(icon));
    if (it == m_icons.end()) return false;
    *record = it->second;
    return true;
  }
  // Takes the record out of the table (a shared one stays): the caller deletes its bitmaps.
  enum class Removal { Unknown, Shared, Removed };
  // Lookup, shared test and erase happen under one lock, so of two threads destroying the same
  // icon only one receives the bitmaps; the other gets Unknown.
  Removal Remove(HICON icon, IconRecord* record) {
    std::lock_guard<std::mutex> guard(m_lock);
    auto it = m_icons.find(reinterpret_cast<std::uintptr_t>(icon));
    if (it == m_icons.end()) return Removal::Unknown;
    if (it->second.shared) return Removal::Shared;
    *record = it->second;
    m_icons.erase(it);
    return Removal::Removed;
  }
  // Nothing clears the flag again, so a marked icon can no longer be removed.
  bool MarkShared(HICON icon) {
    std::lock_guard<std::mutex> guard(m_lock);
    auto it = m_icons.find(reinterpret_cast<std::uintptr_t>(icon));
    if (it == m_icons.end()) return false;
    it->second.shared = true;
    return true;
  }

 private:
  std::mutex m_lock;
  std::unordered_map<std::uintptr_t, IconRecord> m_icons;
  // Well below the standard cursors' handles (0x7F00xxxx) and never reused.
  std::uintptr_t m_next = 0x00010000;
};

// The object's type is tested first because GetObjectW fills a different structure for other kinds
// of object. Width and height are written only on success.
bool BitmapSize(HBITMAP bitmap, int* width, int* height) {
  BITMAP info{};
  if (GetObjectType(bitmap) != OBJ_BITMAP || !GetObjectW(bitmap, sizeof info, &info)) return false;
  *width = info.bmWidth;
  *height = info.bmHeight;
  return true;
}

// The icon's two bitmaps copied at width x height; false (nothing kept) on failure.
bool CopyPair(const IconRecord& from, int width, int height, IconRecord* to) {
  // A size of 0 x 0 keeps the bitmap's own size. The last argument asks for a DIB section, which
  // the colour bitmap needs to keep its alpha.
  to->mask = GdiCopyBitmap(from.mask, width, height, false);
  to->color = GdiCopyBitmap(from.color, width, height, true);
  if (to->mask && to->color) return true;
  // One copy may have succeeded without the other. Both fields were overwritten above, so even
  // when the caller passed in a copy of the source record, the source's bitmaps are not the ones
  // deleted here.
  if (to->mask) DeleteObject(to->mask);
  if (to->color) DeleteObject(to->color);
  to->mask = to->color = nullptr;
  return false;
}

// An icon's hot spot is set to its centre whatever the caller filled in: 32 x 32 gives (16, 16),
// and a width of 15 gives 7. A cursor keeps the one it came with.
HICON AddIcon(IconRecord record) {
  if (record.isIcon) {
    record.hotX = static_cast<DWORD>(record.width / 2);
    record.hotY = static_cast<DWORD>(record.height / 2);
  }
  return IconTable::Get().Add(record);
}

// The picture of a bitmap, top row first, as GetDIBits gives it.
bool ReadPixels(HBITMAP bitmap, int width, int height, std::vector<std::uint32_t>& pixels) {
  // The negative height asks for rows from the top down, and 32 bits a pixel leave no padding
  // between rows, so pixel (x, y) is at y * width + x for mask and colour alike. Fewer rows than
  // asked for counts as failure.
  BITMAPINFO info{};
  info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  pixels.assign(static_cast<size_t>(width) * height, 0);
  return GetDIBits(nullptr, bitmap, 0, static_cast<UINT>(height), pixels.data(), &info, DIB_RGB_COLORS) == height;
}

}  // namespace

HICON CreateIconIndirect(PICONINFO info) {
  if (!info) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  IconRecord record;
  int maskWidth = 0, maskHeight = 0;
  // Mask and colour must match in size because DrawIconEx walks the pixels of both with a single
  // index.
  if (!BitmapSize(info->hbmColor, &record.width, &record.height) ||
      !BitmapSize(info->hbmMask, &maskWidth, &maskHeight) || maskWidth != record.width ||
      maskHeight != record.height) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  record.isIcon = info->fIcon != FALSE;
  record.hotX = info->xHotspot;
  record.hotY = info->yHotspot;
  // Only borrows the caller's bitmaps for CopyPair; this record never enters the table.
  IconRecord source;
  source.mask = info->hbmMask;
  source.color = info->hbmColor;
  if (!CopyPair(source, 0, 0, &record)) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  return AddIcon(record);
}

BOOL DestroyIcon(HICON icon) {
  IconRecord record;
  // A shared icon answers success though nothing is deleted. The bitmaps of a removed one are
  // deleted after the table's lock has been released.
  switch (IconTable::Get().Remove(icon, &record)) {
    case IconTable::Removal::Unknown:
      SetLastError(ERROR_INVALID_HANDLE);
      return FALSE;
    case IconTable::Removal::Shared: return TRUE;
    case IconTable::Removal::Removed: break;
  }
  DeleteObject(record.mask);
  DeleteObject(record.color);
  return TRUE;
}

BOOL MarkIconShared(HICON icon) { return IconTable::Get().MarkShared(icon) ? TRUE : FALSE; }

BOOL GetIconInfo(HICON icon, PICONINFO info) {
  IconRecord record;
  if (!info || !IconTable::Get().Find(icon, &record)) {
    SetLastError(info ? ERROR_INVALID_HANDLE : ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  IconRecord copy;
  // The caller's structure is filled only after both copies exist, so a failed call leaves it
  // untouched and gives the caller nothing to delete.
  if (!CopyPair(record, 0, 0, &copy)) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return FALSE;
  }
  info->fIcon = record.isIcon ? TRUE : FALSE;
  info->xHotspot = record.hotX;
  info->yHotspot = record.hotY;
  info->hbmMask = copy.mask;
  info->hbmColor = copy.color;
  return TRUE;
}

HANDLE CopyImage(HANDLE image, UINT type, int cx, int cy, UINT flags) {
  if ((flags & ~(LR_DEFAULTSIZE | LR_CREATEDIBSECTION)) != 0 || cx < 0 || cy < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (type == IMAGE_BITMAP) {
    HBITMAP copy = GetObjectType(image) == OBJ_BITMAP
                       ? GdiCopyBitmap(static_cast<HBITMAP>(image), cx, cy, (flags & LR_CREATEDIBSECTION) != 0)
                       : nullptr;
    if (!copy) SetLastError(ERROR_INVALID_HANDLE);
    return copy;
  }
  if (type != IMAGE_ICON && type != IMAGE_CURSOR) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  IconRecord record;
  if (!IconTable::Get().Find(static_cast<HICON>(image), &record)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  // The type only picks which system size applies. Whether the copy is an icon or a cursor comes
  // from the source record.
  const bool cursor = type == IMAGE_CURSOR;
  // Each side is settled on its own: a 32 x 32 icon copied with cx 0 and cy 48, without
  // LR_DEFAULTSIZE, becomes 32 x 48.
  if (cx == 0) cx = (flags & LR_DEFAULTSIZE) ? GetSystemMetrics(cursor ? SM_CXCURSOR : SM_CXICON) : record.width;
  if (cy == 0) cy = (flags & LR_DEFAULTSIZE) ? GetSystemMetrics(cursor ? SM_CYCURSOR : SM_CYICON) : record.height;
  IconRecord copy = record;
  // The copy belongs to the caller even when its source is shared; with the flag kept, DestroyIcon
  // would never release it.
  copy.shared = false;
  copy.width = cx;
  copy.height = cy;
  // A cursor's hot spot moves with the picture.
  copy.hotX = static_cast<DWORD>(static_cast<long long>(record.hotX) * cx / record.width);
  // Multiplied before dividing, and in 64 bits: a hot spot at 8 in a picture 32 high moves to 8 *
  // 48 / 32 = 12 at height 48, where dividing first would give 0.
  copy.hotY = static_cast<DWORD>(static_cast<long long>(record.hotY) * cy / record.height);
  if (!CopyPair(record, cx, cy, &copy)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return AddIcon(copy);
}

BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int cx, int cy, UINT, HBRUSH background, UINT flags) {
  IconRecord record;
  if (!IconTable::Get().Find(icon, &record) || (flags & DI_NORMAL) == 0 || cx < 0 || cy < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (cx == 0) cx = (flags & DI_DEFAULTSIZE) ? GetSystemMetrics(SM_CXICON) : record.width;
  if (cy == 0) cy = (flags & DI_DEFAULTSIZE) ? GetSystemMetrics(SM_CYICON) : record.height;

  std::vector<std::uint32_t> color, mask;
  if (!ReadPixels(record.color, record.width, record.height, color) ||
      !ReadPixels(record.mask, record.width, record.height, mask))
    return FALSE;
  // One premultiplied picture of what is to be drawn. Pixels the mask makes transparent are
  // left alone; inverting pixels (white mask, coloured image) are not drawn.
  const bool hasAlpha = std::any_of(color.begin(), color.end(), [](std::uint32_t p) { return (p >> 24) != 0; });
  // One pixel with a nonzero top byte makes the whole picture count as carrying alpha, and the
  // mask then no longer decides what is drawn.
  std::vector<std::uint32_t> picture(color.size());
  for (size_t i = 0; i < picture.size(); ++i) {
    const bool transparent = (mask[i] & 0x00FFFFFF) != 0;
    // DI_MASK alone draws the mask itself, opaque. Without alpha, a colour of 0x00FF0000 becomes
    // the opaque 0xFFFF0000 where the mask is black and 0, which blending leaves invisible, where
    // it is white. With DI_IMAGE alone the mask is ignored and every pixel is opaque.
    if ((flags & DI_NORMAL) == DI_MASK)
      picture[i] = 0xFF000000u | mask[i];
    else if (hasAlpha)
      picture[i] = color[i];
    else if ((flags & DI_MASK) && transparent)
      picture[i] = 0;
    else
      picture[i] = 0xFF000000u | color[i];
  }

  BITMAPINFO info{};
  // The same top-down 32-bit layout as in ReadPixels, so the finished picture can be copied in as
  // one run.
  info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), record.width, -record.height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HDC memory = bitmap ? CreateCompatibleDC(dc) : nullptr;
  if (!memory) {
    if (bitmap) DeleteObject(bitmap);
    return FALSE;
  }
  std::copy(picture.begin(), picture.end(), static_cast<std::uint32_t*>(bits));
  HGDIOBJ old = SelectObject(memory, bitmap);
  // The background is painted only after the steps that can return early, so those failures leave
  // the target as it was.
  if (background) {
    const RECT area{x, y, x + cx, y + cy};
    FillRect(dc, &area, background);
  }
  const BOOL drawn = AlphaBlend(dc, x, y, cx, cy, memory, 0, 0, record.width, record.height,
                                BLENDFUNCTION{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA});
  // The bitmap has to be out of the device context before it can be deleted.
  SelectObject(memory, old);
  DeleteDC(memory);
  DeleteObject(bitmap);
  return drawn;
}

BOOL DestroyCursor(HCURSOR cursor) {
  // Shared standard cursors stay.
  if (GetStandardCursorId(cursor)) return TRUE;
  // Standard cursors have no record in the table, so without the test above DestroyIcon would
  // report them as invalid handles.
  return DestroyIcon(cursor);
}
