// Window classes: registration, lookup by name (case-insensitive) or atom, class data.
#include <algorithm>
#include <cstring>
#include <type_traits>

#include "platform/base/CharClass.h"
#include "platform/win/Error.h"
#include "platform/win/Window.h"
#include "platform/win/WindowSystem.h"

namespace winsys {
namespace {

// The table is allocated once and never deleted, so class lookups made while static objects are
// being destroyed still find it. Callers hold the window system lock, since nothing here takes it.
std::vector<std::shared_ptr<WindowClass>>& Classes() {
  static auto* classes = new std::vector<std::shared_ptr<WindowClass>>;
  return *classes;
}
ATOM g_nextAtom = 0xC000;

// A class field replaced by a value of SetClassLongPtr, answering the previous value.
template <class T>
ULONG_PTR Replace(T& field, LONG_PTR value) {
  ULONG_PTR old;
  // Handles and procedures are pointers and need reinterpret_cast, while the style is a number and
  // takes static_cast. Only the branch that fits T is compiled, which lets one template serve both
  // kinds.
  if constexpr (std::is_pointer_v<T>) {
    old = reinterpret_cast<ULONG_PTR>(field);
    field = reinterpret_cast<T>(value);
  } else {
    old = static_cast<ULONG_PTR>(field);
    field = static_cast<T>(value);
  }
  return old;
}

}  // namespace

// A terminator in b ends the comparison before anything past it is read. The final test rejects a
// longer b: "Edit" against "EditBox" passes four characters, then finds 'B' instead of the end.
bool SameClassName(const std::u16string& a, const char16_t* b) {
  size_t i = 0;
  for (; i < a.size(); ++i) {
    if (!b[i] || CharFoldCase(a[i]) != CharFoldCase(b[i])) return false;
  }
  return b[i] == 0;
}

// The instance is ignored, so a class is found from whichever module asks. A name below 0x10000 is
// really an atom and must be tested as a number first, because reading it as text would touch an
// invalid address. The caller holds the lock.
std::shared_ptr<WindowClass> FindClassLocked(const char16_t* name, HINSTANCE) {
  if (!name) return nullptr;
  for (auto& cls : Classes()) {
    if (IS_INTRESOURCE(name)) {
      if (cls->atom == static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(name))) return cls;
    } else if (SameClassName(cls->name, name)) {
      return cls;
    }
  }
  return nullptr;
}

static ATOM RegisterLocked(const WNDCLASSEXW& wc) {
  // The atom test comes before the first character is read, since an atom is not a readable
  // address. Each extra size may run from 0 to 40000 inclusive.
  if (!wc.lpszClassName || IS_INTRESOURCE(wc.lpszClassName) || !wc.lpszClassName[0] ||
      !wc.lpfnWndProc || wc.cbClsExtra < 0 || wc.cbWndExtra < 0 || wc.cbClsExtra > 40000 ||
      wc.cbWndExtra > 40000) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // Names are unique across all instances and without regard to case: after "Panel", registering
  // "PANEL" from another module fails too.
  if (FindClassLocked(wc.lpszClassName, wc.hInstance)) {
    SetLastError(ERROR_CLASS_ALREADY_EXISTS);
    return 0;
  }
  auto cls = std::make_shared<WindowClass>();
  cls->name = wc.lpszClassName;
  cls->style = wc.style;
  cls->proc = wc.lpfnWndProc;
  cls->clsExtra = wc.cbClsExtra;
  cls->wndExtra = wc.cbWndExtra;
  cls->instance = wc.hInstance;
  cls->icon = wc.hIcon;
  cls->iconSmall = wc.hIconSm;
  cls->cursor = wc.hCursor;
  cls->background = wc.hbrBackground;
  // Menu name text is copied so the class doesn't depend on the caller's buffer, and menuName
  // points into that copy. Changing menuNameText later would leave the pointer stale. A resource
  // number or null has no text and is kept as it is.
  if (wc.lpszMenuName && !IS_INTRESOURCE(wc.lpszMenuName)) {
    cls->menuNameText = wc.lpszMenuName;
    cls->menuName = cls->menuNameText.c_str();
  } else {
    cls->menuName = wc.lpszMenuName;
  }
  // Class data starts zeroed, and the size of this vector is the bound that index checks in
  // GetClassLongPtrW and SetClassLongPtrW use.
  cls->extra.assign(static_cast<size_t>(wc.cbClsExtra), 0);
  cls->atom = g_nextAtom++;
  Classes().push_back(cls);
  return cls->atom;
}

static bool UnregisterLocked(LPCWSTR name) {
  auto cls = FindClassLocked(name, nullptr);
  if (!cls) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return false;
  }
  // EraseWindowLocked lowers this count, so a class can be removed only after its last window has
  // left the table.
  if (cls->windowCount > 0) {
    SetLastError(ERROR_CLASS_HAS_WINDOWS);
    return false;
  }
  auto& all = Classes();
  all.erase(std::remove(all.begin(), all.end(), cls), all.end());
  return true;
}

}  // namespace winsys

using namespace winsys;

