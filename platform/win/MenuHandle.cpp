/*
 * Keeps a process-wide table of menus, each a list of items reached through an opaque handle, and
 * implements the menu calls on top of it. Items name their sub-menus by handle rather than by
 * pointer, so a menu tree is walked by looking up each handle in turn. The item calls take the one
 * lock, resolve a command id or position to a place in some menu, then read or change the item
 * there. Changes that can be refused are prepared on a separate item first, so a failed call
 * leaves the menu as it was. A window's bar is only a handle stored as a window property.
 */
#include "platform/win/MenuHandle.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/win/Resource.h"
#include "platform/win/Window.h"

namespace {

// One entry of a menu. A default-made item is an enabled, unchecked string item with id 0 and
// empty text, which InsertMenuItemW relies on for whatever the caller's mask leaves out.
struct Item {
  UINT type = MFT_STRING;  // MFT_* bits
  UINT state = 0;          // MFS_* bits
  UINT id = 0;
  // A handle, looked up again at each use, because the sub-menu can be destroyed on its own while
  // this item still names it.
  HMENU sub = nullptr;
  HBITMAP checked = nullptr;
  HBITMAP unchecked = nullptr;
  HBITMAP bitmap = nullptr;
  // The caller's own value, handed back untouched; for an owner-drawn item made by the older calls
  // it is the raw `newItem` argument.
  ULONG_PTR data = 0;
  std::u16string text;
};

struct Menu {
  bool popup = false;
  std::vector<Item> items;
  DWORD style = 0;
  UINT cyMax = 0;
  HBRUSH background = nullptr;
  DWORD helpId = 0;
  ULONG_PTR menuData = 0;
};

// One lock over every menu: menus are small and calls are short.
std::recursive_mutex& MenuLock() {
  // Recursive because locked calls nest: LoadMenuW holds the lock while Build calls NewMenu and
  // AppendMenuW, which take it again. A plain mutex would deadlock there.
  static std::recursive_mutex lock;
  return lock;
}
std::unordered_map<HMENU, std::unique_ptr<Menu>>& Menus() {
  static std::unordered_map<HMENU, std::unique_ptr<Menu>> menus;
  return menus;
}
using Guard = std::lock_guard<std::recursive_mutex>;

HMENU NewMenu(bool popup) {
  // Handles are numbers, not addresses: 0x10000, 0x10004, 0x10008 and so on. A destroyed menu's
  // number is not handed out again, so a stale handle fails its lookup instead of reaching a newer
  // menu.
  static UINT_PTR next = 0x10000;
  Guard guard(MenuLock());
  HMENU handle = reinterpret_cast<HMENU>(next);
  next += 4;
  auto menu = std::make_unique<Menu>();
  menu->popup = popup;
  Menus()[handle] = std::move(menu);
  return handle;
}

// The caller must hold the lock for as long as it uses the pointer. The map owns each menu through
// a unique_ptr, so adding other menus does not move this one; destroying it ends the pointer's
// life.
Menu* Get(HMENU handle) {
  auto& menus = Menus();
  auto it = menus.find(handle);
  return it == menus.end() ? nullptr : it->second.get();
}

// Where an item lives: its menu and index.
struct Place {
  // Good only under the lock and until the item list changes, since an insertion or removal shifts
  // the indexes.
  Menu* menu = nullptr;
  HMENU handle = nullptr;
  size_t index = 0;
};

// By command: a plain item with the id, searched depth first through the sub-menus; a pop-up
// item with the id is the answer only when no plain item has it.
bool FindByCommand(HMENU handle, UINT id, Place& place, Place* popupFallback, int depth = 0) {
  Menu* menu = Get(handle);
  // The depth bound ends the walk when menus contain each other in a circle.
  if (!menu || depth > 32) return false;
  for (size_t i = 0; i < menu->items.size(); ++i) {
    Item& item = menu->items[i];
    if (item.sub) {
      // The sub-menu is searched before the pop-up item itself is considered, so a plain item
      // inside it wins. Only the first matching pop-up is remembered, and an inner one is met
      // before the one that encloses it.
      if (FindByCommand(item.sub, id, place, popupFallback, depth + 1)) return true;
      if (item.id == id && popupFallback && !popupFallback->menu)
        *popupFallback = Place{menu, handle, i};
    } else if (item.id == id && !(item.type & MFT_SEPARATOR)) {
      place = Place{menu, handle, i};
      return true;
    }
  }
  return false;
}

bool Locate(HMENU handle, UINT position, bool byPosition, Place& place) {
  if (byPosition) {
    Menu* menu = Get(handle);
    if (!menu || position >= menu->items.size()) return false;
    place = Place{menu, handle, position};
    return true;
  }
  Place fallback;
  if (FindByCommand(handle, position, place, &fallback)) return true;
  if (fallback.menu) {
    place = fallback;
    return true;
  }
  return false;
}

void Destroy(HMENU handle, int depth = 0) {
  auto it = Menus().find(handle);
  if (it == Menus().end() || depth > 32) return;
  // The menu leaves the table before its sub-menus are visited. A sub-menu that leads back here
  // then finds no entry and stops, and the items stay readable through the local owner.
  std::unique_ptr<Menu> menu = std::move(it->second);
  Menus().erase(it);
  for (Item& item : menu->items)
    if (item.sub) Destroy(item.sub, depth + 1);
}

// An item built from the older calls' flags and arguments.
bool MakeItem(UINT flags, UINT_PTR idNewItem, LPCWSTR newItem, Item& item) {
  // The kinds are tested in order: separator, bitmap, owner-drawn, then string, and the first
  // match decides what `newItem` means: ignored, a bitmap handle, a caller's value or text.
  item = Item{};
  if (flags & MF_SEPARATOR) {
    item.type = MFT_SEPARATOR;
  } else if (flags & MF_BITMAP) {
    item.type = MFT_BITMAP;
    item.bitmap = reinterpret_cast<HBITMAP>(const_cast<char16_t*>(newItem));
  } else if (flags & MF_OWNERDRAW) {
    item.type = MFT_OWNERDRAW;
    item.data = reinterpret_cast<ULONG_PTR>(newItem);
  } else {
    item.type = MFT_STRING;
    // A small integer passed in place of a pointer must not be read as a string, so the text stays
    // empty.
    if (newItem && !IS_INTRESOURCE(newItem)) item.text = newItem;
  }
  item.type |= flags & (MF_MENUBARBREAK | MF_MENUBREAK | MF_RIGHTJUSTIFY);
  item.state = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HILITE | MF_DEFAULT);
  if (flags & MF_POPUP) {
    item.sub = reinterpret_cast<HMENU>(idNewItem);
    // Needs the lock, as it looks up the sub-menu. A handle that names no menu refuses the whole
    // item.
    if (!Get(item.sub)) return false;
    // A pop-up item's id is the low 32 bits of its sub-menu handle, so it can be found by command
    // with that value: a sub-menu 0x10004 gives id 0x10004.
    item.id = static_cast<UINT>(idNewItem);
  } else {
    item.id = static_cast<UINT>(idNewItem);
  }
  return true;
}

