#pragma once
// CIE2: the source display style dialog's page of per-tag overrides: a list of items, each
// a tag, a colouring class and the CSS that class takes inside that tag. The page holds one
// item; the others are copies of it.
//
// Threads: UI thread only.
#include "source/SStylePage.h"

class CIE2 : public CSStylePage {
 public:
  static constexpr UINT kPageId = 287;
  CIE2() : CSStylePage(kPageId) {}

  void Fill() override;
  void Apply() override;

 protected:
  void OnButton(engine::Element* button) override;

 private:
  engine::Element* List() const;
  // A copy of the list's first item, emptied, put before `before` (null: at the end).
  engine::Element* NewItem(engine::Element* list, engine::Node* before);
  void ClearItem(engine::Element* item);
  // The tag list of the page's first item offers every tag the settings know.
  void EnsureTagOptions(engine::Element* list);
};
