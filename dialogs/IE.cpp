/*
 * Shows the preview page in a browser window and scales its BODY to the window's width.
 * ShowPreview starts the load, and OnDocumentComplete applies the zoom once there is a document to
 * set it on. Later the zoom changes through the messages OnAppMessage receives; no handler here
 * reacts to a resize by itself.
 */
#include "dialogs/IE.h"

#include "foundation/AppNotify.h"
#include "foundation/IPageFiles.h"
#include "document/DocHelper.h"
#include "platform/com/ComPtr.h"
#include "platform/engine/dom/HtmlInterfaces.h"

BEGIN_MESSAGE_MAP(CIE, CDHtmlDialog)
  ON_MESSAGE(WM_APP_NOTIFY, OnAppMessage)
END_MESSAGE_MAP()

BOOL CIE::OnInitDialog() {
  SetHostFlags(DOCHOSTUIFLAG_DIALOG | DOCHOSTUIFLAG_NO3DBORDER | DOCHOSTUIFLAG_THEME);
  CDHtmlDialog::OnInitDialog();
  return TRUE;
}

BOOL CIE::ShowPreview() {
  if (m_files == nullptr || !m_files->MakePreviewHtml()) return FALSE;
  return Navigate(m_files->GetDesignWorkingPath());
}

void CIE::OnDocumentComplete(LPDISPATCH disp, LPCWSTR url) {
  CDHtmlDialog::OnDocumentComplete(disp, url);
  FitZoom();
}

int CIE::FittingZoomForWidth(int width) {
  constexpr int kPageWidth = 1000;
  // A window that has no width yet would get 0%, and the page would stay invisible after the
  // window grows until the panel asks for a refit.
  if (width <= 0 || width >= kPageWidth) return 100;
  // The cast cuts off the fraction: 639 pixels give 63, and 5 pixels give 0, which the next line
  // raises to 1.
  const int percent = static_cast<int>(width * 100.0 / kPageWidth);
  return percent < 1 ? 1 : percent;
}

int CIE::FittingZoom() const {
  RECT client{};
  ::GetClientRect(GetSafeHwnd(), &client);
  return FittingZoomForWidth(client.right - client.left);
}

void CIE::SetZoom(int percent) {
  CComPtr<IHTMLDocument2> document;
  if (FAILED(GetDHtmlDocument(&document)) || !document) return;
  CString zoom;
  zoom.Format(u"%d%%", percent);
  CDocHelper page;
  // Detach gives up the reference held here, so document no longer releases it when the method
  // ends.
  page.Attach(document.Detach());
  page.SetBodyZoom(zoom);
}

LRESULT CIE::OnAppMessage(WPARAM code, LPARAM lParam) {
  switch (code) {
    case kFitZoom:
      FitZoom();
      return 0;
    case kAskFittingZoom:
      return FittingZoom();
    case kSetZoom:
      SetZoom(static_cast<int>(lParam));
      return 0;
    default:
      return 0;
  }
}
