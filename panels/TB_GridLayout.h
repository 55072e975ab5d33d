#pragma once
// CTB_GridLayout (dialog 322): the panel of "グリッドレイアウト". It lays the element the design
// view acts on out as a grid in the engine's prefixed grid properties (display -ms-grid with
// -ms-grid-columns and -ms-grid-rows), or makes a new grid DIV inside it filled with numbered
// cells, and adds guide cells: grey DIVs of the class "Quorvane-Grid-Control" in an extra first
// row and column of 20 pixels that the grid overlay uses while the grid is edited on the page.
// "End of editing" takes the guide cells and their tracks away again.
//
// Threads: UI thread only.
#include "element/ElementPtr.h"
#include "panels/TB_Base.h"

class CTB_GridLayout : public CTB_Base {
  DECLARE_DYNAMIC(CTB_GridLayout)

 public:
  static constexpr UINT IDD = 322;
  static constexpr int IDC_ROWS = 1012;
  static constexpr int IDC_COLUMNS = 1013;
  static constexpr int IDC_CREATE = 1006;
  static constexpr int IDC_END = 1005;
  // The class of the guide cells.
  static constexpr const char16_t* kGuideClass = u"Quorvane-Grid-Control";

  explicit CTB_GridLayout(CWnd* parent = nullptr);
  ~CTB_GridLayout() override;

  BOOL OnInitDialog() override;

  // The element's inline display is -ms-grid.
  static BOOL IsGrid(const CElementPtr& element);
  // Some child of the element is a guide cell.
  static BOOL HasGuideCells(const CElementPtr& element);
  // Moves every child's numeric -ms-grid-column and -ms-grid-row by the amounts; values that
  // are no positive number stay as they are.
  static void ShiftCells(const CElementPtr& element, int columns, int rows);
  // The track list for a typed count: "20px" and count times " 10fr"; for a text that is no
  // positive number, "20px" in front of the current list (`current`).
  static CString TrackList(const CString& count, const CString& current);

  void OnCreate();
  void OnEndEditing();
  IHTMLElement* GetElement() const { return m_element; }

 protected:
  void SetGrid(BOOL guideTrackPresent);
  void AddGuideCells();
  void FillCells();
  void FitHeight();
  void Written();
  void OnShowWindow(BOOL show, UINT status);
  DECLARE_MESSAGE_MAP()

 private:
  CElementPtr m_element;
};
