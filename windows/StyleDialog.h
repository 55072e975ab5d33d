#pragma once
// CStyleDialog ("スタイル定義の作成", template 163 with page 162): composes CSS declaration
// text from the page's catalogue of properties. Each catalogue row's "追加" appends
// "name : value" to the definition text area; "採用" turns the lines into declaration text.
//
// Two uses: the main frame's one modeless instance (ShowModeless) applies the adopted text to
// the design view's selection at the chosen penetration level; modal instances on a caller's
// stack end with IDOK and hand the text back in m_strStyle (EditProperty: one property's
// value alone). UI thread only.
#include "foundation/FrameRoles.h"
#include "platform/mfc/String.h"
#include "windows/DefinitionDialog.h"

namespace engine {
class Element;
}  // namespace engine
class CDefinitionPage;

class CStyleDialog : public CDefinitionDialog {
  DECLARE_DYNCREATE(CStyleDialog)

 public:
  static constexpr UINT kTemplateId = 163;
  static constexpr UINT kPageId = 162;

  // Adopted over the design view it styles the page through the frame's roles, whose bars lend
  // the colour dialog (any may be null).
  explicit CStyleDialog(CWnd* parent = nullptr, const FrameRoles& roles = {});

  // The adopted declarations, "name:value" joined by ";".
  CString m_strStyle;
  // 1 (低), 2 (中) or 3 (高), read from the page at adoption.
  int m_nPenetration = 2;
  // Apply mode: adoption applies the text to the design selection. Set by ShowModeless.
  int m_bApplyToDesign = 0;
  int m_bHidePenetration = 0;
  // Only the row of m_strProperty is shown, without the category bar.
  int m_bSingleProperty = 0;
  CString m_strProperty;
  // Put into the definition text area when the page is ready.
  CString m_strInitial;

  // Shows the modeless dialog in apply mode, which it keeps from then on.
  void ShowModeless();
  // Runs the dialog for the one property named by its DOM style name; on IDOK m_strStyle holds
  // that property's value alone.
  INT_PTR EditProperty(LPCWSTR domName);

  // The definition text normalised into declaration text: one declaration per non-empty
  // line, blanks around the first colon removed, joined by ";".
  static CString NormaliseDefinition(const CString& text);
  // The value the adopted text gives the property: the value of its last declaration of that
  // name, else of the first declaration; empty for an empty text.
  static CString ValueForProperty(const CString& style, const CString& property);
  // The property name a row label holds: the text before its first "：" or ":", trimmed.
  static CString LabelProperty(const CString& labelText);

  // ---- Page (public for the dialog's tests) ----
  void OnButtonClick(engine::Element* button) override;
  void ShowCategory(char16_t letter);
  void Adopt();
  // OK, also by the Enter key, is adoption: the dialog never ends with IDOK without a text.
  void OnOK() override { Adopt(); }

 protected:
  void OnDocumentComplete(LPDISPATCH disp, LPCWSTR url) override;

 private:
  void ShowPenetration(const CDefinitionPage& page) const;
  void ShowCategoryBar(const CDefinitionPage& page) const;
  void ShowPropertyRows(const CDefinitionPage& page) const;
  void OnColorButton(engine::Element* button);
  void ApplyToDesign();

  FrameRoles m_roles;
};
