#pragma once
// CMyMenu: the menu manager of a frame window. For the main window it puts the tool-bar
// button pictures beside the menu items of the same commands (in the main menu and in the
// context menus made later); it searches the menu tree by command or by text, checks items,
// and swaps paired items in place (one command shown instead of its partner).
//
// The frame's current menu is asked for at every operation. Temporary managers (searches for
// the context-menu builders, Insert-menu queries) have no picture bar and no bitmaps.
//
// Threads: UI thread only.
#include <memory>
#include <vector>

#include "platform/mfc/String.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/win/WinTypes.h"
#include "resources/CommandIds.h"

class CWnd;
class CDuvraToolBar;

class CMyMenu {
 public:
  // A pair of items that stand in for each other: command and text of each half.
  struct change_menu {
    UINT id1 = 0;
    CString text1;
    UINT id2 = 0;
    CString text2;
  };
  // A kept bitmap and its command.
  struct id_bmp {
    HBITMAP bitmap = nullptr;
    UINT id = 0;
  };
  // One hit of a search: the menu that holds the item and its position.
  struct search_id {
    HMENU menu = nullptr;
    int position = 0;
  };
  using sub_id_ar = std::vector<search_id>;

  CMyMenu();
  ~CMyMenu();
  CMyMenu(const CMyMenu&) = delete;
  CMyMenu& operator=(const CMyMenu&) = delete;

  void SetFrame(CWnd* frame) { m_frame = frame; }
  HMENU GetFrameMenu() const;

  // ---- pictures ----
  // The hidden bar (control id 219) that holds the pictures of tool-bar resource 209.
  BOOL CreateImageBar();
  static void SetCheckOrBitmapStyle(HMENU menu);
  // Every plain item whose command has a tool-bar button gets the button's picture.
  void ApplyButtonImages(HMENU menu);
  // The kept bitmaps again, for a menu made later.
  void ReapplyButtonImages(HMENU menu) const;
  // A 20 x 15 bitmap on the button face with the icon drawn at (0,0) as 16 x 15; the caller owns it.
  HBITMAP IconToBitmap(HICON icon) const;
  HICON GetButtonIconAndCommand(int buttonIndex, UINT& command) const;
  static void SetItemBitmap(const search_id& hit, HBITMAP bitmap);
  static void SetItemBitmapByCommand(HMENU menu, UINT command, HBITMAP bitmap);
  void DeleteBitmaps();
  const std::vector<id_bmp>& GetBitmaps() const { return m_bitmaps; }

  // ---- searches ----
  static BOOL FindMenuContaining(HMENU menu, HMENU& subMenu, UINT command);
  static int FindAllItems(HMENU menu, UINT command, sub_id_ar& hits);
  static int FindItemsByText(HMENU menu, LPCWSTR text, sub_id_ar& hits);

  // ---- items of the frame's menu ----
  void CheckItem(UINT command, BOOL check);
  BOOL IsItemChecked(UINT command) const;
  void CheckToolBarItem(BOOL check) { CheckItem(command::kViewToolBar, check); }
  BOOL IsToolBarItemChecked() const { return IsItemChecked(command::kViewToolBar); }
  HMENU GetInsertMenu() const;
  BOOL IsInInsertMenu(UINT command) const;
  CString GetInsertMenuText(UINT command) const;

  // ---- pairs ----
  void RegisterPair(UINT command, UINT partner, LPCWSTR partnerText);
  int FindPair(UINT command, UINT& partner) const;
  BOOL SwapToPairedItem(UINT command);
  BOOL ReplaceItem(UINT oldId, UINT newId, LPCWSTR text);

  static constexpr UINT kImageBarId = 219;

 private:
  CWnd* m_frame = nullptr;
  std::vector<change_menu> ch_array;
  std::unique_ptr<CDuvraToolBar> m_imageBar;
  std::vector<id_bmp> m_bitmaps;
};
