#pragma once
// CEditTableLive: the table bar of the main frame as far as the table commands need it: shown,
// it has a behaviour on every table of the design page; its twenty commands (ids 101 to 120)
// record an undo snapshot of the target table, run the table command and tell the main frame
// what changed. The bar's window, its buttons and its assist panels are not part of the editor
// yet: the values those panels would supply are the members below, at the panels' defaults.
//
// Threads: UI thread only.
#include "design/TableBehaviors.h"
#include "platform/mfc/String.h"

class CTableBA;

class CEditTableLive : public ITableBar {
 public:
  explicit CEditTableLive(IMainFrameHost* frame) : m_frame(frame) {}

  void ShowBar() override;
  void HideBar() override;
  int IsShown() const override { return m_shown; }
  void OnCommand(UINT id) override;
  // The design view's table behaviours; null without a view or without table editing.
  CTableBA* GetTableBA() const;

  // What the assist panels supply.
  int m_cutMode = 1;     // 1 shift left, 2 shift up
  int m_pasteMode = 1;   // 1 all, 2 content, 3 style
  int m_enlargeRows = 1;
  int m_enlargeColumns = 1;
  CString m_textColor, m_fontSize, m_fontFamily, m_textAlign, m_verticalAlign, m_backgroundColor;
  // Style, colour and width of the borders: left, top, right, bottom, between rows, between
  // columns. Empty texts change nothing.
  CString m_borderStyle[6], m_borderColor[6], m_borderWidth[6];
  int m_spacingDownStep = -1;
  int m_spacingUpStep = 1;

 private:
  void RunCellStyle(CTableBA& set);

  IMainFrameHost* m_frame;
  int m_shown = 0;
};
