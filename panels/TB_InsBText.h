#pragma once
// CTB_InsBText (dialog 224): which block the text-block button inserts: div, p, address or
// blockquote. The frame makes an empty element of the chosen tag at the source caret.
//
// Threads: UI thread only.
#include "panels/TB_Base.h"

class CTB_InsBText : public CTB_Base {
  DECLARE_DYNAMIC(CTB_InsBText)

 public:
  static constexpr UINT IDD = 224;
  static constexpr int IDC_DIV = 1006;
  static constexpr int IDC_ADDRESS = 1007;
  static constexpr int IDC_P = 1008;
  static constexpr int IDC_BLOCKQUOTE = 1009;

  explicit CTB_InsBText(CWnd* parent = nullptr) : CTB_Base(IDD, parent) {}
  ~CTB_InsBText() override;

  // The tag name of the checked block; empty when none is checked.
  CString& GetParameter(CString& out) override;
  BOOL OnInitDialog() override;
};
