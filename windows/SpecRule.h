#pragma once
// CSpecRule ("特殊規則(@...)入力", template 188): the modeless dialog in which the at-rule
// text of CSS rule rows is written (the text of a row's at-rule column, such as "@media
// print "). It offers the keywords @media, @font-face, @charset and @page with their
// arguments, inserts keyword and argument at the caret of its text, and on OK writes the text
// into the at-rule cell of every selected row of the rule list that owns it, as one undo step.
// One instance per rule list, created with it; UI thread only.
#include "platform/mfc/String.h"
#include "windows/IAtRuleRows.h"
#include "widgets/BitDialog.h"

class CStrArray;

class IPageViews;

class CSpecRule : public CBitDialog {
  DECLARE_DYNAMIC(CSpecRule)

 public:
  static constexpr UINT kTemplateId = 188;
  // The column of the rule list that holds the at-rule text.
  static constexpr int kAtColumn = 6;
  // @charset offers the charsets of the views' charset service (none without views).
  explicit CSpecRule(CWnd* parent = nullptr, IPageViews* views = nullptr) : CBitDialog(kTemplateId, parent), m_views(views) {}

  void SetListView(IAtRuleRows* list) { m_pList = list; }
  IAtRuleRows* GetListView() const { return m_pList; }
  // Puts m_strText into the text box and shows the dialog.
  void ShowWithText();

  // The arguments a keyword offers; FALSE for a text that is no keyword of the list.
  static BOOL GetArguments(const CString& keyword, CStrArray& arguments, IPageViews* views = nullptr);
  // What "↓" inserts for a keyword and its argument.
  static CString InsertionText(const CString& keyword, const CString& argument);

  void OnRuleSelChange();
  void OnInsert();
  void OnOK() override;

  CString m_strText;  // shown in the text box by ShowWithText
  CString m_strRule;  // taken from it at OK

 protected:
  BOOL OnInitDialog() override;
  DECLARE_MESSAGE_MAP()

 private:
  IAtRuleRows* m_pList = nullptr;
  IPageViews* m_views;
};
