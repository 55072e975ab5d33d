/*
 * Builds the editor's context menus by grafting whole pop-ups from the menu resources into a
 * caller's menu, and works out where on the screen a menu should open. A graft turns a placeholder
 * command's item into a pop-up item and takes the pop-up out of the menu it was loaded with. Both
 * halves are needed, because a menu destroys the pop-ups it still holds when its local CMenu goes.
 * A pop-up that finds no place must therefore stay with its source or be destroyed here.
 */
#include "foundation/ContextMenu.h"

#include <vector>

#include "foundation/PulldownMenu.h"
#include "platform/mfc/Wnd.h"
#include "platform/win/Window.h"
#include "resources/CommandIds.h"

namespace {

// Zero-based positions in the context menu resource. They must follow the order of its top-level
// pop-ups, since nothing checks which pop-up is found there.
constexpr int kStylePopup = 5;
constexpr int kInsertPopup = 6;

// One item of a menu tree: the menu that holds it and its position there.
struct MenuItemPlace {
  HMENU menu;
  // Holds only while no item before it in the same menu is added or removed.
  int position;
};

// Every item of the menu and its sub-menus, depth first, that `match` accepts.
template <class Match>
void CollectItems(HMENU menu, const Match& match, std::vector<MenuItemPlace>& found, int depth = 0) {
  // Bounds the recursion: the top menu is depth 0, so menus down to depth 32 are searched and
  // deeper ones are ignored.
  if (depth > 32) return;
  const int count = GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    if (match(menu, i)) found.push_back({menu, i});
    if (HMENU sub = GetSubMenu(menu, i)) CollectItems(sub, match, found, depth + 1);
  }
}

std::vector<MenuItemPlace> FindItemsByText(HMENU menu, const CString& text) {
  std::vector<MenuItemPlace> found;
  CollectItems(
      menu,
      [&](HMENU m, int i) {
        // With no buffer the call answers the length without the closing zero, so texts of another
        // length are ruled out before anything is copied.
        const int length = GetMenuStringW(m, static_cast<UINT>(i), nullptr, 0, MF_BYPOSITION);
        if (length != text.GetLength()) return false;
        std::vector<WCHAR> buffer(static_cast<size_t>(length) + 1, 0);
        GetMenuStringW(m, static_cast<UINT>(i), buffer.data(), length + 1, MF_BYPOSITION);
        return text.Compare(buffer.data()) == 0;
      },
      found);
  return found;
}

std::vector<MenuItemPlace> FindAllItems(HMENU menu, UINT commandId) {
  std::vector<MenuItemPlace> found;
  // Items that open a sub-menu have no command id of their own (GetMenuItemID answers -1), so they
  // are left out.
  CollectItems(
      menu, [&](HMENU m, int i) { return !GetSubMenu(m, i) && GetMenuItemID(m, i) == commandId; }, found);
  return found;
}

// Takes the sub-menu of the first item with that text out of `source`, still alive; null
// when there is none.
HMENU DetachSubMenuByText(CMenu& source, LPCWSTR text) {
  const std::vector<MenuItemPlace> hits = FindItemsByText(source.m_hMenu, CString(text));
  if (hits.empty()) return nullptr;
  HMENU sub = GetSubMenu(hits.front().menu, hits.front().position);
  if (!sub) return nullptr;
  // RemoveMenu, unlike DeleteMenu, leaves the sub-menu alive. From here it belongs to the caller,
  // who must graft or destroy it.
  RemoveMenu(hits.front().menu, static_cast<UINT>(hits.front().position), MF_BYPOSITION);
  return sub;
}

}  // namespace

BOOL ReplaceCommandWithPopup(CMenu& menu, UINT commandId, HMENU popup, LPCWSTR text) {
  return ModifyMenuW(menu.m_hMenu, commandId, MF_BYCOMMAND | MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(popup),
                     text);
}

int ReplaceCommandWithPopupEverywhere(CMenu& menu, UINT commandId, HMENU popup, LPCWSTR text) {
  int replaced = 0;
  // All places are gathered before the first change. Replacing an item keeps the item count, so
  // the remaining positions stay right.
  for (const MenuItemPlace& place : FindAllItems(menu.m_hMenu, commandId))
    if (ModifyMenuW(place.menu, static_cast<UINT>(place.position), MF_BYPOSITION | MF_POPUP | MF_STRING,
                    reinterpret_cast<UINT_PTR>(popup), text))
      ++replaced;
  return replaced;
}

