#pragma once
// CSelectorDlg ("Selector Textの編集", template 185): edits the selector text of one CSS rule.
// The user types freely and inserts, at the caret, parts picked from four lists: the class
// names, ids and tag names of the page and its style sheets (read again each time a list
// drops down) and fixed combinators, attribute selectors and pseudo-classes. The caller puts
// the text in m_strSelector and reads m_strResult after IDOK. Modal; UI thread only.
#include "platform/mfc/Dialog.h"
#include "platform/mfc/String.h"

class CStrArray;
struct IHTMLDocument2;

class IPageViews;

class CSelectorDlg : public CDialog {
  DECLARE_DYNAMIC(CSelectorDlg)

 public:
  static constexpr UINT kTemplateId = 185;
  // The lists offer the names of the page the views show (none without views).
  explicit CSelectorDlg(CWnd* parent = nullptr, IPageViews* views = nullptr)
      : CDialog(kTemplateId, parent), m_views(views) {}

  CString m_strSelector;
  CString m_strResult;

  // The fixed list of the modifier box: the part to insert up to "（", an explanation after.
  static const char16_t* const kModifiers[];
  // The part of an entry that goes into the selector: the text before its first "（".
  static CString ModifierPart(const CString& entry);

  // What the design page and its style sheets name; without a page only the sheets' names.
  static void CollectClassNames(IHTMLDocument2* document, CStrArray& names);
  static void CollectIds(IHTMLDocument2* document, CStrArray& ids);
  static void CollectTagNames(IHTMLDocument2* document, CStrArray& names);

  void OnAddClass();
  void OnAddId();
  void OnAddTag();
  void OnAddModifier();
  void OnDropDownClass();
  void OnDropDownId();
  void OnDropDownTag();
  void OnDropDownModifier();

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void DoDataExchange(CDataExchange*) override {}
  DECLARE_MESSAGE_MAP()

 private:
  // Puts the text at the caret of the selector box; a selection there is kept, not replaced.
  void InsertText(const CString& text);
  CString ComboText(int id) const;
  void FillCombo(int id, const CStrArray& entries);

  IPageViews* m_views;
};
