/*
 * Wraps each control's window messages in typed calls, with the control itself holding the state.
 * An object must be created or attached to a window before its other methods are of use, since
 * they send to that window. Results are the control's raw answers cast to the declared type, so
 * failure shows as the control's own value, often -1 or 0.
 */
#pragma once
// The class library's thin objects over the smaller common controls: tab control, slider
// (track bar), spin button (up-down), progress bar, tool tips and the extended combo box.
#include "platform/mfc/ImageList.h"
#include "platform/mfc/Point.h"
#include "platform/mfc/String.h"
#include "platform/mfc/Wnd.h"
#include "platform/win/CommCtrl.h"

class CTabCtrl : public CWnd {
  DECLARE_DYNAMIC(CTabCtrl)

 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  LONG InsertItem(int index, LPCWSTR text);
  int GetItemCount() const { return static_cast<int>(SendMessage(TCM_GETITEMCOUNT)); }
  BOOL DeleteItem(int index) { return static_cast<BOOL>(SendMessage(TCM_DELETEITEM, static_cast<WPARAM>(index))); }
  BOOL DeleteAllItems() { return static_cast<BOOL>(SendMessage(TCM_DELETEALLITEMS)); }
  // Answers -1 when no tab is selected.
  int GetCurSel() const { return static_cast<int>(SendMessage(TCM_GETCURSEL)); }
  // Answers the tab selected before, or -1. The control does not send its parent the
  // selection-change notifications for this message, so a caller must switch the page itself.
  int SetCurSel(int index) { return static_cast<int>(SendMessage(TCM_SETCURSEL, static_cast<WPARAM>(index))); }
  BOOL GetItemRect(int index, LPRECT rect) const { return static_cast<BOOL>(SendMessage(TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(rect))); }
  // Works in place. With larger TRUE, rect goes in as the wanted display area and comes out as the
  // window rectangle that holds it; with FALSE, a window rectangle becomes the area left below or
  // beside the tabs.
  void AdjustRect(BOOL larger, LPRECT rect) { SendMessage(TCM_ADJUSTRECT, static_cast<WPARAM>(larger), reinterpret_cast<LPARAM>(rect)); }
};

class CSliderCtrl : public CWnd {
  DECLARE_DYNAMIC(CSliderCtrl)

 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  // Both ends share one LPARAM, min in the low word and max in the high word, so each must fit in
  // 16 bits: 0 and 100 travel as 0x00640000.
  void SetRange(int min, int max, BOOL redraw = FALSE) { SendMessage(TBM_SETRANGE, static_cast<WPARAM>(redraw), MAKELPARAM(min, max)); }
  int GetPos() const { return static_cast<int>(SendMessage(TBM_GETPOS)); }
  // TRUE asks for a redraw at the new position. A position outside the range is moved to the
  // nearer end.
  void SetPos(int pos) { SendMessage(TBM_SETPOS, TRUE, pos); }
  // The step for the arrow keys; SetPageSize sets the one for Page Up, Page Down and clicks in the
  // channel. Both answer the former size.
  int SetLineSize(int size) { return static_cast<int>(SendMessage(TBM_SETLINESIZE, 0, size)); }
  int SetPageSize(int size) { return static_cast<int>(SendMessage(TBM_SETPAGESIZE, 0, size)); }
  int GetRangeMin() const { return static_cast<int>(SendMessage(TBM_GETRANGEMIN)); }
  int GetRangeMax() const { return static_cast<int>(SendMessage(TBM_GETRANGEMAX)); }
};

class CSpinButtonCtrl : public CWnd {
  DECLARE_DYNAMIC(CSpinButtonCtrl)

 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  // The message wants the upper limit in the low word, hence the swapped order. A lower limit
  // above the upper one is allowed and reverses the arrows' direction.
  void SetRange(short lower, short upper) { SendMessage(UDM_SETRANGE, 0, MAKELPARAM(upper, lower)); }
  // Each limit has a parameter of its own here, so the full int range is available; pair it with
  // SetPos32 and GetPos32.
  void SetRange32(int lower, int upper) { SendMessage(UDM_SETRANGE32, static_cast<WPARAM>(lower), upper); }
  // The former position comes back in the low word, and the cast to short restores its sign:
  // 0xFFFB becomes -5.
  int SetPos(int pos) { return static_cast<short>(LOWORD(SendMessage(UDM_SETPOS, 0, MAKELPARAM(pos, 0)))); }
  int GetPos() const { return static_cast<int>(SendMessage(UDM_GETPOS)); }
  int SetPos32(int pos) { return static_cast<int>(SendMessage(UDM_SETPOS32, 0, pos)); }
  // The control sets *error to nonzero when it could not read a valid position, for instance from
  // a buddy's text; a null pointer skips that report.
  int GetPos32(BOOL* error = nullptr) const { return static_cast<int>(SendMessage(UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(error))); }
  CWnd* SetBuddy(CWnd* buddy);
  CWnd* GetBuddy() const { return CWnd::FromHandle(reinterpret_cast<HWND>(SendMessage(UDM_GETBUDDY))); }
  // accel points to count entries, which should be in ascending order of their seconds.
  BOOL SetAccel(int count, UDACCEL* accel) { return static_cast<BOOL>(SendMessage(UDM_SETACCEL, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(accel))); }
  // The base is 10 or 16. The answer is the former base, or 0 when the new one is refused.
  int SetBase(int base) { return static_cast<int>(SendMessage(UDM_SETBASE, static_cast<WPARAM>(base))); }
};

