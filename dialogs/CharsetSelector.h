#pragma once
// The modal dialog in which the user picks a character set from the code pages the charset
// service knows, when a page or style sheet does not say which one it is written in. After
// IDOK the chosen code page and its web charset name are in m_codePage and m_charsetName.
#include <vector>

#include "platform/mfc/Dialog.h"
#include "platform/mfc/ListCtrl.h"
#include "platform/mfc/String.h"

struct MIMECPINFO;

class CCharsetSelector : public CDialog {
 public:
  static constexpr UINT kTemplateId = 179;
  static constexpr int kList = 1018;
  enum Column { kNameColumn = 0, kDescriptionColumn = 1, kCodeColumn = 2 };

  explicit CCharsetSelector(CWnd* parent = nullptr) : CDialog(kTemplateId, parent) {}

  // Runs the chooser modally: TRUE on OK with the chosen name and code page. The program
  // registers it as the application's charset chooser.
  static BOOL Choose(CWnd* parent, CString& charset, UINT& codePage);

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

  int m_sortColumn = kNameColumn;
  int m_codePage = 0;
  CString m_charsetName;
  // The list 1018, subclassed while the dialog exists.
  CListCtrl m_list;

 protected:
  void OnHeaderClick(NMHDR* header, LRESULT* result);
  // Sorts the rows ascending by m_sortColumn; the code column by number.
  void SortRows();
  DECLARE_MESSAGE_MAP()

 private:
  void FillCharsetList();
  void AddCharsetRow(const MIMECPINFO& info);
  void RenumberRows();
  static int CompareRows(LPARAM first, LPARAM second, LPARAM self);

  // The texts of the sort column by row index, while a sort runs.
  std::vector<CString> m_sortTexts;
};
