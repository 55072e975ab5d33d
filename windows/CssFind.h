#pragma once
// CCssFind ("Css Finder", template 189): finds a text in the cells of its rule list and
// selects the rows found or copies them to the CSS window's lower list. Each rule list owns
// one, modeless; its choices stay while it is hidden and shown again.
//
// Threads: UI thread only.
#include "platform/mfc/Array.h"
#include "platform/mfc/String.h"
#include "widgets/BitDialog.h"

class CHisListView;
class CListCtrl;

class CCssFind : public CBitDialog {
 public:
  enum Match { kContains = 0, kWholeWord = 1 };
  enum Action { kSelect = 0, kCopyToLower = 1 };

  CCssFind() : CBitDialog(189, nullptr) {}
  void SetOwnerList(CHisListView* list) { m_list = list; }
  BOOL OnInitDialog() override;
  // Opens centred on the CSS window; shown already, it stays where it is.
  void Show();
  void OnOK() override;

  // Searches the owner list with the dialog's settings and acts on the hits.
  void Search(const CString& text);
  // The rows whose cells match, once per matching cell; column -1 searches every column.
  static void FindRows(CListCtrl& list, int columns, const CString& text, int column, Match match, BOOL matchCase,
                       CArray<int>& hits);
  static BOOL CellMatches(const CString& cell, const CString& text, Match match, BOOL matchCase);
  static BOOL IsDelimiter(char16_t ch);

 private:
  CHisListView* m_list = nullptr;
};
