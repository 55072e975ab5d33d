#pragma once
// CTL_Paste (dialog 248): the table bar's paste option: the copied cells' content and
// attributes, the content only, or the attributes (style) only.
//
// Threads: UI thread only.
#include "panels/TB_Base.h"

class CTL_Paste : public CTB_Base {
  DECLARE_DYNAMIC(CTL_Paste)

 public:
  static constexpr UINT IDD = 248;
  static constexpr int IDC_ALL = 1006;
  static constexpr int IDC_CONTENT = 1008;
  static constexpr int IDC_STYLE = 1007;

  explicit CTL_Paste(CWnd* parent = nullptr) : CTB_Base(IDD, parent) {}
  ~CTL_Paste() override;

  // 1 everything (also before the window exists), 2 the content, 3 the style.
  int GetPasteMode() const;
  BOOL OnInitDialog() override;
};
