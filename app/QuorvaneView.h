#pragma once
// CQuorvaneView: the class library's view class of the program. Like CQuorvaneDoc it is never
// made; the main frame builds the real design and source views itself.
#include "platform/mfc/HtmlView.h"

class CQuorvaneView : public CHtmlView {
  DECLARE_DYNCREATE(CQuorvaneView)

 public:
  void OnDraw(CDC*) override {}
};
