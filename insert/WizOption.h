#pragma once
// The select-box wizard: the font size and colours of a select box's options and group label.
#include "insert/WizBase.h"

class CWizOption : public CWizBase {
 public:
  static constexpr UINT kTemplateId = 198;
  static constexpr UINT kPageId = 123;
  explicit CWizOption(CWnd* parent = nullptr) : CWizBase(kTemplateId, kPageId, parent) {}

  void UpdateSample() override { ReadControls(); }
  HRESULT OnButtonOK(IHTMLElement* element);

 protected:
  DECLARE_DHTML_EVENT_MAP()
};
