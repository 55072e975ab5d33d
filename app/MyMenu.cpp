/*
 * Puts tool-bar pictures beside the menu items with the same commands, and finds, checks and
 * exchanges items of the frame's menu. CreateImageBar must come first: ApplyButtonImages draws the
 * hidden bar's icons into bitmaps, keeps them in m_bitmaps with their commands and sets them on
 * the matching items. ReapplyButtonImages sets the kept bitmaps again without drawing. The checks
 * and exchanges first locate their item through FindMenuContaining, which accepts plain string
 * items alone. RegisterPair has to run before SwapToPairedItem, which takes its texts from
 * ch_array.
 */
#include "app/MyMenu.h"

#include "app/DuvraToolBar.h"
#include "app/ToolBars.h"
#include "platform/gdi/Gdi.h"
#include "platform/mfc/Wnd.h"
#include "platform/win/Icon.h"
#include "platform/win/MenuHandle.h"

namespace {

// A plain string item: a string and no other type flag.
bool IsPlainString(const MENUITEMINFOW& info) { return info.fType == MFT_STRING; }

MENUITEMINFOW ItemInfo(HMENU menu, int position) {
  MENUITEMINFOW info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_ID | MIIM_SUBMENU | MIIM_FTYPE;
  // An item that can't be read is passed off as a separator, which the searches skip.
  if (!::GetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &info)) info.fType = MFT_SEPARATOR;
  return info;
}

CString ItemText(HMENU menu, int position) {
  const int length = ::GetMenuStringW(menu, static_cast<UINT>(position), nullptr, 0, MF_BYPOSITION);
  if (length <= 0) return CString();
  // The length leaves out the closing null, so a text of 4 characters needs a buffer of 5.
  std::u16string buffer(static_cast<size_t>(length) + 1, u'\0');
  ::GetMenuStringW(menu, static_cast<UINT>(position), buffer.data(), length + 1, MF_BYPOSITION);
  return CString(buffer.c_str());
}

}  // namespace

CMyMenu::CMyMenu() = default;

// Windows does not free bitmaps set on menu items when a menu is destroyed, so they are deleted
// here.
CMyMenu::~CMyMenu() { DeleteBitmaps(); }

HMENU CMyMenu::GetFrameMenu() const {
  return m_frame && m_frame->GetSafeHwnd() ? ::GetMenu(m_frame->GetSafeHwnd()) : nullptr;
}

// ---- pictures ------------------------------------------------------------------------------

BOOL CMyMenu::CreateImageBar() {
  if (!m_frame || !m_frame->GetSafeHwnd()) return FALSE;
  m_imageBar = std::make_unique<CDuvraToolBar>();
  // Hidden: it only lends its pictures to the menus.
  if (!m_imageBar->CreateBar(m_frame, kImageBarId, WS_CHILD | CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM)) {
    m_imageBar.reset();
    return FALSE;
  }
  return m_imageBar->LoadToolBar(kMainToolBarResource);
}

void CMyMenu::SetCheckOrBitmapStyle(HMENU menu) {
  if (!menu) return;
  MENUINFO info{};
  info.cbSize = sizeof info;
  info.fMask = MIM_STYLE | MIM_APPLYTOSUBMENUS;
  // Check marks and pictures share one column instead of taking two.
  info.dwStyle = MNS_CHECKORBMP;
  ::SetMenuInfo(menu, &info);
}

void CMyMenu::ApplyButtonImages(HMENU menu) {
  if (!m_imageBar) return;
  const int count = m_imageBar->GetButtonCount();
  for (int i = 0; i < count; ++i) {
    UINT command = 0;
    HICON icon = GetButtonIconAndCommand(i, command);
    if (!icon) continue;  // separators have no picture
    HBITMAP bitmap = IconToBitmap(icon);
    ::DestroyIcon(icon);
    if (!bitmap) continue;
    // Kept even if no item has the command now: a menu given later to ReapplyButtonImages may have
    // one. All the hits share this one bitmap, so it is deleted once, through m_bitmaps.
    m_bitmaps.push_back(id_bmp{bitmap, command});
    sub_id_ar hits;
    FindAllItems(menu, command, hits);
    for (const search_id& hit : hits) SetItemBitmap(hit, bitmap);
  }
}

void CMyMenu::ReapplyButtonImages(HMENU menu) const {
  for (const id_bmp& kept : m_bitmaps) {
    sub_id_ar hits;
    FindAllItems(menu, kept.id, hits);
    for (const search_id& hit : hits) SetItemBitmap(hit, kept.bitmap);
  }
}

// The icon is drawn 16 wide into a bitmap 20 wide, which leaves 4 pixels of button-face colour to
// its right as a gap before the text. The caller owns the result.
HBITMAP CMyMenu::IconToBitmap(HICON icon) const {
  if (!icon) return nullptr;
  HWND window = m_frame ? m_frame->GetSafeHwnd() : nullptr;
  HDC client = ::GetDC(window);
  // Made from the window's DC: a new memory DC holds a monochrome bitmap, and one compatible with
  // it would lose the colours.
  HBITMAP bitmap = ::CreateCompatibleBitmap(client, 20, 15);
  HDC dc = ::CreateCompatibleDC(client);
  HGDIOBJ old = ::SelectObject(dc, bitmap);
  const RECT all{0, 0, 20, 15};
  ::FillRect(dc, &all, ::GetSysColorBrush(COLOR_BTNFACE));
  ::DrawIconEx(dc, 0, 0, icon, 16, 15, 0, nullptr, DI_NORMAL);
  ::SelectObject(dc, old);
  ::DeleteDC(dc);
  ::ReleaseDC(window, client);
  return bitmap;
}

