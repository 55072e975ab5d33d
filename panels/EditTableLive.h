#pragma once
// CEditTableLive (dialog 238): the table bar of the main frame, a tool window with twenty icon
// buttons (ids 101 to 120), each running one table command on the design page, and assist
// panels beside some of them that hold the commands' options. While the bar is shown every
// table of the design page carries a table behaviour, so that cells can be selected with the
// mouse; a command works on the table holding the cell selection (else the page's only table),
// records an undo snapshot of it first and then tells the main frame what changed.
//
// Threads: UI thread only.
#include "design/TableBehaviors.h"
#include "panels/ButtonsWnd.h"

class CTableBA;
class CTL_CellStyle;
class IMainFrameHost;

class CEditTableLive : public CButtonsWnd, public ITableBar {
  DECLARE_DYNAMIC(CEditTableLive)

 public:
  static constexpr UINT IDD = 238;
  static constexpr UINT kBitmap = 241;
  static constexpr int kFirstId = 100;  // the buttons are 101 to 120
  static constexpr int kButtonCount = 20;
  static constexpr int kButtonSize = 24;

  explicit CEditTableLive(IMainFrameHost* frame);
  ~CEditTableLive() override;

  // Makes the hidden bar owned by `owner` (the main frame's window; may be null).
  BOOL CreateBar(CWnd* owner);

  // ---- ITableBar ----
  // Shown: behaviours on the tables that are on the page now, then the window.
  void ShowBar() override;
  void HideBar() override;
  int IsShown() const override { return m_shown; }
  // Runs the button's command as a press does.
  void OnCommand(UINT id) override;

  // ---- the bar's own operations ----
  void LoadTips() override;
  void CreateAssistList() override;
  CDialog* GetAssistPanel(int commandId) const { return CButtonsWnd::GetAssistPanel(commandId); }
  // The design view's table behaviours; null without a view or without table editing.
  CTableBA* GetTableBA() const;
  BOOL OnInitDialog() override;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnCancel() override;

 private:
  template <class Panel>
  Panel* Assist(int commandId) const;
  void RunCommand(UINT id);
  void RunCellStyle(CTableBA& set, CTL_CellStyle* panel);
  // The step of the spacing button `id` (118 down, 119 up) as its panel holds it.
  int SpacingStep(UINT id) const;
  // Marks the page modified and brings the table's source up to date.
  void NotifyChanged(IHTMLElement* table);
  // Puts the bar at the design view's top right corner the first time it is shown.
  void PlaceFirstTime();

  IMainFrameHost* m_frame;
  int m_shown = 0;
  int m_placed = 0;
};

// Registers the table bar's maker for the main frame (start-up and tests that drive the whole
// editor); a maker already registered stays.
void RegisterTableBar();
