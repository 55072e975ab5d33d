#pragma once
// The table wizard: a table of up to six rows and columns with an optional header and footer
// row, the borders and backgrounds of the table, its cells and the header and footer cells,
// and the spacing between cells. The sample table is rebuilt from the controls on every refresh.
#include "insert/WizBase.h"

class CWizTable : public CWizBase {
 public:
  static constexpr UINT kTemplateId = 194;
  static constexpr UINT kPageId = 120;
  explicit CWizTable(CWnd* parent = nullptr) : CWizBase(kTemplateId, kPageId, parent) {}

  void UpdateSample() override;
  HRESULT OnButtonOK(IHTMLElement* element);

 protected:
  DECLARE_DHTML_EVENT_MAP()
};
