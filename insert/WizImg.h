#pragma once
// The image wizard: an image's file, display, alignment, borders and margins, shown among text.
#include "insert/WizBase.h"

class CWizImg : public CWizBase {
 public:
  static constexpr UINT kTemplateId = 200;
  static constexpr UINT kPageId = 125;
  explicit CWizImg(CWnd* parent = nullptr) : CWizBase(kTemplateId, kPageId, parent) {}

  void UpdateSample() override;
  // Replaces the sample image by a copy of itself, so that a new file is loaded and shown.
  void RecreateSampleImage();
  HRESULT OnButtonOK(IHTMLElement* element);

 protected:
  DECLARE_DHTML_EVENT_MAP()
};
