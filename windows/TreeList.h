#pragma once
// CTreeList: a custom-drawn child window showing a tree of rows in one tree column followed by
// text columns, painted off screen and copied in one piece. It scrolls by pixels in both
// directions and tells its parent the horizontal offset (WM_APP_NOTIFY, APN_TREELIST_NOTIFY)
// so that a header above it can follow (the offset in lParam). The only user action is opening and closing rows with
// the mouse; there is no selection, no keyboard and no editing.
//
// Threads: UI thread only.
#include <string>
#include <unordered_map>

#include "foundation/AppNotify.h"
#include "platform/mfc/Wnd.h"
#include "text/IntArray.h"
#include "widgets/ColorF.h"
#include "widgets/MyArea.h"
#include "windows/TLRow.h"


class CTreeList : public CWnd {
  DECLARE_DYNCREATE(CTreeList)

 public:
  CTreeList();
  ~CTreeList() override;

  // Creates the (hidden) window; its owner shows it.
  BOOL Create(CWnd* parent, const RECT& rect, UINT id);
  // A row with its tree text and cells: top-level without a parent, else the parent's last
  // child (child flag set) or the row's next sibling (flag clear). Nothing is repainted.
  CTLRow* AddRow(CTLRow* parent, LPCWSTR text, const CStrArray& cells, BOOL asChild);
  // Deletes the first row of the flat list with its descendants.
  void DeleteFirstRow();
  void SetColumnWidths(const CIntArray& widths);
  // 0 the tree column, n the list column n - 1; repaints at once, keeping the content's
  // horizontal offset in pixels, and tells the header the offset.
  void SetColumnWidth(int index, int width);
  void UpdateScrollBars();
  void UpdateVScrollBar();
  void UpdateHScrollBar();
  // The layout every paint starts with: content size, the visible band, column rectangles and
  // shown indexes.
  void RecalcLayout();
  void SetColors();

  int HorizontalOffset() const { return static_cast<int>(m_contentWidth * m_hPos); }
  int VerticalOffset() const { return static_cast<int>(m_contentHeight * m_vPos); }
  int TreeColumnWidth() const { return m_treeArea.right - m_treeArea.left; }
  void RedrawNow();
  // The height of a cell text in the rows' face; 0 before the window exists.
  int TextHeight(const CString& text);

  BOOL PreTranslateMessage(MSG* msg) override;
  void PostNcDestroy() override {}
  void OnPaint();
  void OnSize(UINT type, int cx, int cy);
  void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
  void OnHScroll(UINT code, UINT pos, CScrollBar* bar);

  // The fields rows read while they draw.
  CMyRect m_treeArea;
  CIntArray m_columnWidths;
  CTLRows m_rows{this};
  int m_indent = 10;
  CColorF m_background;
  int m_shading = 1;
  int m_columnShift = -2;
  int m_rowShift = -2;
  int m_columnAlpha = 100;
  CColorF m_gridColour;
  double m_vPos = 0;
  double m_hPos = 0;
  double m_hPage = 1;
  double m_vPage = 1;
  int m_contentHeight = 0;
  int m_contentWidth = 0;
  CMyRect m_clientRect;
  int m_firstDrawn = 0;
  int m_lastDrawn = 0;
  RECT m_treeColumnRect{};
  RECT m_listAreaRect{};
  int m_defaultRowHeight = 30;

 protected:
  DECLARE_MESSAGE_MAP()

 private:
  // Moves the position by d pixels within 0 .. content.
  static void ScrollBy(double& position, int contentSize, int d);

  // Heights by text: a trace repeats its texts (a rule's declarations under every property it
  // sets, the same rules for the next element chosen), and each is measured once. Bounded by
  // kMeasuredTexts, past which it starts again.
  std::unordered_map<std::u16string, int> m_textHeights;
  static constexpr std::size_t kMeasuredTexts = 4096;
};
