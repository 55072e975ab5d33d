#pragma once
// The resizable modal dialog that keeps the user's list of document type declarations
// (description and declaration pairs, stored percent-encoded in the settings) and either
// puts the one in its edit box in front of the page's root element (insertion mode) or hands
// it back to the settings dialog (choice mode). The list is saved whenever it closes.
#include "platform/mfc/Dialog.h"
#include "platform/mfc/ListCtrl.h"
#include "platform/mfc/String.h"


class CDoctypeDlg : public CDialog {
 public:
  static constexpr UINT kTemplateId = 182;
  static constexpr int kEdit = 1016;
  static constexpr int kList = 1018;
  static constexpr int kUpdateItem = 4;
  static constexpr int kAddItem = 3;
  enum Mode { kInsertMode = 1, kChoiceMode = 2 };

  explicit CDoctypeDlg(CWnd* parent = nullptr) : CDialog(kTemplateId, parent) {}

  // Runs the dialog in the given mode; IDOK or IDCANCEL. `chosen` receives the edit box's
  // text on OK (in insert mode never blank: a blank text ends with IDCANCEL). The program registers it for the frame and the settings dialog.
  static INT_PTR Run(CWnd* parent, int mode, CString& chosen);

  // Both texts of a stored pair are kept with "%", "/", blanks and no-break spaces escaped.
  static CString EncodeStored(const CString& text);
  static CString DecodeStored(const CString& text);

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

  // Asks whether the row goes; on Yes it is deleted and the answer is true.
  bool ConfirmDelete(int row);
  // Hands every row, in list order, to the settings.
  void SaveList();

  int m_clientWidth = 0;
  int m_clientHeight = 0;
  RECT m_windowRect{0, 0, 0, 0};
  RECT m_listRect{0, 0, 0, 0};
  int m_chosenRow = -1;
  int m_mode = kInsertMode;
  CString m_chosenText;
  CListCtrl m_list;

 protected:
  void OnSize(UINT type, int cx, int cy);
  void OnGetMinMaxInfo(MINMAXINFO* info);
  void OnListClick(NMHDR* header, LRESULT* result);
  void OnEndLabelEdit(NMHDR* header, LRESULT* result);
  void OnUpdateItem();
  void OnAddItem();
  DECLARE_MESSAGE_MAP()

 private:
  void FillList();
  // The edit box's text trimmed at both ends, with every character below U+0020 removed.
  CString CleanedEditText() const;
  bool HasLayout() const { return m_clientWidth != 0 || m_clientHeight != 0; }
};
