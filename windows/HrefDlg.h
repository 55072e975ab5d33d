#pragma once
// CHrefDlg ("外部CSSファイルを指定（相対パス）", template 186): sets the href cell of the
// selected rows of its rule list, so the rows move to another style sheet when the rules are
// saved. The user picks an href the list uses, types one, drops a file or browses for one; a
// file becomes a reference relative to the page. Each rule list owns one, modeless.
//
// Threads: UI thread only.
#include <array>

#include "foundation/MoveWnd.h"
#include "platform/win/ShellDrop.h"
#include "text/StrArray.h"
#include "widgets/BitDialog.h"

class CHisListView;

class CHrefDlg : public CBitDialog {
 public:
  CHrefDlg() : CBitDialog(186, nullptr) {}
  void SetOwnerList(CHisListView* list) { m_list = list; }
  BOOL OnInitDialog() override;
  // Refreshes, then shows the dialog.
  void Show();
  void Refresh() override;
  void OnOK() override;
  // Every href cell of the owner list, top to bottom, each text once.
  void CollectHrefs(CStrArray& hrefs) const;
  // A URL ("http", "mail", "ftp") as it is; a path or file URL as a reference relative to the
  // page's URL (as a file URL when there is no page).
  static CString RelativeToPage(const CString& name, const CString& page);
  // The address of the page the CSS window of the owner list edits; "" without one.
  CString PageUrl() const;
  // What a file dropped on the dialog or chosen with the browse button makes of the edit field.
  void TakeFileName(const CString& path);

  CString m_currentHref;
  CString m_chosenHref;
  CStrArray m_knownHrefs;

 protected:
  void OnBrowse();
  void OnDropFiles(HDROP drop);
  LRESULT OnDropFilesMessage(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  CHisListView* m_list = nullptr;
  std::array<CMoveWnd, 4> m_anchored;
};
