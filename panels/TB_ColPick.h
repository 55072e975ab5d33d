#pragma once
// CTB_ColPick: a scrolling palette of colour swatches (dialog 216): a grid of cells drawn in
// one owner-drawn child (CTB_pick_w over button 1100), a hover frame, a floating tip with the
// colour's name and a larger swatch (CTipDialog, dialog 192), and a vertical scroll bar (1101).
// A click chooses the framed cell and sends APN_COLOR_PICKED to the panel's parent, which reads
// the choice at once. It shows whatever list it is given: the page's colours, the named colours or
// the web-safe palette. The colour panel holds one as its pop-up list.
//
// Threads: UI thread only.
#include "panels/TB_Base.h"
#include "platform/mfc/Dc.h"
#include "platform/mfc/GdiObject.h"
#include "platform/mfc/ControlWnds.h"
#include "text/HtmlStr.h"

class CTB_ColPick;

// The palette's cell metrics and drawing.
class CMyDC : public CDC {
 public:
  int m_cellWidth = 20;
  int m_cellHeight = 10;
  int m_gap = 5;  // between cells; also the distance of a frame from its cell
  int m_columns = 10;
  HWND m_window = nullptr;
  int m_hover = -1;
  int m_mark = -1;

  // Entry i's cell and frame at the scroll offset.
  RECT CellRect(int index, int scroll) const;
  RECT FrameRect(int index, int scroll) const;
  // The entry under a palette point (gaps count for the cell left of and above them); -1
  // right of the last column. Callers check the result against the list size.
  int HitTest(POINT point, int scroll) const;
  int GetContentHeight(int count) const;

  void FillBackground(const RECT& client);
  void DrawCells(const CHtmlStr::CColAr& colours, int scroll);
  void DrawCell(int index, COLORREF colour, int scroll);
  // A dotted frame that inverts what lies under it: drawn twice it is gone.
  void DrawFrame(int index, int scroll);
  void DrawHoverFrame(int scroll);
  void DrawMarkFrame(int scroll);
  // Moves the hover frame to `index`, erasing the old one.
  void SetHover(int index, int scroll);
  void SetMark(int index) { m_mark = index; }
  void ClearMark() { m_mark = -1; }
  void ClipToWindow();
};

// The tip pop-up: the colour's name on top, a swatch of it below (static 1127).
class CTipDialog : public CDialog {
 public:
  static constexpr UINT IDD = 192;
  static constexpr int IDC_SWATCH = 1127;
  CTipDialog() : CDialog(IDD, nullptr) {}
  ~CTipDialog() override;
  COLORREF m_colour = 0;
  CBrush m_brush;
  BOOL OnInitDialog() override;

 protected:
  CStatic m_swatch;  // made here when the frame has none
  HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
  DECLARE_MESSAGE_MAP()
};

// The palette window over the dialog's owner-drawn button.
class CTB_pick_w : public CWnd {
 public:
  CTB_pick_w() = default;
  ~CTB_pick_w() override;

  void SetList(const CHtmlStr::CColAr* list) { m_list = list; }
  int HitTest(POINT point) const;
  // The first entry of the colour given as 0xRRGGBB; -1 when none.
  int FindColor(DWORD rgb) const;
  // Columns from the window's width (at least one), scroll offset back to 0.
  void ResetLayout();
  int Count() const { return m_list ? static_cast<int>(m_list->GetSize()) : 0; }

  const CHtmlStr::CColAr* m_list = nullptr;
  int m_scroll = 0;
  CTB_ColPick* m_panel = nullptr;
  int m_tipIndex = -1;

 protected:
  void OnPaint();
  void OnMouseMove(UINT flags, CPoint point);
  void OnMouseLeave();
  void OnLButtonDown(UINT flags, CPoint point);
  BOOL OnEraseBkgnd(CDC* dc);
  DECLARE_MESSAGE_MAP()

 private:
  void ShowTip(int index, POINT point);
};

class CTB_ColPick : public CTB_Base {
  DECLARE_DYNAMIC(CTB_ColPick)

 public:
  static constexpr UINT IDD = 216;
  static constexpr int IDC_PALETTE = 1100;
  static constexpr int IDC_SCROLL = 1101;

  explicit CTB_ColPick(CWnd* parent = nullptr);
  CTB_ColPick(UINT templateId, CWnd* parent);
  ~CTB_ColPick() override;

  BOOL CreateAsChild(CWnd* parent);
  void FillDocumentColors();
  void FillNamedColors();
  void FillSafeColors();
  // The button becomes the owner; the panel opens beside it, activated.
  void ShowBeside(CWnd* button);
  // The chosen entry's colour and name; black and "" when the choice lies outside the list.
  COLORREF GetChosenColor() const;
  CString GetChosenName() const;
  void UpdateScrollBar();

  // Sends APN_COLOR_PICKED to the parent, which reads the choice.
  void OnOK() override;
  void ShowAt(const RECT* anchor) override;
  void HidePanel() override;
  BOOL OnInitDialog() override;

  const CHtmlStr::CColAr& Colours() const { return m_holder.Colors(); }
  int GetChosenIndex() const { return m_chosen; }
  void SetChosenIndex(int index) { m_chosen = index; }

  CTB_pick_w m_palette;
  CMyDC m_surface;
  RECT m_ownRect{};
  int m_chosen = 0;
  CTipDialog m_tip;
  CStatic m_tipText;
  CHtmlStr m_holder;

 protected:
  // A new list makes any earlier choice, hover or mark meaningless: they would name entries
  // of the old list.
  void ResetChoice();
  void OnVScroll(UINT code, UINT position, CScrollBar* bar);
  void OnShowWindow(BOOL show, UINT status);
  LRESULT OnAppNotify(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()
};