UINT StateBits(const Item& item) {
  UINT bits = item.type & (MFT_SEPARATOR | MFT_BITMAP | MFT_OWNERDRAW | MFT_MENUBARBREAK |
                           MFT_MENUBREAK | MFT_RIGHTJUSTIFY);
  bits |= item.state & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HILITE | MF_DEFAULT);
  // For a pop-up the item count goes in the second byte, capped at 255 so it cannot spill further.
  // Three entries give 0x300, and with MF_POPUP 0x310. A sub-menu destroyed meanwhile adds no
  // count.
  if (item.sub) {
    bits |= MF_POPUP;
    if (Menu* sub = Get(item.sub))
      bits |= static_cast<UINT>(std::min<size_t>(sub->items.size(), 255)) << 8;
  }
  return bits;
}

HMENU Build(const std::vector<MenuItemTemplate>& items, bool popup) {
  HMENU handle = NewMenu(popup);
  for (const MenuItemTemplate& t : items) {
    if (t.flags & MF_POPUP) {
      // Built first, because AppendMenuW refuses a pop-up item whose sub-menu does not exist yet.
      HMENU sub = Build(t.items, true);
      AppendMenuW(handle, (t.flags & ~MF_BITMAP) | MF_POPUP, reinterpret_cast<UINT_PTR>(sub),
                  t.text.c_str());
    } else {
      // The template supplies text. With either of the cleared bits MakeItem would store the
      // text's address as a bitmap handle or item data instead of copying the characters.
      AppendMenuW(handle, t.flags & ~(MF_BITMAP | MF_OWNERDRAW), t.id, t.text.c_str());
    }
  }
  return handle;
}

