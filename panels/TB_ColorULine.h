#pragma once
// CTB_ColorULine (dialog 256): the decorative line panel. It composes one border declaration
// under, over or around the selection from a line kind, a width in pixels, a position and the
// colour of its colour button. The main frame reads the declaration (GetParameter) and applies
// it; every choice in the panel, and every report of its colour button, makes it apply again.
//
// Threads: UI thread only.
#include "panels/TB_Base.h"
#include "panels/WColButton.h"

class CTB_ColorULine : public CTB_Base {
  DECLARE_DYNAMIC(CTB_ColorULine)

 public:
  static constexpr UINT IDD = 256;
  static constexpr int IDC_COLOUR = 1004;
  static constexpr int IDC_KIND = 1012;
  static constexpr int IDC_POSITION = 1013;
  static constexpr int IDC_WIDTH = 1014;

  explicit CTB_ColorULine(CWnd* parent = nullptr) : CTB_Base(IDD, parent) {}
  ~CTB_ColorULine() override;

  // "border-bottom: 1px solid #000" and the like; "border: ..." for the line all around.
  // Without a chosen width the width is 0.
  CString& GetParameter(CString& out) override;
  BOOL OwnsWindow(HWND hwnd) override;
  BOOL OnInitDialog() override;

  CWColButton m_colour;

 protected:
  DECLARE_MESSAGE_MAP()
  void OnChoice();
  // The line as chosen now: a style change of the side's property, or APN_PANEL_DIRTY to the
  // owner of a panel the frame gave no property.
  void ReportLine();
  LRESULT OnAppNotify(WPARAM wParam, LPARAM lParam);
};
