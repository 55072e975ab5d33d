#pragma once
// CToolBarCustom: the small modeless dialog through which the user edits the main window's
// tool bars. It lists every button the tool-bar resource offers; an entry dragged from the
// list onto a bar adds that button there. While it is shown, the set is being customised: the
// bars' own buttons can be dragged too (and so removed). OK, Cancel and the close box hide it
// and end the customising.
//
// Threads: UI thread only.
#include "platform/mfc/Dialog.h"
#include "platform/mfc/ListCtrl.h"

class CToolBars;

class CToolBarCustom : public CDialog {
 public:
  explicit CToolBarCustom(CWnd* parent = nullptr);
  ~CToolBarCustom() override;

  // The set whose customising flag the dialog ends, and whose marks it clears.
  void SetToolBars(CToolBars* bars) { m_bars = bars; }
  // Creates the dialog's window, hidden.
  BOOL CreateHidden(CWnd* parent);

  BOOL OnInitDialog() override;
  void InsertColumn();
  // One entry per button of the set's first bar (which still holds the whole resource): its
  // status-bar prompt, its picture and its command as item data.
  void FillButtonList(CToolBars& bars);
  void OnOK() override;
  void OnCancel() override;
  void ClearInsertMarks();

  void OnShowWindow(BOOL show, UINT status);
  void OnSysCommand(UINT id, LPARAM lParam);
  void OnBeginDrag(NMHDR* header, LRESULT* result);

  CListCtrl& GetList() { return m_list; }

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  static const AFX_MSGMAP* GetThisMessageMap();
  const AFX_MSGMAP* GetMessageMap() const override;

 private:
  CToolBars* m_bars = nullptr;
  CListCtrl m_list;
};

constexpr UINT kToolBarCustomDialog = 208;
constexpr UINT kToolBarCustomList = 1018;
