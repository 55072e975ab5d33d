#pragma once
// The list wizard: a list and its items, with the items' look under the mouse.
#include "insert/WizBase.h"

class CWizList : public CWizBase {
 public:
  static constexpr UINT kTemplateId = 197;
  static constexpr UINT kPageId = 122;
  explicit CWizList(CWnd* parent = nullptr) : CWizBase(kTemplateId, kPageId, parent) {}

  void UpdateSample() override;
  void RebuildSample();
  HRESULT OnButtonOK(IHTMLElement* element);

 protected:
  DECLARE_DHTML_EVENT_MAP()
};
