#pragma once
// CAttrDialog ("属性定義の作成", template and page 183): composes the attribute text of one
// element. Each attribute row's "追加" appends name="value" to the text box "ans"; "採用" ends
// the dialog and hands the box's text back. Run modally on the caller's stack in one of four
// modes: 1 one attribute (EditValue), 2 an element's attributes with the rows of the names the
// caller offers, 3 every row, 4 a preset text with a caption of its own. UI thread only.
#include "platform/mfc/Array.h"
#include "platform/mfc/String.h"
#include "windows/DefinitionDialog.h"

namespace engine {
class Element;
}  // namespace engine
class CDefinitionPage;

class CAttrDialog : public CDefinitionDialog {
  DECLARE_DYNCREATE(CAttrDialog)

 public:
  static constexpr UINT kPageId = 183;

  explicit CAttrDialog(CWnd* parent = nullptr);

  // After "採用": the box's text; after EditValue: the attribute's value alone.
  CString m_strResult;
  // Set: "採用" stores the result and leaves the dialog open.
  int m_bModeless = 0;
  int m_nMode = 3;
  CString m_strAttrName;                 // mode 1
  const CStringArray* m_pOffered = nullptr;  // modes 2 and 4: the names whose rows show
  CString m_strCaption;                  // mode 4
  CString m_strInitial;                  // mode 4
  // Modes 2 and 3: the attributes the box starts with, paired by index. Borrowed: the
  // caller keeps them alive until DoModal returns.
  const CStringArray* m_pGivenNames = nullptr;
  const CStringArray* m_pGivenValues = nullptr;

  // Runs mode 1 for one attribute; on IDOK m_strResult holds its value.
  INT_PTR EditValue(LPCWSTR name);
  void ShowModeless();

  // The value of the first attribute of an attribute text: after its first "=", up to the
  // closing quote when it starts with one, else the rest trimmed; &quot; reads as '"' and
  // &amp; as '&'. A
  // text without "=" is its own value.
  static CString FirstAttributeValue(const CString& text);
  // The key of a row label: its trimmed text cut before the first of the delimiters; empty
  // when no delimiter follows the name.
  static CString LabelKey(const CString& labelText, const char16_t* delimiters);

  // ---- Page (public for the dialog's tests) ----
  void OnButtonClick(engine::Element* button) override;
  void ShowRowsOfName(const CString& name);
  void ShowRowsOfNames(const CStringArray* names);
  void ShowAllRows();
  void AppendToAnswer(const CString& text);
  void AppendGivenAttributes();
  // OK, also by the Enter key, takes the box's text as "採用" does.
  void OnOK() override;

 protected:
  BOOL OnInitDialog() override;
  void OnDocumentComplete(LPDISPATCH disp, LPCWSTR url) override;

 private:
  CString GetRowName(engine::Element* row) const;
  void OnColorButton(engine::Element* button);
};
