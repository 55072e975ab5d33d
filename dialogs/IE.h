#pragma once
// The browser window of the preview panel: a child page that shows the edited page as the
// engine displays it, scaled so that a page made for 1000 pixels fits the window (never
// enlarged). The panel drives it with WM_APP_NOTIFY: 36 refits, 40 answers the fitting
// percent, 41 sets the percent in lParam.
#include "platform/mfc/DHtmlDialog.h"

class IPageFiles;

class CIE : public CDHtmlDialog {
 public:
  static constexpr UINT kTemplateId = 213;
  static constexpr UINT kChildTemplateId = 280;
  static constexpr UINT kPageId = 214;
  static constexpr WPARAM kFitZoom = 36;
  static constexpr WPARAM kAskFittingZoom = 40;
  static constexpr WPARAM kSetZoom = 41;

  // `files` writes the preview page (null: there is nothing to show).
  explicit CIE(IPageFiles* files, CWnd* parent = nullptr) : CDHtmlDialog(kTemplateId, kPageId, parent), m_files(files) {}

  // Has the main frame write the current source as the preview page and loads it; FALSE
  // when there is no page to show.
  BOOL ShowPreview();
  // The percent that fits a 1000-pixel page into the client width: 100 from 1000 pixels on,
  // otherwise the width's share, at least 1; a window without width yet shows 100.
  int FittingZoom() const;
  static int FittingZoomForWidth(int width);
  // The BODY's zoom as "N%"; nothing without a page.
  void SetZoom(int percent);
  void FitZoom() { SetZoom(FittingZoom()); }

  BOOL OnInitDialog() override;
  void OnDocumentComplete(LPDISPATCH disp, LPCWSTR url) override;

 protected:
  LRESULT OnAppMessage(WPARAM code, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  IPageFiles* m_files;
};
