#pragma once
// The paragraph wizard: a paragraph's text, borders and placement, with its first letter and
// its first line, whose controls target placeholder classes the refresh moves onto the
// pseudo-elements.
#include "insert/WizBase.h"

class CWizP : public CWizBase {
 public:
  static constexpr UINT kTemplateId = 199;
  static constexpr UINT kPageId = 124;
  explicit CWizP(CWnd* parent = nullptr) : CWizBase(kTemplateId, kPageId, parent) {}

  void UpdateSample() override;
  // The inserted paragraph holds a text for the user to replace, not the sample's text.
  void SetSamplePlaceholder();
  HRESULT OnButtonOK(IHTMLElement* element);

 protected:
  DECLARE_DHTML_EVENT_MAP()
};
