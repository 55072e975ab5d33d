#pragma once
// CSizingWnd (dialog 282): the design view's sizing bar. When the mouse rests on the border of
// the selected element, the bar shows at the middle of the nearest edge with four buttons for
// that side: the width (left and right) or height (top and bottom), and the side's padding,
// margin and border. Resting on a button opens its slider, bound to the element's property;
// moving the slider changes the element at once and the source follows.
//
// CSizeAssists: the bar's registry of its fourteen slider panels.
//
// Threads: UI thread only, like the design view that owns the bar.
#include "design/ISizingBar.h"
#include "element/ElementPtr.h"
#include "panels/Assists.h"
#include "panels/ButtonsWnd.h"

class CDesignView;

class CSizeAssists : public CAssists {
 public:
  using CAssists::CAssists;
  void CreatePanels() override;
  // Shows the id's panel beside the button rectangle shrunk by 2 pixels; an id without panel
  // hides them all.
  void ShowPanelFor(int commandId, const RECT* anchor) override;
};

class CSizingWnd : public CButtonsWnd, public ISizingBar {
  DECLARE_DYNAMIC(CSizingWnd)

 public:
  static constexpr UINT IDD = 282;
  static constexpr UINT kBitmap = 282;
  static constexpr int kFirstId = 100;  // the buttons are 101 to 114
  static constexpr int kButtonSize = 24;
  static constexpr COLORREF kBackground = 0xBF68FF;

  CSizingWnd();
  ~CSizingWnd() override;

  // Makes the hidden bar as a child of the view; FALSE when the window cannot be made.
  BOOL CreateInView(CDesignView* view);

  // ---- ISizingBar ----
  void SetTarget(IHTMLElement* element) override;
  void Detach() override;
  void SetEnabled(int enabled) override { m_enabled = enabled; }
  int IsEnabled() const override { return m_enabled; }

  // 1 left, 2 right, 3 top, 4 bottom: the side a button serves.
  static int SideOfId(int id);
  // The side of the edge whose middle is nearest to `point` (top, right, bottom, left win ties
  // in that order) and that middle.
  static int NearestSide(const RECT& element, POINT point, POINT& middle);

  // Places the bar at the target's edge nearest to the mouse (given in the page window's
  // client coordinates) with the buttons of that side.
  void Place(POINT mouse);

  // ---- overrides of the button panel ----
  void LoadTips() override;
  RECT& Layout(RECT& bounds) override;
  void FitToButtons() override {}
  void CreateAssistList() override;
  int OnForwardedClick(const MSG& msg) override;
  void OnForwardedMove(const MSG& msg) override;
  void OnChildSliderReleased(CTB_Base* child, int detail) override;
  void OnChildValueEdited(CTB_Base* child, int detail) override;
  BOOL OnInitDialog() override;

  const CElementPtr& GetTarget() const { return m_target; }
  int GetSide() const { return m_side; }

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  DECLARE_MESSAGE_MAP()
  LRESULT OnAppNotify(WPARAM wParam, LPARAM lParam);
  BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
  HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);

  // Binds a panel that was just shown to its property of the target.
  void BindPanel(CTB_Base* panel);
  // The target's source written again, through the main frame.
  void Refresh();
  // The page window the target lies in; null without one.
  HWND PageWindow() const;

  CDesignView* m_view = nullptr;  // not owned; the bar is its child
  CButtonArray m_holder[4];       // size, padding, margin, border: the bar's buttons, not owned
  CElementPtr m_target;
  int m_side = -1;
  HBRUSH m_brush = nullptr;
  int m_enabled = 1;
};

// A new sizing bar made hidden in the view, editing the page through the frame's roles; null
// when its window cannot be made. The program registers a maker that calls it.
std::unique_ptr<ISizingBar> MakeSizingBar(CDesignView* view, const FrameRoles& roles);
