#pragma once
// CTB_Gradation (dialog 318): the panel of "グラデーション". It edits the element's
// background-image as a linear gradient: colour stops on a rail (dragged along it, recoloured
// with a right click, duplicated or removed with a small plus/minus pop-up above the stop under
// the mouse), two dials for the direction and a box that shows it. Every change is written at
// once as "linear-gradient(direction,stops)" and the element's source follows.
//
// Threads: UI thread only.
#include "css/AnalGradation.h"
#include "element/ElementPtr.h"
#include "panels/TB_Base.h"
#include "panels/TB_Color.h"
#include "widgets/MyA_ColRail.h"
#include "widgets/MyA_Dials.h"
#include "widgets/MyA_Edit.h"
#include "widgets/MyA_PlusMinus.h"

class CTB_Gradation : public CTB_Base {
  DECLARE_DYNAMIC(CTB_Gradation)

 public:
  static constexpr UINT IDD = 318;

  explicit CTB_Gradation(CWnd* parent = nullptr);
  ~CTB_Gradation() override;

  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* msg) override;
  BOOL OwnsWindow(HWND hwnd) override;

  // Opens the colour panel for the stop; the colour chosen there goes to the stop itself.
  void EditStopColor(CMyA_ColHandle* handle);
  // Makes a right click on a stop of either gradient panel open that panel's colour panel.
  static void RegisterStopColorEditor();
  void LoadFromElement();
  // The direction, a comma and the stops ("to right,#000000 0%,#ffffff 100%").
  void BuildValue(CString& out) const;
  // Writes the value when it differs from the one written last.
  void Apply();

  IHTMLElement* GetElement() const { return m_element; }
  int GetHoveredStop() const { return m_hoveredStop; }

  CMyA_ColRail m_rail;
  CTB_Color m_colour;
  CMyAreaPop m_pop;
  CMyA_Dials m_dials;
  CMyA_Edit m_direction;

 protected:
  LRESULT OnAppNotify(WPARAM wParam, LPARAM lParam);
  void OnPaint();
  BOOL OnEraseBkgnd(CDC* dc);
  void OnMouseMove(UINT flags, CPoint point);
  // Shows the plus/minus pop-up above the stop under the point (client coordinates).
  void HoverAt(POINT point);
  void OnShowWindow(BOOL show, UINT status);
  DECLARE_MESSAGE_MAP()

 private:
  RECT m_popRect{0, 0, 30, 15};
  int m_hoveredStop = -1;
  CElementPtr m_element;
  CAnalGradation m_analyser;
  CString m_lastWritten;
};
