#pragma once
// CBT_InsHtml (dialog 270): where the caption bar's insert button puts the clipboard's HTML:
// as the first child of the bar's element, or directly before it (the choice it starts with).
//
// Threads: UI thread only.
#include "panels/TB_Base.h"

class CBT_InsHtml : public CTB_Base {
  DECLARE_DYNAMIC(CBT_InsHtml)

 public:
  static constexpr UINT IDD = 270;
  static constexpr int IDC_AS_CHILD = 1006;
  static constexpr int IDC_BEFORE = 1007;

  explicit CBT_InsHtml(CWnd* parent = nullptr) : CTB_Base(IDD, parent) {}
  ~CBT_InsHtml() override;

  // "before" while 1007 is checked, else "as_child".
  CString& GetParameter(CString& out) override;
  BOOL OnInitDialog() override;
};
