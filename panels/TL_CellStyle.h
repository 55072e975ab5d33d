#pragma once
// CTL_CellStyle (dialog 250): the table bar's cell style panel. It collects what the bar's
// cell style button applies to the selected cells: text colour, font size and name, the two
// alignments, the background colour, and a border line (style, width, colour) for each of six
// border entries, which the user assigns by clicking a line of the drawn 2 x 2 preview: 1 the
// left, 2 the top, 3 the right, 4 the bottom edge of the selected block, 5 the horizontal and
// 6 the vertical lines between its cells. A marker beside each value says whether the bar
// applies it. The panel itself writes nothing to the page.
//
// Threads: UI thread only.
#include "panels/FontButton.h"
#include "panels/TB_Base.h"
#include "panels/WColButton.h"
#include "platform/mfc/Array.h"
#include "platform/mfc/CommonControlWnds.h"

class CTL_CellStyle : public CTB_Base {
  DECLARE_DYNAMIC(CTL_CellStyle)

 public:
  static constexpr UINT IDD = 250;
  static constexpr int IDC_TEXT_COLOUR = 1004;
  static constexpr int IDC_LINE_COLOUR = 1005;
  static constexpr int IDC_BACK_COLOUR = 1006;
  static constexpr int IDC_TEXT_MARKER = 1007;
  static constexpr int IDC_BACK_MARKER = 1009;
  static constexpr int IDC_FONT_SIZE = 1012;
  static constexpr int IDC_LINE_STYLE = 1014;
  static constexpr int IDC_LINE_WIDTH = 1015;
  static constexpr int IDC_HALIGN = 1016;
  static constexpr int IDC_VALIGN = 1017;
  static constexpr int IDC_FONT = 1059;
  static constexpr int IDC_FONT_CLEAR = 1060;
  static constexpr int IDC_PREVIEW = 1119;
  static constexpr int IDC_SAMPLE = 1120;
  static constexpr int IDC_FONT_NAME = 1121;
  // The markers of entries 1 to 6, by entry.
  static constexpr int kEntryMarkers[7] = {0, 1010, 1011, 1018, 1013, 1019, 1020};
  static constexpr COLORREF kLineColour = 0x7D7D7D;  // RGB(125, 125, 125)

  // One border entry. The default has no style (code 8), width 1, black and no colour text.
  // Entries compare by style, width and colour; the text is not compared.
  struct b_style {
    int style = 8;
    int width = 1;
    COLORREF color = 0;
    CString colorText;
    bool operator==(const b_style& other) const {
      return style == other.style && width == other.width && color == other.color;
    }
  };

  explicit CTL_CellStyle(CWnd* parent = nullptr);
  ~CTL_CellStyle() override;

  // ---- what the table bar reads ("" for what is not chosen) ----
  CString& GetTextColor(CString& out);
  CString& GetFontSize(CString& out) const;
  CString& GetFontName(CString& out) const;
  CString& GetHorizontalAlign(CString& out) const;
  CString& GetVerticalAlign(CString& out) const;
  CString& GetBackgroundColor(CString& out) const;
  // Nothing for an entry whose marker is off; otherwise its CSS style word (empty without a
  // style) and, unless that word is "none", its colour text and its width as "%d".
  void GetBorderSpec(int entry, CString& style, CString& color, CString& width) const;

  // ---- border entries ----
  // The entry of a point of the preview (client coordinates of static 1119), in the order
  // 1 to 6; 0 for none.
  int HitEntry(POINT point) const;
  // The band around line `entry` of the preview rectangle that a click assigns.
  static RECT HitRect(const RECT& preview, int entry);
  // Gives the entry of the point the current line settings and checks its marker; false when
  // the point is on no line.
  bool AssignEntry(POINT point);
  const b_style& Entry(int entry) const { return m_entries[entry]; }
  // The line settings the controls hold now: style code, width (below 2 counts as 1), colour.
  b_style CurrentLine() const;
  // "選択領域境界線" or "セル境界線" with the entry's line: "：線なし" for no line, else
  // "：<style> (幅 <w>px)(色 <colour>)".
  CString EntryTip(int entry) const;
  static const char16_t* StyleWord(int code);
  static const char16_t* StyleLabel(int code);
  const RECT& GetPreviewRect() const { return m_preview; }

  // ---- overrides ----
  BOOL OwnsWindow(HWND hwnd) override;
  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* msg) override;

  CWColButton m_textColor;
  CWColButton m_lineColor;
  CWColButton m_backColor;
  CFontButton m_fontButton;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  DECLARE_MESSAGE_MAP()
  LRESULT OnDrawItem(WPARAM wParam, LPARAM lParam);
  BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
  HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
  void OnLButtonDown(UINT flags, CPoint point);
  LRESULT OnAppNotify(WPARAM wParam, LPARAM lParam);

 private:
  void FillCombos();
  void SetUpTips();
  void UpdateTips();
  void DrawPreview(const DRAWITEMSTRUCT& item);
  void DrawSample(const DRAWITEMSTRUCT& item);
  void Redraw();
  void ToggleMarker(int id);
  // The preview's rectangle, filled in as soon as the static has a size.
  void MeasurePreview();

  RECT m_preview{};
  CArray<b_style, const b_style&> m_entries;
  HCURSOR m_hand = nullptr;
  CToolTipCtrl m_tips;
  HBRUSH m_brush = nullptr;
  int m_entrySet[7] = {};
  int m_textSet = 0;
  int m_backSet = 0;
};
