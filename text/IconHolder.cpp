#include "text/IconHolder.h"

#include "platform/gdi/Gdi.h"
#include "platform/win/Icon.h"
#include "text/CopyBitmapAsDIB.h"

CIconHolder::~CIconHolder() {
  if (owns && icon) DestroyIcon(icon);
  icon = nullptr;
}

CIconHolder& CIconHolder::operator=(CIconHolder&& other) noexcept {
  if (this != &other) {
    if (owns && icon && icon != other.icon) DestroyIcon(icon);
    icon = other.icon;
    owns = other.owns;
    other.icon = nullptr;
  }
  return *this;
}

HICON CIconHolder::Attach(HICON handle) {
  // Destroying the icon about to be kept would leave a dead handle behind.
  if (icon && icon != handle) DestroyIcon(icon);
  icon = handle;
  return icon;
}

HICON CIconHolder::AssignFrom(const CIconHolder& other) {
  icon = other.icon;
  return icon;
}

HICON CIconHolder::Detach() {
  HICON handle = icon;
  icon = nullptr;
  return handle;
}

HBITMAP CIconHolder::GetColorBitmap() const {
  ICONINFO info{};
  if (!icon || !GetIconInfo(icon, &info)) return nullptr;
  // The mask comes with the colour bitmap and belongs to us too.
  if (info.hbmMask) DeleteObject(info.hbmMask);
  return info.hbmColor;
}

HBITMAP CIconHolder::CopyColorBitmap() const {
  HBITMAP color = GetColorBitmap();
  if (!color) return nullptr;
  HBITMAP copy = CopyBitmapAsDIB(color);
  DeleteObject(color);
  return copy;
}
