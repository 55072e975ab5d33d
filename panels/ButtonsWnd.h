#pragma once
// CButtonsWnd: a panel of icon buttons cut from one bitmap strip, with tool tips and its own
// registry of assist panels. When the mouse rests on one of its buttons, the assist panel of
// that button's id pops up beside it, as on the main tool bars. The panel does not get the
// mouse messages of other windows, so it subscribes to the application's copies of them
// (APN_SUBSCRIBED_MSG): a click elsewhere hides its assist panels. The table bar, the sizing
// bar, the preview panel and the design view's caption bar derive from it.
//
// Threads: UI thread only.
#include "panels/ButtonArray.h"
#include "panels/ImageListArray.h"
#include "panels/TB_Base.h"
#include "panels/Tips.h"
#include "platform/mfc/CommonControlWnds.h"
#include "platform/mfc/ImageList.h"

class CAssists;

class CButtonsWnd : public CTB_Base {
  DECLARE_DYNAMIC(CButtonsWnd)

 public:
  // No template and no parent: the creator makes the window later with its own template.
  CButtonsWnd();
  CButtonsWnd(UINT templateId, CWnd* parent);
  ~CButtonsWnd() override;

  // ---- overrides of the panel base ----
  // Hides the panel and its assist panels.
  void HidePanel() override;
  // The panel's own windows, or a window of a visible assist panel.
  BOOL OwnsWindow(HWND hwnd) override;

  // ---- the button panel's own operations, in their order ----
  // Fills the tips; here a default table of five entries.
  virtual void LoadTips();
  // Places the buttons in rows within the client width; their bounding rectangle.
  virtual RECT& Layout(RECT& bounds);
  virtual void ShowBar();
  virtual void HideBar();
  // Resizes the window to its laid-out buttons.
  virtual void FitToButtons();
  // Subclasses construct their registry here (with the panel as owner) and store it.
  virtual void CreateAssistList();
  // A forwarded button-down: hides the assist panels unless it is on one of the panel's own
  // windows; 1 when they were hidden.
  virtual int OnForwardedClick(const MSG& msg);
  // A forwarded move over the panel shows the assist panel of the button under the cursor.
  virtual void OnForwardedMove(const MSG& msg);
  virtual void ShowAssistAtPoint(const MSG& msg);

  // ---- building (subclasses call these from OnInitDialog) ----
  // `count` buttons w x h from the bitmap strip `bitmapId` (16-pixel images), ids firstId + 1
  // to firstId + count, in rows from (x0, y0); `skip` is a zero-ended list of ids whose slot
  // stays empty (may be null).
  void CreateButtons(UINT bitmapId, int count, int w, int h, int x0, int y0, int gapX, int gapY, int firstId,
                     const UINT* skip);
  void CreateTips();
  void CreateAssists();
  void InitLayoutRect();
  void HideAssists();

  // ---- queries ----
  // The registry's panel of the id, or null (also without registry).
  CDialog* GetAssistPanel(int commandId) const;
  // That panel's parameter, or "" when the id has no panel.
  CString& GetAssistParameter(CString& out, int commandId) const;
  BOOL IsOwnVisibleWindow(HWND hwnd) const;
  // The window under the message's cursor point when it is visible, else null.
  HWND WindowAtCursor(const MSG& msg) const;
  void BroadcastToAssists(LPARAM value) const;

  CAssists* GetAssists() const { return m_assists; }
  CButtonArray& GetButtons() { return m_buttons; }
  const CTips& GetTips() const { return m_tips; }
  BOOL IsBarShown() const { return m_barShown != 0; }
  BOOL IsFitPending() const { return m_fitPending != 0; }

  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void OnCancel() override;

  DECLARE_MESSAGE_MAP()
  void OnSizing(UINT side, LPRECT rect);
  void OnDestroy();
  // APN_SUBSCRIBED_MSG: the copy is handled and deleted. Subclasses that handle further codes
  // pass the others here.
  LRESULT OnAppNotify(WPARAM wParam, LPARAM lParam);

  CImageList m_strip;
  CButtonArray m_buttons;
  CImageListArray m_buttonImages;
  RECT m_layoutRect{};
  CTips m_tips;
  int m_barShown = 0;
  int m_fitPending = 1;
  CToolTipCtrl m_toolTip;
  CAssists* m_assists = nullptr;  // owned
  RECT m_margins{};

 private:
  void Subscribe();
  void Unsubscribe();
};