HICON CMyMenu::GetButtonIconAndCommand(int buttonIndex, UINT& command) const {
  command = 0;
  if (!m_imageBar) return nullptr;
  TBBUTTON button{};
  if (!m_imageBar->GetToolBarCtrl().GetButton(buttonIndex, &button)) return nullptr;
  if (button.fsStyle & BTNS_SEP) return nullptr;
  command = static_cast<UINT>(button.idCommand);
  // buttonIndex counts separators as well, so the picture is looked up by the button's own image
  // index.
  return m_imageBar->GetImageIcon(button.iBitmap);
}

void CMyMenu::SetItemBitmap(const search_id& hit, HBITMAP bitmap) {
  MENUITEMINFOW info{};
  info.cbSize = sizeof info;
  // With this mask alone, the item's text, command and state stay untouched.
  info.fMask = MIIM_BITMAP;
  info.hbmpItem = bitmap;
  ::SetMenuItemInfoW(hit.menu, static_cast<UINT>(hit.position), TRUE, &info);
}

// The system looks the command up through the submenus and changes a single item. The bitmap is
// not added to m_bitmaps, so DeleteBitmaps won't free it.
void CMyMenu::SetItemBitmapByCommand(HMENU menu, UINT command, HBITMAP bitmap) {
  MENUITEMINFOW info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_BITMAP;
  info.hbmpItem = bitmap;
  ::SetMenuItemInfoW(menu, command, FALSE, &info);
}

void CMyMenu::DeleteBitmaps() {
  for (id_bmp& kept : m_bitmaps)
    if (kept.bitmap) ::DeleteObject(kept.bitmap);
  m_bitmaps.clear();
}

// ---- searches ------------------------------------------------------------------------------

BOOL CMyMenu::FindMenuContaining(HMENU menu, HMENU& subMenu, UINT command) {
  // Covers a null menu too, so callers pass on GetFrameMenu's result unchecked. subMenu is written
  // only on success.
  if (!menu || !::IsMenu(menu)) return FALSE;
  const int count = ::GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    const MENUITEMINFOW info = ItemInfo(menu, i);
    if (info.fType & MFT_SEPARATOR) continue;
    // Depth first: the menu returned is the one that directly holds the item, not the top-level
    // menu searched. A pop-up's own ID is never compared.
    if (info.hSubMenu && FindMenuContaining(info.hSubMenu, subMenu, command)) return TRUE;
    if (!info.hSubMenu && IsPlainString(info) && info.wID == command) {
      subMenu = menu;
      return TRUE;
    }
  }
  return FALSE;
}

// Hits are appended to what the list already holds, and the total is returned: with 3 entries
// before and 2 matches here, the result is 5. Hits record positions, so use them before items are
// inserted or removed.
int CMyMenu::FindAllItems(HMENU menu, UINT command, sub_id_ar& hits) {
  if (!menu || !::IsMenu(menu)) return static_cast<int>(hits.size());
  const int count = ::GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    const MENUITEMINFOW info = ItemInfo(menu, i);
    if (info.fType & MFT_SEPARATOR) continue;
    if (info.hSubMenu) {
      FindAllItems(info.hSubMenu, command, hits);
      continue;
    }
    if (IsPlainString(info) && info.wID == command) hits.push_back(search_id{menu, i});
  }
  return static_cast<int>(hits.size());
}

int CMyMenu::FindItemsByText(HMENU menu, LPCWSTR text, sub_id_ar& hits) {
  if (!menu || !::IsMenu(menu) || !text) return static_cast<int>(hits.size());
  const int count = ::GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    const MENUITEMINFOW info = ItemInfo(menu, i);
    if (info.fType & MFT_SEPARATOR) continue;
    if (info.hSubMenu) FindItemsByText(info.hSubMenu, text, hits);
    // Unlike the search by command, this tests pop-ups and items of other types as well, and a
    // pop-up comes after the hits inside it. The whole text must match, including any & and the
    // shortcut part after a tab.
    if (ItemText(menu, i) == text) hits.push_back(search_id{menu, i});
  }
  return static_cast<int>(hits.size());
}

// ---- items of the frame's menu ----------------------------------------------------------------

void CMyMenu::CheckItem(UINT command, BOOL check) {
  HMENU holder = nullptr;
  if (FindMenuContaining(GetFrameMenu(), holder, command))
    ::CheckMenuItem(holder, command, MF_BYCOMMAND | (check ? MF_CHECKED : MF_UNCHECKED));
}

