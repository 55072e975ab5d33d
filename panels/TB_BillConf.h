#pragma once
// CTB_BillConf (dialog 272): the element caption panel. Four switches choose whether the design
// view draws the caption and frame of the selected element (red), of its parent (blue) and of
// its siblings (green), and whether the sizing bar may appear. The check marks are the lasting
// state of these options: the design view takes them over whenever it selects an element.
//
// Threads: UI thread only.
#include "panels/TB_Base.h"

class CTB_BillConf : public CTB_Base {
  DECLARE_DYNAMIC(CTB_BillConf)

 public:
  static constexpr UINT IDD = 272;
  static constexpr int IDC_SELECTED = 1006;
  static constexpr int IDC_PARENT = 1007;
  static constexpr int IDC_SIBLINGS = 1008;
  static constexpr int IDC_SIZING_BAR = 1009;

  explicit CTB_BillConf(CWnd* parent = nullptr) : CTB_Base(IDD, parent) {}
  ~CTB_BillConf() override;

  // All four switches start on, as the options they stand for do.
  BOOL OnInitDialog() override;
  int IsSwitchOn(int id) const;

 protected:
  DECLARE_MESSAGE_MAP()
  void OnSelected() { Flip(IDC_SELECTED); }
  void OnParent() { Flip(IDC_PARENT); }
  void OnSiblings() { Flip(IDC_SIBLINGS); }
  void OnSizingBar() { Flip(IDC_SIZING_BAR); }
  // Inverts the switch and passes its new state to the design view.
  void Flip(int id);
};
