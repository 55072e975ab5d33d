#pragma once
// The border-kind panels (dialog 211): a list of the five border kinds whose chosen entry is
// the parameter of the border-kind command of one side (left, right, top, bottom) or of all
// sides. Choosing an entry, even the one already chosen, runs the command at once: the panel
// reports the choice (APN_PANEL_DIRTY) and the main frame re-runs the panel's command.
//
// Threads: UI thread only.
#include "panels/TB_Base.h"

class CTB_LeftBorderType : public CTB_Base {
  DECLARE_DYNAMIC(CTB_LeftBorderType)

 public:
  static constexpr UINT IDD = 211;
  static constexpr int IDC_HEADING = 1098;
  static constexpr int IDC_KINDS = 1012;

  explicit CTB_LeftBorderType(CWnd* parent = nullptr) : CTB_Base(IDD, parent) {}
  ~CTB_LeftBorderType() override;

  // The word between the brackets of the chosen entry: "none", "dotted", "dashed", "solid" or
  // "double"; "" without a choice.
  CString& GetParameter(CString& out) override;
  BOOL OnInitDialog() override;

 protected:
  // Fills the list with the five kinds and chooses "実線 [solid]".
  void FillStyles();
  void OnStyleChosen();
  DECLARE_MESSAGE_MAP()
};

// The other sides and all sides differ only in their heading.
class CTB_RightBorderType : public CTB_LeftBorderType {
 public:
  BOOL OnInitDialog() override;
};
class CTB_TopBorderType : public CTB_LeftBorderType {
 public:
  BOOL OnInitDialog() override;
};
class CTB_BottomBorderType : public CTB_LeftBorderType {
 public:
  BOOL OnInitDialog() override;
};
class CTB_BorderType : public CTB_LeftBorderType {
 public:
  BOOL OnInitDialog() override;
};
