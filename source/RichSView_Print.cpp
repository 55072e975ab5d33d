// Printing the source text with its colours, through a hidden copy of the text laid out for
// the printer, and the page setup whose printer and margins the next print uses.
#include <memory>

#include "platform/base/MulDiv.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/PrinterDC.h"
#include "platform/mfc/WinThread.h"
#include "platform/win/CommonDialogs.h"
#include "platform/win/Paint.h"
#include "source/ByteDataA.h"
#include "source/RichSPrint.h"
#include "source/RichSView.h"

namespace {

// The dialogs hand back the printer's settings; a block that replaces the stored one frees it,
// and one the dialog updated in place stays.
void StoreHandle(CGlobalMem& stored, HGLOBAL returned) {
  if (!returned || returned == stored.Get()) return;
  stored = CGlobalMem(returned, TRUE);
}

// Hundredths of a millimetre to twips (1440 to the inch).
int MarginTwips(int hundredthsOfMm) { return static_cast<int>(hundredthsOfMm / 1000.0 / 2.54 * 1440); }

HWND MainWindow() {
  CWnd* main = AfxGetMainWnd();
  return main ? main->GetSafeHwnd() : nullptr;
}

}  // namespace

print_setup& CRichSView::PrintSetup() {
  if (!m_printSetup) m_printSetup = std::make_unique<print_setup>();
  return *m_printSetup;
}

bool CRichSView::Print() {
  print_setup& setup = PrintSetup();
  PRINTDLGEXW pd{};
  pd.lStructSize = sizeof pd;
  pd.hwndOwner = MainWindow();
  if (!pd.hwndOwner) pd.hwndOwner = GetSafeHwnd();
  pd.hDevMode = setup.devMode.Get();
  pd.hDevNames = setup.devNames.Get();
  pd.Flags = PD_NOPAGENUMS | PD_RETURNDC | PD_USEDEVMODECOPIESANDCOLLATE | PD_NOCURRENTPAGE;
  pd.nCopies = 1;
  pd.nStartPage = START_PAGE_GENERAL;
  // A dialog that could not make the printer's context is a print that failed; a cancel is not.
  if (FAILED(PrintDlgExW(&pd))) return false;
  if (pd.dwResultAction == PD_RESULT_PRINT || pd.dwResultAction == PD_RESULT_APPLY) {
    StoreHandle(setup.devMode, pd.hDevMode);
    StoreHandle(setup.devNames, pd.hDevNames);
  }
  bool printed = pd.dwResultAction != PD_RESULT_PRINT;
  if (!printed && pd.hDC && CreatePrintCopy()) {
    const BOOL selectionOnly = (pd.Flags & PD_SELECTION) ? TRUE : FALSE;
    printed = CopyToPrintCopy() && PrintToDC(*m_printCopy, pd.hDC, selectionOnly) == 1;
    DestroyPrintCopy();
  }
  if (pd.hDC) DeleteDC(pd.hDC);
  return printed;
}

void CRichSView::PageSetup() {
  print_setup& setup = PrintSetup();
  PAGESETUPDLGW psd{};
  psd.lStructSize = sizeof psd;
  psd.hwndOwner = MainWindow();
  psd.hDevMode = setup.devMode.Get();
  psd.hDevNames = setup.devNames.Get();
  psd.Flags = PSD_INHUNDREDTHSOFMILLIMETERS | PSD_MARGINS;
  psd.rtMargin = {setup.left, setup.top, setup.right, setup.bottom};
  if (PageSetupDlgW(&psd) != TRUE) return;
  setup.left = psd.rtMargin.left;
  setup.top = psd.rtMargin.top;
  setup.right = psd.rtMargin.right;
  setup.bottom = psd.rtMargin.bottom;
  StoreHandle(setup.devMode, psd.hDevMode);
  StoreHandle(setup.devNames, psd.hDevNames);
}

BOOL CRichSView::CreatePrintCopy() {
  DestroyPrintCopy();
  m_printCopy = std::make_unique<CRichSPrint>();
  CRect client;
  GetClientRect(&client);
  // Owned by the source window, never shown: a pop-up so that it has no parent to draw in.
  const DWORD style = WS_POPUP | WS_BORDER | WS_VSCROLL | ES_READONLY | ES_MULTILINE;
  if (!m_printCopy->CreateEx(0, RICHEDIT_CLASSW, u"RichSourceView", style, 0, 0, client.Width(),
                             client.Height(), GetSafeHwnd(), nullptr)) {
    m_printCopy.reset();
    return FALSE;
  }
  return TRUE;
}

BOOL CRichSView::CopyToPrintCopy() {
  if (!m_printCopy || !m_printCopy->GetSafeHwnd()) return FALSE;
  CByteDataA rtf;
  return rtf.CopyRichText(*this, *m_printCopy, FALSE, FALSE);
}

int CRichSView::PrintToDC(CRichSPrint& copy, HDC dc, BOOL selectionOnly) {
  const print_setup& setup = PrintSetup();
  DOCINFOW info{};
  info.cbSize = sizeof info;
  if (StartDocW(dc, &info) <= 0) return 0;

  const int pageWidth = MulDiv(GetDeviceCaps(dc, PHYSICALWIDTH), 1440, GetDeviceCaps(dc, LOGPIXELSX));
  const int pageHeight = MulDiv(GetDeviceCaps(dc, PHYSICALHEIGHT), 1440, GetDeviceCaps(dc, LOGPIXELSY));
  copy.SetTargetDevice(dc, pageWidth);

  FORMATRANGE range{};
  range.hdc = dc;
  range.hdcTarget = dc;
  range.rcPage = {0, 0, pageWidth, pageHeight};
  range.rc = {MarginTwips(setup.left), MarginTwips(setup.top), pageWidth - MarginTwips(setup.right),
              pageHeight - MarginTwips(setup.bottom)};
  CHARRANGE chosen = selectionOnly ? Selection() : CHARRANGE{0, -1};
  copy.SetSel(chosen);
  copy.GetSel(range.chrg);

  // A page that takes no character would repeat for ever: the job is given up instead.
  bool ok = true;
  while (ok && range.chrg.cpMin < range.chrg.cpMax) {
    if (StartPage(dc) <= 0) {
      ok = false;
      break;
    }
    const LONG next = copy.FormatRange(&range, TRUE);
    if (next <= range.chrg.cpMin) ok = false;
    else range.chrg.cpMin = next;
    if (EndPage(dc) <= 0) ok = false;
  }

  copy.FormatRange(nullptr, FALSE);
  HDC display = ::GetDC(GetSafeHwnd());
  copy.SetTargetDevice(display, pageWidth);
  ::ReleaseDC(GetSafeHwnd(), display);

  if (ok) ok = EndDoc(dc) > 0;
  else AbortDoc(dc);
  return ok ? 1 : 0;
}

void CRichSView::DestroyPrintCopy() {
  if (!m_printCopy) return;
  if (m_printCopy->GetSafeHwnd()) m_printCopy->DestroyWindow();
  m_printCopy.reset();
}