ATOM RegisterClassExW(const WNDCLASSEXW* wc) {
  if (!wc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  Guard guard(Lock());
  return RegisterLocked(*wc);
}

ATOM RegisterClassW(const WNDCLASSW* wc) {
  if (!wc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // WNDCLASSW has no size or small icon, so the size is filled in and the trailing null stands for
  // the icon. The strings are only borrowed here; RegisterLocked copies the text it keeps.
  WNDCLASSEXW ex{sizeof(WNDCLASSEXW), wc->style, wc->lpfnWndProc, wc->cbClsExtra,
                 wc->cbWndExtra, wc->hInstance, wc->hIcon, wc->hCursor, wc->hbrBackground,
                 wc->lpszMenuName, wc->lpszClassName, nullptr};
  Guard guard(Lock());
  return RegisterLocked(ex);
}

BOOL UnregisterClassW(LPCWSTR className, HINSTANCE) {
  Guard guard(Lock());
  return UnregisterLocked(className) ? TRUE : FALSE;
}

BOOL GetClassInfoExW(HINSTANCE instance, LPCWSTR className, WNDCLASSEXW* wc) {
  if (!wc) return FALSE;
  Guard guard(Lock());
  auto cls = FindClassLocked(className, instance);
  if (!cls) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  wc->cbSize = sizeof(WNDCLASSEXW);
  wc->style = cls->style;
  wc->lpfnWndProc = cls->proc;
  wc->cbClsExtra = cls->clsExtra;
  wc->cbWndExtra = cls->wndExtra;
  wc->hInstance = cls->instance;
  wc->hIcon = cls->icon;
  wc->hCursor = cls->cursor;
  wc->hbrBackground = cls->background;
  // Both name pointers lead into the class's own storage, so they are good only while the class
  // object lives.
  wc->lpszMenuName = cls->menuName;
  wc->lpszClassName = cls->name.c_str();
  wc->hIconSm = cls->iconSmall;
  return TRUE;
}

int GetClassNameW(HWND hwnd, LPWSTR buffer, int maxCount) {
  if (!buffer || maxCount <= 0) return 0;
  Guard guard(Lock());
  Window* w = FindLocked(hwnd);
  if (!w || !w->cls) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    buffer[0] = 0;
    return 0;
  }
  // maxCount includes the terminator: "ScrollBar" with room for 5 yields "Scro" and a count of 4.
  int count = std::min<int>(static_cast<int>(w->cls->name.size()), maxCount - 1);
  std::copy_n(w->cls->name.data(), count, buffer);
  buffer[count] = 0;
  return count;
}

ULONG_PTR GetClassLongPtrW(HWND hwnd, int index) {
  Guard guard(Lock());
  Window* w = FindLocked(hwnd);
  if (!w || !w->cls) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  WindowClass& cls = *w->cls;
  if (index >= 0) {
    // The whole value must fit, not just its first byte. With 16 extra bytes and an 8-byte
    // LONG_PTR, index 8 is the last one accepted.
    if (index + sizeof(LONG_PTR) > cls.extra.size()) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
    }
    ULONG_PTR value = 0;
    // Copying bytes allows an index that is not aligned for a LONG_PTR.
    std::memcpy(&value, cls.extra.data() + index, sizeof value);
    return value;
  }
  switch (index) {
    case GCLP_MENUNAME: return reinterpret_cast<ULONG_PTR>(cls.menuName);
    case GCLP_HBRBACKGROUND: return reinterpret_cast<ULONG_PTR>(cls.background);
    case GCLP_HCURSOR: return reinterpret_cast<ULONG_PTR>(cls.cursor);
    case GCLP_HICON: return reinterpret_cast<ULONG_PTR>(cls.icon);
    case GCLP_HICONSM: return reinterpret_cast<ULONG_PTR>(cls.iconSmall);
    case GCLP_HMODULE: return reinterpret_cast<ULONG_PTR>(cls.instance);
    case GCL_CBWNDEXTRA: return static_cast<ULONG_PTR>(cls.wndExtra);
    case GCL_CBCLSEXTRA: return static_cast<ULONG_PTR>(cls.clsExtra);
    case GCLP_WNDPROC: return reinterpret_cast<ULONG_PTR>(cls.proc);
    case GCL_STYLE: return cls.style;
    default: SetLastError(ERROR_INVALID_PARAMETER); return 0;
  }
}

// The change is made in the class object the window points to, not in the window itself. Both
// extra bytes and named fields answer their former value, so a 0 may be a real old value as well
// as an error.
ULONG_PTR SetClassLongPtrW(HWND hwnd, int index, LONG_PTR value) {
  Guard guard(Lock());
  Window* w = FindLocked(hwnd);
  if (!w || !w->cls) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  WindowClass& cls = *w->cls;
  ULONG_PTR old = 0;
  if (index >= 0) {
    if (index + sizeof(LONG_PTR) > cls.extra.size()) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
    }
    std::memcpy(&old, cls.extra.data() + index, sizeof old);
    std::memcpy(cls.extra.data() + index, &value, sizeof value);
    return old;
  }
  // The menu name, module and extra sizes can be read through GetClassLongPtrW but not set; they
  // end in the default case with an error.
  switch (index) {
    case GCLP_HBRBACKGROUND: return Replace(cls.background, value);
    case GCLP_HCURSOR: return Replace(cls.cursor, value);
    case GCLP_HICON: return Replace(cls.icon, value);
    case GCLP_HICONSM: return Replace(cls.iconSmall, value);
    case GCL_STYLE: return Replace(cls.style, value);
    case GCLP_WNDPROC: return Replace(cls.proc, value);
    default: SetLastError(ERROR_INVALID_PARAMETER); return 0;
  }
}