constexpr char16_t kMenuProperty[] = u"QvMenuBar";

// Puts `item` before the item at `position` (lock held); an unknown command appends, as the
// platform does.
void InsertLocked(HMENU handle, Menu& menu, UINT position, bool byPosition, Item item) {
  if (byPosition) {
    // A position past the end is clamped to the end: with three items, 0xFFFFFFFF becomes 3 and
    // the item is appended.
    size_t at = std::min<size_t>(position, menu.items.size());
    menu.items.insert(menu.items.begin() + static_cast<long>(at), std::move(item));
    return;
  }
  Place place;
  if (!Locate(handle, position, false, place)) {
    menu.items.push_back(std::move(item));
    return;
  }
  // The command may have been found in a sub-menu, so the new item joins the menu that holds it,
  // not necessarily `menu`.
  place.menu->items.insert(place.menu->items.begin() + static_cast<long>(place.index), std::move(item));
}

}  // namespace

HMENU CreateMenu() { return NewMenu(false); }
HMENU CreatePopupMenu() { return NewMenu(true); }

BOOL DestroyMenu(HMENU menu) {
  Guard guard(MenuLock());
  // Destroy says nothing about an unknown handle, so the check here is what makes a second call
  // answer FALSE.
  if (!Get(menu)) return FALSE;
  Destroy(menu);
  return TRUE;
}

BOOL IsMenu(HMENU menu) {
  Guard guard(MenuLock());
  return Get(menu) ? TRUE : FALSE;
}

HMENU LoadMenuW(HINSTANCE, LPCWSTR name) {
  // Only numeric resource ids are supported; a name given as a string finds nothing.
  if (!IS_INTRESOURCE(name)) return nullptr;
  const MenuTemplate* menu = AfxFindMenuTemplate(static_cast<UINT>(reinterpret_cast<UINT_PTR>(name)));
  if (!menu) return nullptr;
  Guard guard(MenuLock());
  return Build(menu->items, false);
}

BOOL AppendMenuW(HMENU handle, UINT flags, UINT_PTR idNewItem, LPCWSTR newItem) {
  Guard guard(MenuLock());
  Menu* menu = Get(handle);
  Item item;
  if (!menu || !MakeItem(flags, idNewItem, newItem, item)) return FALSE;
  menu->items.push_back(std::move(item));
  return TRUE;
}

BOOL InsertMenuW(HMENU handle, UINT position, UINT flags, UINT_PTR idNewItem, LPCWSTR newItem) {
  Guard guard(MenuLock());
  Menu* menu = Get(handle);
  Item item;
  if (!menu || !MakeItem(flags, idNewItem, newItem, item)) return FALSE;
  InsertLocked(handle, *menu, position, (flags & MF_BYPOSITION) != 0, std::move(item));
  return TRUE;
}

BOOL ModifyMenuW(HMENU handle, UINT position, UINT flags, UINT_PTR idNewItem, LPCWSTR newItem) {
  Guard guard(MenuLock());
  Place place;
  Item item;
  if (!Locate(handle, position, (flags & MF_BYPOSITION) != 0, place)) return FALSE;
  // The replacement is complete before the old item is touched, so a bad sub-menu handle changes
  // nothing.
  if (!MakeItem(flags, idNewItem, newItem, item)) return FALSE;
  Item& old = place.menu->items[place.index];
  // A sub-menu the item no longer holds goes away with the old item.
  if (old.sub && old.sub != item.sub) Destroy(old.sub);
  // The older calls have no argument for check-mark bitmaps, so these carry over; type, state, id,
  // data and text are all replaced.
  item.checked = old.checked;
  item.unchecked = old.unchecked;
  old = std::move(item);
  return TRUE;
}

BOOL RemoveMenu(HMENU handle, UINT position, UINT flags) {
  Guard guard(MenuLock());
  Place place;
  if (!Locate(handle, position, (flags & MF_BYPOSITION) != 0, place)) return FALSE;
  // Only the item goes. Its sub-menu stays in the table, and the caller is now responsible for
  // destroying it.
  place.menu->items.erase(place.menu->items.begin() + static_cast<long>(place.index));
  return TRUE;
}