BOOL CMyMenu::IsItemChecked(UINT command) const {
  HMENU holder = nullptr;
  if (!FindMenuContaining(GetFrameMenu(), holder, command)) return FALSE;
  const UINT state = ::GetMenuState(holder, command, MF_BYCOMMAND);
  // GetMenuState reports a missing item as -1, which has all bits set and would otherwise read as
  // checked.
  return state != static_cast<UINT>(-1) && (state & MF_CHECKED) ? TRUE : FALSE;
}

HMENU CMyMenu::GetInsertMenu() const {
  HMENU menu = GetFrameMenu();
  // Position 2 counts from zero, so this is the third entry of the menu bar; an entry added before
  // it would shift the choice.
  return menu ? ::GetSubMenu(menu, 2) : nullptr;
}

BOOL CMyMenu::IsInInsertMenu(UINT command) const {
  // The tool bars ask this for each of their buttons at every idle update. One lookup by
  // command inside the menu store answers nearly always: it finds the first item with the
  // command that is neither a pop-up nor a separator, so when there is none no plain item has
  // it, and when that item is a plain string it is the answer. Only an item of another type
  // (a radio item, a bitmap) found first needs the walk that looks past it.
  HMENU insert = GetInsertMenu();
  if (!insert || !::IsMenu(insert)) return FALSE;
  MENUITEMINFOW info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_SUBMENU | MIIM_FTYPE;
  if (!::GetMenuItemInfoW(insert, command, FALSE, &info)) return FALSE;
  if (!info.hSubMenu && IsPlainString(info)) return TRUE;
  HMENU holder = nullptr;
  return FindMenuContaining(insert, holder, command);
}

CString CMyMenu::GetInsertMenuText(UINT command) const {
  HMENU holder = nullptr;
  if (!FindMenuContaining(GetInsertMenu(), holder, command)) return CString();
  const int length = ::GetMenuStringW(holder, command, nullptr, 0, MF_BYCOMMAND);
  if (length <= 0) return CString();
  std::u16string buffer(static_cast<size_t>(length) + 1, u'\0');
  ::GetMenuStringW(holder, command, buffer.data(), length + 1, MF_BYCOMMAND);
  return CString(buffer.c_str());
}

// ---- pairs ---------------------------------------------------------------------------------------

void CMyMenu::RegisterPair(UINT command, UINT partner, LPCWSTR partnerText) {
  // The command must be in the menu at this moment, because its text is copied from the live item.
  // The partner's text comes from the caller.
  HMENU holder = nullptr;
  if (!FindMenuContaining(GetFrameMenu(), holder, command)) return;
  change_menu pair;
  pair.id1 = command;
  const int length = ::GetMenuStringW(holder, command, nullptr, 0, MF_BYCOMMAND);
  if (length > 0) {
    std::u16string buffer(static_cast<size_t>(length) + 1, u'\0');
    ::GetMenuStringW(holder, command, buffer.data(), length + 1, MF_BYCOMMAND);
    pair.text1 = buffer.c_str();
  }
  pair.id2 = partner;
  pair.text2 = partnerText ? partnerText : u"";
  // Duplicates are not checked: FindPair stops at the first match, so the pair registered earlier
  // wins.
  ch_array.push_back(pair);
}

// Matches either side of a pair and gives the other one. On -1, partner keeps the caller's value.
int CMyMenu::FindPair(UINT command, UINT& partner) const {
  for (size_t i = 0; i < ch_array.size(); ++i) {
    if (ch_array[i].id1 == command) {
      partner = ch_array[i].id2;
      return static_cast<int>(i);
    }
    if (ch_array[i].id2 == command) {
      partner = ch_array[i].id1;
      return static_cast<int>(i);
    }
  }
  return -1;
}

// command is the item to show, and its partner must be in the menu now. With the pair 10/20 and 10
// showing, a call with 20 finds partner 10, takes text2, inserts 20 before 10 and removes 10. A
// second call with 20 finds no 10 and returns FALSE.
BOOL CMyMenu::SwapToPairedItem(UINT command) {
  UINT partner = 0;
  const int pair = FindPair(command, partner);
  if (pair < 0) return FALSE;
  HMENU holder = nullptr;
  if (!FindMenuContaining(GetFrameMenu(), holder, partner)) return FALSE;
  const change_menu& p = ch_array[static_cast<size_t>(pair)];
  const CString& text = p.id1 == command ? p.text1 : p.text2;
  ::InsertMenuW(holder, partner, MF_BYCOMMAND | MF_STRING, command, text);
  ::RemoveMenu(holder, partner, MF_BYCOMMAND);
  return TRUE;
}

// Works without a registered pair. The new item goes in before the old one is removed, since the
// old ID marks the place. It starts with no check mark or picture; ReapplyButtonImages can bring
// back a kept picture.
BOOL CMyMenu::ReplaceItem(UINT oldId, UINT newId, LPCWSTR text) {
  HMENU holder = nullptr;
  if (!FindMenuContaining(GetFrameMenu(), holder, oldId)) return FALSE;
  ::InsertMenuW(holder, oldId, MF_BYCOMMAND | MF_STRING, newId, text ? text : u"");
  ::RemoveMenu(holder, oldId, MF_BYCOMMAND);
  return TRUE;
}
