#pragma once
// CSplitterWnd: a static grid of panes (one row by two columns, two rows by one column, …)
// separated by bars the user drags to share the space between them.
#include <vector>

#include "platform/mfc/Wnd.h"

struct CCreateContext;

class CSplitterWnd : public CWnd {
  DECLARE_DYNAMIC(CSplitterWnd)

 public:
  CSplitterWnd();

  // The grid window itself, filling the parent frame's pane slot `id`.
  virtual BOOL CreateStatic(CWnd* parent, int rows, int cols, DWORD style = WS_CHILD | WS_VISIBLE,
                            UINT id = AFX_IDW_PANE_FIRST);
  // A view of class `viewClass` (made by its run-time class) in the cell; `initialSize` gives
  // the column's width and the row's height wanted.
  virtual BOOL CreateView(int row, int col, const CRuntimeClass* viewClass, SIZE initialSize,
                          CCreateContext* context);
  int GetRowCount() const { return m_nRows; }
  int GetColumnCount() const { return m_nCols; }
  CWnd* GetPane(int row, int col) const;
  int IdFromRowCol(int row, int col) const { return static_cast<int>(AFX_IDW_PANE_FIRST) + row * 16 + col; }
  BOOL IsChildPane(CWnd* wnd, int* row, int* col) const;
  // The frame's active view when it is one of the panes (else the pane with the focus).
  virtual CWnd* GetActivePane(int* row = nullptr, int* col = nullptr);
  virtual void SetActivePane(int row, int col, CWnd* wnd = nullptr);
  void SetColumnInfo(int col, int ideal, int minimum);
  void GetColumnInfo(int col, int& current, int& minimum) const;
  void SetRowInfo(int row, int ideal, int minimum);
  void GetRowInfo(int row, int& current, int& minimum) const;
  virtual void RecalcLayout();

  // Commands and notifications from the panes go on to the frame.
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

  void OnPaint();
  void OnSize(UINT type, int cx, int cy);
  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
  void OnCaptureChanged(CWnd* wnd);

  int m_cxSplitter = 6;  // the width of a vertical bar
  int m_cySplitter = 6;  // the height of a horizontal bar

 protected:
  static const AFX_MSGMAP* GetThisMessageMap();
  const AFX_MSGMAP* GetMessageMap() const override;

  struct RowColInfo {
    int nMinSize = 0;
    int nIdealSize = 0;
    int nCurSize = 0;
  };
  int m_nRows = 0;
  int m_nCols = 0;
  std::vector<RowColInfo> m_pRowInfo;
  std::vector<RowColInfo> m_pColInfo;

 private:
  // The bar under a client point: a column bar (after column index) or a row bar.
  bool HitBar(CPoint point, bool& vertical, int& index) const;
  void Layout(std::vector<RowColInfo>& info, int total, int bar);
  bool m_bTracking = false;
  bool m_bTrackVertical = false;
  int m_nTrackIndex = 0;
  int m_nTrackOffset = 0;  // where in the bar the drag started
};
