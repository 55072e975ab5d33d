#pragma once
// CIE3: the source display style dialog's page of wrap kinds: for every tag, whether the
// source puts its element on lines of its own and indents its content (1), only breaks the
// lines (3) or keeps it in the running text (2).
//
// Threads: UI thread only.
#include "source/SStylePage.h"

class CIE3 : public CSStylePage {
 public:
  static constexpr UINT kPageId = 289;
  CIE3() : CSStylePage(kPageId) {}

  void Fill() override;
  void Apply() override;

 protected:
  void OnButton(engine::Element* button) override;

 private:
  // One row per tag the settings know, made when the page's table is still empty.
  void EnsureRows();
};
