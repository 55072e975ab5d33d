#pragma once
// CToolBar: a tool-bar control as a bar of its frame. Buttons come from a tool-bar resource
// (RT_TOOLBAR: version, image width and height, count, then the command of each button, 0 for a
// separator) and the bitmap of the same id. With CBRS_FLYBY the frame's message bar shows the
// prompt of the button under the pointer (the part of the command's string before '\n') and
// goes back to its idle text when the pointer leaves.
#include "platform/mfc/ControlBar.h"
#include "platform/mfc/Rect.h"
#include "platform/win/ControlsCommon.h"

// The tool-bar control's own messages, sent to the window of the bar that holds this view.
class CToolBarCtrl {
 public:
  HWND m_hWnd = nullptr;
  HWND GetSafeHwnd() const { return m_hWnd; }
  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
    return ::SendMessageW(m_hWnd, message, wParam, lParam);
  }
  int GetButtonCount() const { return static_cast<int>(SendMessage(TB_BUTTONCOUNT)); }
  BOOL GetButton(int index, TBBUTTON* button) const {
    return static_cast<BOOL>(SendMessage(TB_GETBUTTON, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(button)));
  }
  BOOL IsButtonEnabled(int command) const {
    return SendMessage(TB_ISBUTTONENABLED, static_cast<WPARAM>(command)) ? TRUE : FALSE;
  }
  DWORD SetExtendedStyle(DWORD style) { return static_cast<DWORD>(SendMessage(TB_SETEXTENDEDSTYLE, 0, static_cast<LPARAM>(style))); }
  int HitTest(POINT* point) const { return static_cast<int>(SendMessage(TB_HITTEST, 0, reinterpret_cast<LPARAM>(point))); }
  int GetHotItem() const { return static_cast<int>(SendMessage(TB_GETHOTITEM)); }
  int SetHotItem(int index) { return static_cast<int>(SendMessage(TB_SETHOTITEM, static_cast<WPARAM>(index))); }
  void SetInsertMark(TBINSERTMARK* mark) { SendMessage(TB_SETINSERTMARK, 0, reinterpret_cast<LPARAM>(mark)); }
};

class CToolBar : public CControlBar {
  DECLARE_DYNAMIC(CToolBar)

 public:
  ~CToolBar() override;
  // `ctrlStyle` holds the control's TBSTYLE_* bits; `style` the window and bar styles.
  BOOL CreateEx(CWnd* parent, DWORD ctrlStyle = TBSTYLE_FLAT,
                DWORD style = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP,
                const RECT& borders = RECT{0, 0, 0, 0}, UINT id = AFX_IDW_TOOLBAR);
  BOOL LoadToolBar(UINT resourceId);
  // Replaces the buttons: one per command, ID_SEPARATOR making a separator; images in order.
  BOOL SetButtons(const UINT* ids, int count);
  void SetSizes(SIZE button, SIZE image);
  BOOL SetBitmap(HBITMAP bitmap);

  int CommandToIndex(UINT id) const;
  UINT GetItemID(int index) const;
  void GetItemRect(int index, LPRECT rect) const;
  void GetButtonInfo(int index, UINT& id, UINT& style, int& image) const;
  void SetButtonInfo(int index, UINT id, UINT style, int image);
  UINT GetButtonStyle(int index) const;
  void SetButtonStyle(int index, UINT style);
  BOOL SetButtonText(int index, LPCWSTR text);
  CString GetButtonText(int index) const;
  CToolBarCtrl& GetToolBarCtrl() const;

  CSize CalcFixedLayout(BOOL stretch, BOOL horz) override;
  void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;

  LRESULT OnMouseMove(WPARAM wParam, LPARAM lParam);
  LRESULT OnMouseLeave(WPARAM wParam, LPARAM lParam);

 protected:
  static const AFX_MSGMAP* GetThisMessageMap();
  const AFX_MSGMAP* GetMessageMap() const override;

 private:
  // Shows the prompt of the button at `index` (or the idle text for -1) in the frame.
  void ShowPrompt(int index);
  HBITMAP m_hbmImageWell = nullptr;  // the bitmap given to SetBitmap/LoadToolBar, owned
  int m_nPromptIndex = -1;           // the button whose prompt the message bar shows
  SIZE m_sizeImage{16, 15};
  mutable CToolBarCtrl m_toolBarCtrl;
};
