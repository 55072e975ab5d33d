#pragma once
// CTB_Gradation (dialog 318): the panel of "グラデーション". It edits the element's
// background-image as a linear gradient: the colour stops on the rail every gradient panel has
// (GradientStopsPanel.h), two dials for the direction and a box that shows it. Every change is written at
// once as "linear-gradient(direction,stops)" and the element's source follows.
//
// Threads: UI thread only.
#include "panels/GradientStopsPanel.h"
#include "widgets/MyA_Dials.h"
#include "widgets/MyA_Edit.h"

class CTB_Gradation : public CGradientStopsPanel {
  DECLARE_DYNAMIC(CTB_Gradation)

 public:
  static constexpr UINT IDD = 318;

  explicit CTB_Gradation(CWnd* parent = nullptr);
  ~CTB_Gradation() override;

  BOOL OnInitDialog() override;

  void LoadFromElement() override;
  // The direction, a comma and the stops ("to right,#000000 0%,#ffffff 100%").
  void BuildValue(CString& out) const;
  // Writes the value when it differs from the one written last.
  void Apply();

  CMyA_Dials m_dials;
  CMyA_Edit m_direction;

 protected:
  void DispatchToWidgets(MSG* msg, POINT at) override;
  LRESULT OnAppNotify(WPARAM wParam, LPARAM lParam);
  void OnPaint();
  DECLARE_MESSAGE_MAP()
};