BOOL DeleteMenu(HMENU handle, UINT position, UINT flags) {
  Guard guard(MenuLock());
  Place place;
  if (!Locate(handle, position, (flags & MF_BYPOSITION) != 0, place)) return FALSE;
  // Read before the erase, which destroys the item that holds the handle.
  HMENU sub = place.menu->items[place.index].sub;
  place.menu->items.erase(place.menu->items.begin() + static_cast<long>(place.index));
  if (sub) Destroy(sub);
  return TRUE;
}

int GetMenuItemCount(HMENU handle) {
  Guard guard(MenuLock());
  Menu* menu = Get(handle);
  return menu ? static_cast<int>(menu->items.size()) : -1;
}

UINT GetMenuItemID(HMENU handle, int position) {
  Guard guard(MenuLock());
  Menu* menu = Get(handle);
  if (!menu || position < 0 || static_cast<size_t>(position) >= menu->items.size())
    return static_cast<UINT>(-1);
  const Item& item = menu->items[static_cast<size_t>(position)];
  return item.sub ? static_cast<UINT>(-1) : item.id;
}

HMENU GetSubMenu(HMENU handle, int position) {
  Guard guard(MenuLock());
  Menu* menu = Get(handle);
  if (!menu || position < 0 || static_cast<size_t>(position) >= menu->items.size()) return nullptr;
  return menu->items[static_cast<size_t>(position)].sub;
}

UINT GetMenuState(HMENU handle, UINT id, UINT flags) {
  Guard guard(MenuLock());
  Place place;
  if (!Locate(handle, id, (flags & MF_BYPOSITION) != 0, place)) return static_cast<UINT>(-1);
  return StateBits(place.menu->items[place.index]);
}

int GetMenuStringW(HMENU handle, UINT id, LPWSTR buffer, int maxCount, UINT flags) {
  Guard guard(MenuLock());
  Place place;
  if (!Locate(handle, id, (flags & MF_BYPOSITION) != 0, place)) return 0;
  const std::u16string& text = place.menu->items[place.index].text;
  // `maxCount` includes the terminator. For the text "Open", a buffer of 3 receives "Op" and the
  // answer is 2, while a null buffer gets the full length, 4.
  if (!buffer || maxCount <= 0) return static_cast<int>(text.size());
  size_t count = std::min<size_t>(text.size(), static_cast<size_t>(maxCount - 1));
  std::copy_n(text.data(), count, buffer);
  buffer[count] = 0;
  return static_cast<int>(count);
}

DWORD CheckMenuItem(HMENU handle, UINT id, UINT check) {
  Guard guard(MenuLock());
  Place place;
  if (!Locate(handle, id, (check & MF_BYPOSITION) != 0, place)) return static_cast<DWORD>(-1);
  Item& item = place.menu->items[place.index];
  // Either MF_CHECKED or 0, so the failure value of all ones cannot be mistaken for a state.
  DWORD previous = item.state & MF_CHECKED;
  item.state = (item.state & ~MF_CHECKED) | (check & MF_CHECKED);
  return previous;
}

