#pragma once
// CGradientStopsPanel: what the linear and the radial gradient panels share. The colour stops
// on a rail (dragged along it, recoloured with a right click through the colour panel,
// duplicated or removed with a small plus/minus pop-up above the stop under the mouse), the
// element the panel edits, and the gradient text it wrote last, so that an unchanged value is
// not written again. Each panel adds its own widgets and builds its own gradient text.
//
// Threads: UI thread only.
#include "css/AnalGradation.h"
#include "element/ElementPtr.h"
#include "panels/TB_Base.h"
#include "panels/TB_Color.h"
#include "widgets/MyA_ColRail.h"
#include "widgets/MyA_PlusMinus.h"

class CGradientStopsPanel : public CTB_Base {
  DECLARE_DYNAMIC(CGradientStopsPanel)

 public:
  CGradientStopsPanel(UINT idd, CWnd* parent);
  ~CGradientStopsPanel() override;

  BOOL PreTranslateMessage(MSG* msg) override;
  BOOL OwnsWindow(HWND hwnd) override;

  // Opens the colour panel over the stop; the colour chosen there goes to the stop itself.
  void EditStopColor(CMyA_ColHandle* handle);
  // Makes a right click on a stop of any gradient panel open that panel's colour panel.
  static void RegisterStopColorEditor();
  // Reads the element's background-image into the panel's widgets.
  virtual void LoadFromElement() = 0;

  IHTMLElement* GetElement() const { return m_element; }
  int GetHoveredStop() const { return m_hoveredStop; }

  CMyA_ColRail m_rail;
  CTB_Color m_colour;
  CMyAreaPop m_pop;

 protected:
  // Makes the rail across the top of the panel, the colour panel and the pop-up.
  void CreateStops();
  // The panel's own widgets take the mouse message too (client coordinates of the panel).
  virtual void DispatchToWidgets(MSG* msg, POINT at) = 0;
  // Duplicates or removes the hovered stop for the pop-up's codes; false for any other code.
  bool OnStopPopCode(WPARAM code);
  // Writes "function(value)" as the element's background-image unless it is what was written
  // last; the panel is marked dirty either way.
  void WriteGradient(const char16_t* function, const CString& value);

  void OnMouseMove(UINT flags, CPoint point);
  // Shows the plus/minus pop-up above the stop under the point (client coordinates).
  void HoverAt(POINT point);
  void OnShowWindow(BOOL show, UINT status);
  BOOL OnEraseBkgnd(CDC* dc);
  DECLARE_MESSAGE_MAP()

  CElementPtr m_element;
  CAnalGradation m_analyser;

 private:
  RECT m_popRect{0, 0, 30, 15};
  int m_hoveredStop = -1;
  CString m_lastWritten;
};