class CProgressCtrl : public CWnd {
  DECLARE_DYNAMIC(CProgressCtrl)

 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  void SetRange32(int low, int high) { SendMessage(PBM_SETRANGE32, static_cast<WPARAM>(low), high); }
  // Answers the former position, not the new one, as OffsetPos and StepIt do too.
  int SetPos(int pos) { return static_cast<int>(SendMessage(PBM_SETPOS, static_cast<WPARAM>(pos))); }
  int GetPos() const { return static_cast<int>(SendMessage(PBM_GETPOS)); }
  int OffsetPos(int delta) { return static_cast<int>(SendMessage(PBM_DELTAPOS, static_cast<WPARAM>(delta))); }
  int SetStep(int step) { return static_cast<int>(SendMessage(PBM_SETSTEP, static_cast<WPARAM>(step))); }
  // Moves by the amount from SetStep. A step past the upper limit starts again from the low end
  // instead of stopping there.
  int StepIt() { return static_cast<int>(SendMessage(PBM_STEPIT)); }
};

class CToolTipCtrl : public CWnd {
  DECLARE_DYNAMIC(CToolTipCtrl)

 public:
  // A pop-up owned by `parent`'s window.
  BOOL Create(CWnd* parent, DWORD style = 0);
  // A tool for a whole window (no rectangle) or for a rectangle of it with a nonzero id;
  // LPSTR_TEXTCALLBACKW asks the window for the text each time.
  BOOL AddTool(CWnd* window, LPCWSTR text, const RECT* rect = nullptr, UINT_PTR id = 0);
  // The window and id must be those given to AddTool, as the control finds the tool by them; the
  // same holds for UpdateTipText.
  void DelTool(CWnd* window, UINT_PTR id = 0);
  void UpdateTipText(LPCWSTR text, CWnd* window, UINT_PTR id = 0);
  // Tools are added without TTF_SUBCLASS, so the control sees the mouse only through messages
  // relayed here, typically from the message loop before they are dispatched.
  void RelayEvent(LPMSG msg) { SendMessage(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(msg)); }
  void Activate(BOOL active) { SendMessage(TTM_ACTIVATE, static_cast<WPARAM>(active)); }
  // The delay is in milliseconds and travels in the low word, so it is limited to 16 bits.
  void SetDelayTime(UINT which, int delay) { SendMessage(TTM_SETDELAYTIME, which, MAKELPARAM(delay, 0)); }
  // Setting a width also lets tips break into several lines; -1 removes the limit. The answer is
  // the former width.
  int SetMaxTipWidth(int width) { return static_cast<int>(SendMessage(TTM_SETMAXTIPWIDTH, 0, width)); }
  int GetToolCount() const { return static_cast<int>(SendMessage(TTM_GETTOOLCOUNT)); }
  void Pop() { SendMessage(TTM_POP); }
  void Update() { SendMessage(TTM_UPDATE); }

 private:
  // A tool by window (id 0) or by a rectangle of the window with its own id.
  TOOLINFOW Tool(CWnd* window, UINT_PTR id, bool byRect) const;
};

class CComboBoxEx : public CWnd {
  DECLARE_DYNAMIC(CComboBoxEx)

 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  // An iItem of -1 appends the item. The answer is its index, or -1 on failure.
  int InsertItem(const COMBOBOXEXITEMW* item) { return static_cast<int>(SendMessage(CBEM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(item))); }
  int DeleteItem(int index) { return static_cast<int>(SendMessage(CBEM_DELETEITEM, static_cast<WPARAM>(index))); }
  // The caller sets mask and iItem first to say what to fetch, and supplies a buffer and its
  // length when asking for text.
  BOOL GetItem(COMBOBOXEXITEMW* item) const { return static_cast<BOOL>(SendMessage(CBEM_GETITEMW, 0, reinterpret_cast<LPARAM>(item))); }
  BOOL SetItem(const COMBOBOXEXITEMW* item) { return static_cast<BOOL>(SendMessage(CBEM_SETITEMW, 0, reinterpret_cast<LPARAM>(item))); }
  // Answers the list used before.
  HIMAGELIST SetImageList(CImageList* list);
  int GetCount() const { return static_cast<int>(SendMessage(CB_GETCOUNT)); }
  int GetCurSel() const { return static_cast<int>(SendMessage(CB_GETCURSEL)); }
  int SetCurSel(int index) { return static_cast<int>(SendMessage(CB_SETCURSEL, static_cast<WPARAM>(index))); }
  void ResetContent() { SendMessage(CB_RESETCONTENT); }
  // This handle and the one from GetEditCtrl belong to the control, so the caller must not destroy
  // them.
  HWND GetComboBoxCtrl() const { return reinterpret_cast<HWND>(SendMessage(CBEM_GETCOMBOCONTROL)); }
  HWND GetEditCtrl() const { return reinterpret_cast<HWND>(SendMessage(CBEM_GETEDITCONTROL)); }
};