BOOL EnableMenuItem(HMENU handle, UINT id, UINT enable) {
  Guard guard(MenuLock());
  Place place;
  if (!Locate(handle, id, (enable & MF_BYPOSITION) != 0, place)) return -1;
  Item& item = place.menu->items[place.index];
  BOOL previous = static_cast<BOOL>(item.state & (MF_GRAYED | MF_DISABLED));
  // MF_ENABLED is 0, so passing it simply clears both bits; the checked, highlighted and default
  // bits are kept.
  item.state = (item.state & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
  return previous;
}

BOOL CheckMenuRadioItem(HMENU handle, UINT first, UINT last, UINT check, UINT flags) {
  Guard guard(MenuLock());
  bool byPosition = (flags & MF_BYPOSITION) != 0;
  Place place;
  // The item to check decides which menu holds the group, and only that menu's own items are
  // changed, even when it is a sub-menu of `handle`.
  if (!Locate(handle, check, byPosition, place)) return FALSE;
  Menu* menu = place.menu;
  bool found = false;
  for (size_t i = 0; i < menu->items.size(); ++i) {
    Item& item = menu->items[i];
    UINT key = byPosition ? static_cast<UINT>(i) : item.id;
    // The range is inclusive and pop-up items are left alone. With ids 10 to 12 and `check` 11,
    // items 10 and 12 lose their mark and 11 gains it. When `check` lies outside the range, the
    // range is cleared and the answer is FALSE.
    if (key < first || key > last || item.sub) continue;
    bool on = key == check;
    found = found || on;
    item.state = on ? (item.state | MF_CHECKED) : (item.state & ~MF_CHECKED);
    // Unchecking leaves this type bit in place, so an item chosen once keeps it.
    if (on) item.type |= MFT_RADIOCHECK;
  }
  return found ? TRUE : FALSE;
}

BOOL GetMenuItemInfoW(HMENU handle, UINT position, BOOL byPosition, LPMENUITEMINFOW info) {
  if (!info) return FALSE;
  Guard guard(MenuLock());
  Place place;
  if (!Locate(handle, position, byPosition != FALSE, place)) return FALSE;
  const Item& item = place.menu->items[place.index];
  // Only the fields named in the mask are written; the rest of the caller's structure keeps its
  // values.
  if (info->fMask & (MIIM_FTYPE | MIIM_TYPE)) info->fType = item.type;
  if (info->fMask & MIIM_STATE) info->fState = item.state;
  if (info->fMask & MIIM_ID) info->wID = item.id;
  if (info->fMask & MIIM_SUBMENU) info->hSubMenu = item.sub;
  if (info->fMask & MIIM_CHECKMARKS) {
    info->hbmpChecked = item.checked;
    info->hbmpUnchecked = item.unchecked;
  }
  if (info->fMask & MIIM_DATA) info->dwItemData = item.data;
  if (info->fMask & MIIM_BITMAP) info->hbmpItem = item.bitmap;
  // MIIM_STRING asks for text whatever the item's type; the older MIIM_TYPE yields it only for
  // string items.
  bool wantsText = (info->fMask & MIIM_STRING) ||
                   ((info->fMask & MIIM_TYPE) && !(item.type & (MFT_BITMAP | MFT_SEPARATOR | MFT_OWNERDRAW)));
  if (wantsText) {
    // `cch` goes in as the buffer size with terminator and comes out as a length without it.
    // Callers can ask first with a null buffer: "Open" answers 4, so the second call needs a
    // buffer of 5.
    if (!info->dwTypeData || info->cch == 0) {
      info->cch = static_cast<UINT>(item.text.size());
    } else {
      size_t count = std::min<size_t>(item.text.size(), info->cch - 1);
      std::copy_n(item.text.data(), count, info->dwTypeData);
      info->dwTypeData[count] = 0;
      info->cch = static_cast<UINT>(count);
    }
  }
  return TRUE;
}

namespace {

bool ApplyInfo(Item& item, LPCMENUITEMINFOW info) {
  // The one step that can fail comes first, so a refused call has altered nothing in `item`. The
  // lock must be held for the lookup.
  if (info->fMask & MIIM_SUBMENU) {
    if (info->hSubMenu && !Get(info->hSubMenu)) return false;
    item.sub = info->hSubMenu;
  }
  if (info->fMask & MIIM_FTYPE) item.type = info->fType;
  // The older combined mask: the type decides whether `dwTypeData` is a bitmap handle or text, and
  // it is ignored for separators and owner-drawn items.
  if (info->fMask & MIIM_TYPE) {
    item.type = info->fType;
    if (info->fType & MFT_BITMAP)
      item.bitmap = reinterpret_cast<HBITMAP>(info->dwTypeData);
    else if (!(info->fType & (MFT_SEPARATOR | MFT_OWNERDRAW)))
      item.text = info->dwTypeData ? info->dwTypeData : u"";
  }
  if (info->fMask & MIIM_STRING) {
    item.text = info->dwTypeData ? info->dwTypeData : u"";
    // Giving an item text makes it a string item, even if MIIM_FTYPE set another kind just above;
    // break and radio bits survive.
    item.type &= ~(MFT_SEPARATOR | MFT_BITMAP | MFT_OWNERDRAW);
  }
  if (info->fMask & MIIM_STATE) item.state = info->fState;
  if (info->fMask & MIIM_ID) item.id = info->wID;
  if (info->fMask & MIIM_CHECKMARKS) {
    item.checked = info->hbmpChecked;
    item.unchecked = info->hbmpUnchecked;
  }
  if (info->fMask & MIIM_DATA) item.data = info->dwItemData;
  if (info->fMask & MIIM_BITMAP) item.bitmap = info->hbmpItem;
  return true;
}

}  // namespace

BOOL SetMenuItemInfoW(HMENU handle, UINT position, BOOL byPosition, LPCMENUITEMINFOW info) {
  if (!info) return FALSE;
  Guard guard(MenuLock());
  Place place;
  if (!Locate(handle, position, byPosition != FALSE, place)) return FALSE;
  // Edited as a copy and stored only on success. A sub-menu replaced this way is not destroyed,
  // unlike in ModifyMenuW, so its handle remains usable.
  Item copy = place.menu->items[place.index];
  if (!ApplyInfo(copy, info)) return FALSE;
  place.menu->items[place.index] = std::move(copy);
  return TRUE;
}

BOOL InsertMenuItemW(HMENU handle, UINT position, BOOL byPosition, LPCMENUITEMINFOW info) {
  if (!info) return FALSE;
  Guard guard(MenuLock());
  Menu* menu = Get(handle);
  if (!menu) return FALSE;
  Item item;
  if (!ApplyInfo(item, info)) return FALSE;
  InsertLocked(handle, *menu, position, byPosition != FALSE, std::move(item));
  return TRUE;
}

BOOL GetMenuInfo(HMENU handle, LPMENUINFO info) {
  if (!info) return FALSE;
  Guard guard(MenuLock());
  Menu* menu = Get(handle);
  if (!menu) return FALSE;
  if (info->fMask & MIM_STYLE) info->dwStyle = menu->style;
  if (info->fMask & MIM_MAXHEIGHT) info->cyMax = menu->cyMax;
  if (info->fMask & MIM_BACKGROUND) info->hbrBack = menu->background;
  if (info->fMask & MIM_HELPID) info->dwContextHelpID = menu->helpId;
  if (info->fMask & MIM_MENUDATA) info->dwMenuData = menu->menuData;
  return TRUE;
}

namespace {

void ApplyMenuInfo(HMENU handle, LPCMENUINFO info, int depth) {
  Menu* menu = Get(handle);
  // The depth bound matters when settings are applied to sub-menus that form a circle; a sub-menu
  // already destroyed is skipped.
  if (!menu || depth > 32) return;
  if (info->fMask & MIM_STYLE) menu->style = info->dwStyle;
  if (info->fMask & MIM_MAXHEIGHT) menu->cyMax = info->cyMax;
  if (info->fMask & MIM_BACKGROUND) menu->background = info->hbrBack;
  if (info->fMask & MIM_HELPID) menu->helpId = info->dwContextHelpID;
  if (info->fMask & MIM_MENUDATA) menu->menuData = info->dwMenuData;
  if (info->fMask & MIM_APPLYTOSUBMENUS)
    for (const Item& item : menu->items)
      if (item.sub) ApplyMenuInfo(item.sub, info, depth + 1);
}

}  // namespace

BOOL SetMenuInfo(HMENU handle, LPCMENUINFO info) {
  if (!info) return FALSE;
  Guard guard(MenuLock());
  // ApplyMenuInfo reports nothing, so a stale handle has to be caught here.
  if (!Get(handle)) return FALSE;
  ApplyMenuInfo(handle, info, 0);
  return TRUE;
}

BOOL SetMenu(HWND hwnd, HMENU menu) {
  if (!IsWindow(hwnd)) return FALSE;
  // IsMenu releases the lock before returning, so the window calls below run without this function
  // holding it. A null `menu` takes the bar away; the previous menu is not destroyed and stays
  // with the caller.
  if (menu && !IsMenu(menu)) return FALSE;
  if (menu)
    SetPropW(hwnd, kMenuProperty, menu);
  else
    RemovePropW(hwnd, kMenuProperty);
  // The bar takes its line from the client area (or gives it back).
  SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  DrawMenuBar(hwnd);
  return TRUE;
}

HMENU GetMenu(HWND hwnd) {
  // The property can outlast the menu it names, so the handle is checked again and a destroyed
  // menu reads as no menu. A window without the property gives null, which is not a valid handle
  // either.
  HMENU menu = static_cast<HMENU>(GetPropW(hwnd, kMenuProperty));
  return IsMenu(menu) ? menu : nullptr;
}
