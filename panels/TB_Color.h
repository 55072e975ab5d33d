#pragma once
// CTB_Color: the colour panel (dialog 212). It shows the current colour as its text on a
// swatch of that colour, offers the page's colours, the named colours and the web-safe colours
// through a pop-up palette (CTB_ColPick) and the colour chooser through "色の作成...", and
// reports a chosen colour. The panel of a style command (given its property) hands the colour
// as a style change to the sink it was built with, and posts nothing; any other reports
// APN_COLOR_CHOSEN to its colour button (else its owner, else the main frame), APN_PANEL_DIRTY
// to its owner, and the event sink's message. Its parameter is the colour text, exactly as
// chosen (a name, a page's own notation or "#rrggbb").
//
// Threads: UI thread only.
#include "panels/TB_Base.h"
#include "panels/TB_ColPick.h"
#include "platform/mfc/GdiObject.h"
#include "platform/mfc/ImageList.h"

struct IMyEvent;
class CWColButton;

class CTB_Color : public CTB_Base {
  DECLARE_DYNAMIC(CTB_Color)

 public:
  static constexpr UINT IDD = 212;
  static constexpr int IDC_TITLE = 1099;
  static constexpr int IDC_TEXT = 1103;
  static constexpr int IDC_PAGE_COLOURS = 1005;
  static constexpr int IDC_NAMED_COLOURS = 1006;
  static constexpr int IDC_SAFE_COLOURS = 1007;
  static constexpr int IDC_CREATE = 1004;
  static constexpr UINT IDB_LIST_BUTTON = 215;

  explicit CTB_Color(CWnd* parent = nullptr);
  ~CTB_Color() override;

  // Stores the colour and its text and shows them; reports nothing.
  void SetColor(COLORREF colour, const CString& text);
  void SetTitle(const CString& text);
  void SetOwnerAndText(CWnd* owner, const CString& text);
  void SetColorButton(CWColButton* button) { m_colorButton = button; }
  void SetEventSink(IMyEvent* sink) { m_eventSink = sink; }
  // Reads the stored text as a CSS colour and shows it, keeping the text as it is.
  void ParseText();
  // Tells everyone who wants it that the current colour was chosen.
  void ReportColor();

  COLORREF GetColorRef() const { return static_cast<COLORREF>(m_red | (m_green << 8) | (m_blue << 16)); }
  const CString& GetText() const { return m_text; }

  void HidePanel() override;
  CString& GetParameter(CString& out) override;
  BOOL OwnsWindow(HWND hwnd) override;
  BOOL OnInitDialog() override;

  CTB_ColPick m_picker;

 protected:
  void OnListButton(UINT id);
  void OnCreateColour();
  LRESULT OnAppNotify(WPARAM wParam, LPARAM lParam);
  HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
  void OnMouseMove(UINT flags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  int m_red = 0;
  int m_green = 0;
  int m_blue = 0;
  CString m_text = u"#000";
  CBrush m_swatch;
  CWColButton* m_colorButton = nullptr;
  CImageList m_buttonImages;
  IMyEvent* m_eventSink = nullptr;
};