void AddEditSubMenus(CMenu& menu, IBarsAndPanels* bars) {
  CPulldownMenu popups;
  if (!popups.LoadWithImages(IDR_CONTEXT_MENUS, bars)) return;
  CMenu main;
  main.LoadMenu(IDR_MAIN_MENU);

  // A pop-up that found its place now belongs to `menu` and must leave `popups` without
  // being destroyed; one that did not stays there and goes with it.
  HMENU style = GetSubMenu(popups.m_hMenu, kStylePopup);
  HMENU insert = GetSubMenu(popups.m_hMenu, kInsertPopup);
  const bool styleGrafted = style && ReplaceCommandWithPopup(menu, command::kStyleMenuPlaceholder, style, u"スタイル編集２");
  const bool insertGrafted = insert && ReplaceCommandWithPopup(menu, command::kInsertMenuPlaceholder, insert, u"タグを挿入");

  if (main.m_hMenu) {
    if (HMENU headings = DetachSubMenuByText(main, u"見出し<h1>～<h6>")) {
      // The headings were already taken out of `main`, so nothing else would free them if no item
      // took them.
      if (!ReplaceCommandWithPopup(menu, command::kInsertHeading, headings, u"見出し<h1>～<h6>を挿入")) DestroyMenu(headings);
    }
  }
  // The higher position goes first: removing 5 before 6 would move the insertion pop-up down to 5,
  // and the second call would miss it.
  if (insertGrafted) popups.RemoveMenu(kInsertPopup, MF_BYPOSITION);
  if (styleGrafted) popups.RemoveMenu(kStylePopup, MF_BYPOSITION);
}

void AddDecorationSubMenu(CMenu& menu) {
  CMenu main;
  if (!main.LoadMenu(IDR_MAIN_MENU)) return;
  if (HMENU decoration = DetachSubMenuByText(main, u"文字修飾<b>、<em>、<font>")) {
    if (ReplaceCommandWithPopupEverywhere(menu, command::kInsertDecoration, decoration, u"文字修飾を挿入") == 0)
      DestroyMenu(decoration);
  }
}

void AppendSourceStyleItem(CMenu& menu) { menu.AppendMenu(MF_STRING, command::kSourceStyleDialog, u"ソースコードのスタイル"); }

UINT GetPopupPlacement(const RECT* rect, POINT* out) {
  // The centre of the rectangle picks the half. On a 1920 by 1080 screen, a rectangle from (1000,
  // 900) to (1100, 930) has its centre at (1050, 915), right of 960 and below 540, so the menu
  // gets the point (1100, 900) with right and bottom alignment.
  const int cx = (rect->left + rect->right) / 2;
  const int cy = (rect->top + rect->bottom) / 2;
  UINT flags = 0;
  if (cx < GetSystemMetrics(SM_CXSCREEN) / 2) {
    out->x = rect->left;
  } else {
    out->x = rect->right;
    flags |= TPM_RIGHTALIGN;
  }
  if (cy < GetSystemMetrics(SM_CYSCREEN) / 2) {
    out->y = rect->bottom;
  } else {
    out->y = rect->top;
    flags |= TPM_BOTTOMALIGN;
  }
  return flags;
}

BOOL TrackPopupMenuNearRect(CMenu& menu, const RECT* rect, CWnd* owner) {
  POINT at{};
  const UINT flags = GetPopupPlacement(rect, &at);
  // No TPM_RETURNCMD is passed, so the chosen command reaches the owner as WM_COMMAND and the
  // result tells only success or failure.
  return TrackPopupMenuEx(menu.m_hMenu, flags, at.x, at.y, owner ? owner->m_hWnd : nullptr, nullptr);
}

BOOL TrackPopupMenuNearWindow(CMenu& menu, CWnd* window, CWnd* owner) {
  RECT r{};
  window->GetWindowRect(&r);
  return TrackPopupMenuNearRect(menu, &r, owner);
}
