#pragma once
// CIconHolder: an icon handle for the tool bars' changeable buttons and the image widgets. It
// destroys its icon when another is attached and when it goes away, and hands out copies of
// the icon's colour bitmap.
//
// Ownership is passed on by assignment followed by Detach of the source: both holders refer
// to one icon until then. Copies made by containers follow the same rule; moves hand the icon
// over, so an icon held in an array is destroyed once.
#include "platform/gdi/GdiTypes.h"
#include "platform/win/WinTypes.h"

class CIconHolder {
 public:
  CIconHolder() = default;
  // A fresh holder (owning) of the other's icon, as assignment into a new slot gives.
  CIconHolder(const CIconHolder& other) : icon(other.icon) {}
  CIconHolder(CIconHolder&& other) noexcept : icon(other.icon), owns(other.owns) { other.icon = nullptr; }
  ~CIconHolder();

  CIconHolder& operator=(HICON handle) {
    Attach(handle);
    return *this;
  }
  CIconHolder& operator=(const CIconHolder& other) {
    AssignFrom(other);
    return *this;
  }
  CIconHolder& operator=(CIconHolder&& other) noexcept;

  // Destroys the held icon (whatever the owns flag) and keeps `handle`. Attaching the icon
  // already held keeps it.
  HICON Attach(HICON handle);
  // Takes the other holder's handle; neither the held icon nor either owns flag changes.
  HICON AssignFrom(const CIconHolder& other);
  // Returns the handle and forgets it; nothing is destroyed.
  HICON Detach();
  HICON GetIcon() const { return icon; }
  // The icon's colour bitmap (null without an icon); the caller owns it.
  HBITMAP GetColorBitmap() const;
  // A DIB-section copy of the colour bitmap at its own size; the caller owns it.
  HBITMAP CopyColorBitmap() const;

  HICON icon = nullptr;
  BOOL owns = TRUE;  // destroy the icon at the holder's own destruction
};
