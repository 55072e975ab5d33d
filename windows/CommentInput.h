#pragma once
// CCommentInput ("コメント入力", template 187): writes one comment into the comment column of
// the selected rows of its rule list, as one undo step. Each rule list owns one, modeless;
// the list opens it on a double click in the comment column with that cell as its text.
//
// Threads: UI thread only.
#include "platform/mfc/String.h"
#include "widgets/BitDialog.h"

class CHisListView;

class CCommentInput : public CBitDialog {
 public:
  CCommentInput() : CBitDialog(187, nullptr) {}
  void SetList(CHisListView* list) { m_list = list; }
  CHisListView* GetList() const { return m_list; }
  // The text put into the edit box, then the dialog is shown.
  void SetInitialText(const CString& text);
  void OnOK() override;
  // "/*" and "*/" around the trimmed text, unless it has them; an empty text stays empty.
  static CString NormaliseComment(const CString& text);
  // Column 5 of every selected row becomes the text.
  void WriteToSelectedRows(const CString& text);
  const CString& GetCommittedComment() const { return m_committed; }

 private:
  CHisListView* m_list = nullptr;
  CString m_committed;
  CString m_initial;
};
