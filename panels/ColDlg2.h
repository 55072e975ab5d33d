#pragma once
// CColDlg2 (dialog 261, "色の選択："): the editor's one colour dialog. The main frame owns it and
// lends it to every window that asks the user for a colour as CSS text. Tabs choose the list:
// the colours used in the page, the named colours, or the web-safe colours; a click on a
// colour ends the dialog with that colour as text in the notation the caller asked for, with or
// without its prefix. It runs modally (RunModal) or modelessly (ShowRefreshed: it closes on any
// click or key elsewhere, and OK puts the result into the source view's selection).
//
// The fourth page, "Grad", holds the gradient editor: a canvas on which colours are mixed and
// one is picked as the result.
//
// Callers set m_format, m_prefixMode and m_insertMode before use and read m_resultCode and
// m_result afterwards.
//
// Threads: UI thread only.
#include "panels/Grad.h"
#include "panels/TB_ColPick.h"

class CColDlg2 : public CTB_ColPick {
  DECLARE_DYNAMIC(CColDlg2)

 public:
  static constexpr UINT IDD = 261;
  static constexpr int IDC_TABS = 1126;
  static constexpr int IDC_HSCROLL = 1128;

  // The pages, as their tabs are numbered from 1.
  enum Page { kPageExisting = 1, kPageNames = 2, kPageSafe = 3, kPageGrad = 4 };
  // Notations of the result.
  enum Format { kName = 1, kHex = 2, kRgb = 3, kRgba = 4, kHsl = 5, kHsla = 6 };

  explicit CColDlg2(CWnd* parent = nullptr);
  ~CColDlg2() override;

  // Runs the dialog modally over the owner (the main frame and the owner disabled meanwhile);
  // true when it ended with a chosen colour. The focus goes back where it was.
  BOOL RunModal(CWnd* owner);
  // Shows the dialog modelessly, closing on a click or key in any other window.
  void ShowRefreshed();
  // Marks the first entry of the current list with the colour (0xRRGGBB); no mark when none.
  void PreselectColor(DWORD rgb);
  void ClearPreselection();
  // The chosen colour of the current page as text; empty without a valid choice.
  void BuildResultText();
  // The colour in the notation; only the part after the prefix unless keepPrefix.
  static CString FormatColor(COLORREF colour, int format, BOOL keepPrefix, const CString& name = CString());

  void OnOK() override;
  void OnCancel() override;
  void CloseDialog();
  // Shows the page (1 to 4) as a click on its tab does.
  void SelectPage(int page);
  int GetPage() const { return m_page; }
  BOOL IsModal() const { return m_modal; }
  BOOL OnInitDialog() override;
  CGrad& GetGrad() { return m_grad; }
  // The extent of the gradient editor's drawing, taking in the origin.
  void GetGradExtent(RECT& extent) const;
  void UpdateGradScrollBars();

  CString m_result;
  int m_format = kHex;
  int m_prefixMode = 2;
  int m_resultCode = -1;
  int m_insertMode = 1;

 protected:
  void InitTabs();
  void RecordLayout();
  void LayoutPalette(int cx, int cy);
  void LayoutGrad(int cx, int cy);
  void Relayout(int cx, int cy);
  void ShowGradPage();
  void HideGradPage();
  // One scroll bar of the Grad page: the new offset for the code, within the drawing.
  int ScrollGrad(UINT code, UINT position, int offset, int extentFrom, int extentTo, int page) const;
  void RefreshExisting();
  void DropGreyDuplicates();
  void ShowPage(int page);
  void InsertIntoSource();
  void SubscribeInput();
  void UnsubscribeInput();
  void BeginModal(CWnd* owner);
  void EndModal(CWnd* owner);

  void OnTabChanged(NMHDR* header, LRESULT* result);
  void OnSize(UINT type, int cx, int cy);
  void OnVScroll(UINT code, UINT position, CScrollBar* bar);
  void OnHScroll(UINT code, UINT position, CScrollBar* bar);
  LRESULT OnAppNotify(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  SIZE m_initialClient{0, 0};
  SIZE m_initialPalette{0, 0};
  RECT m_scrollRect{};
  RECT m_lowerBarRect{};
  CGrad m_grad;
  int m_page = kPageExisting;
  BOOL m_modal = FALSE;
  BOOL m_subscribed = FALSE;
};
