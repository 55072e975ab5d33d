#pragma once
// The link wizard: padding, font size and target of a link, and its frame, text colour,
// decoration and background in its four states. The controls of each state target a
// placeholder class whose rule the refresh moves onto the state's pseudo-class.
#include "insert/WizBase.h"

class CStrArray;

class CWizLink : public CWizBase {
 public:
  static constexpr UINT kTemplateId = 195;
  static constexpr UINT kPageId = 121;
  explicit CWizLink(CWnd* parent = nullptr) : CWizBase(kTemplateId, kPageId, parent) {}

  void UpdateSample() override;
  void OnWizardButton() override;
  // The sample becomes a fresh link, not yet visited.
  void ResetSample();
  // Keeps the selectors that begin with "anchor" (without regard to case).
  static void KeepAnchorRules(CStrArray& selectors, CStrArray& declarations);
  static void RenameAnchorSelectors(const CString& name, CStrArray& selectors);
  HRESULT OnButtonOK(IHTMLElement* element);

 protected:
  DECLARE_DHTML_EVENT_MAP()
};
