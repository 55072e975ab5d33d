#pragma once
// CIE1: the source display style dialog's page of category styles: one text area per
// colouring class holding its CSS, with buttons that bring back the stored text or the
// built-in one.
//
// Threads: UI thread only.
#include "source/SStylePage.h"

class CIE1 : public CSStylePage {
 public:
  static constexpr UINT kPageId = 286;
  CIE1() : CSStylePage(kPageId) {}

  void Fill() override;
  void Apply() override;

 protected:
  void OnButton(engine::Element* button) override;
};
