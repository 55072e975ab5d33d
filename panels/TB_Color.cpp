/*
 * Keeps one colour, as text and as red, green and blue parts, and reports it when the user chooses
 * another. The choice comes from the pop-up list, which sends APN_COLOR_PICKED, or from the colour
 * dialog. Both paths call SetColor first and ReportColor second, because the report reads the
 * stored text and parts. The list is a child panel that is filled anew for each of the three list
 * buttons.
 */
#include "panels/TB_Color.h"

#include "foundation/AppNotify.h"
#include "panels/WColButton.h"
#include "platform/gdi/Gdi.h"
#include "platform/mfc/WinThread.h"
#include "platform/win/CommCtrl.h"
#include "platform/win/Controls.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Messages.h"
#include "platform/win/Window.h"
#include "text/HtmlStr.h"
#include "widgets/ColorPick.h"
#include "widgets/MyEventInterface.h"

IMPLEMENT_DYNAMIC(CTB_Color, CTB_Base)

BEGIN_MESSAGE_MAP(CTB_Color, CTB_Base)
  ON_CONTROL_RANGE(0 /* BN_CLICKED */, CTB_Color::IDC_PAGE_COLOURS, CTB_Color::IDC_SAFE_COLOURS, OnListButton)
  ON_BN_CLICKED(CTB_Color::IDC_CREATE, OnCreateColour)
  ON_MESSAGE(WM_APP_NOTIFY, OnAppNotify)
  ON_WM_CTLCOLOR()
  ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

namespace {

// ctlColor arrives as an offset from WM_CTLCOLORMSGBOX, so a static control is 0x138 - 0x132 = 6.
constexpr UINT kCtlColorStatic = WM_CTLCOLORSTATIC - WM_CTLCOLORMSGBOX;

}  // namespace

CTB_Color::CTB_Color(CWnd* parent) : CTB_Base(IDD, parent) {}

CTB_Color::~CTB_Color() = default;

void CTB_Color::SetColor(COLORREF colour, const CString& text) {
  m_text = text;
  m_red = GetRValue(colour);
  m_green = GetGValue(colour);
  m_blue = GetBValue(colour);
  // The values are stored before this test, so a colour can be set before the dialog exists;
  // OnInitDialog then parses m_text to fill the controls.
  if (!m_hWnd) return;
  SetDlgItemText(IDC_TEXT, text);
  if (HWND swatch = ::GetDlgItem(m_hWnd, IDC_TEXT))
    ::RedrawWindow(swatch, nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
}

void CTB_Color::SetTitle(const CString& text) {
  if (m_hWnd) SetDlgItemText(IDC_TITLE, text);
}

void CTB_Color::SetOwnerAndText(CWnd* owner, const CString& text) {
  SetOwnerWnd(owner);
  m_text = text;
  ParseText();
}

void CTB_Color::ParseText() {
  CHtmlStr parser(m_text);
  // A copy, because SetColor takes the text by reference and assigns it to m_text.
  const CString text = m_text;
  SetColor(parser.ToColorRef(), text);
}

void CTB_Color::ReportColor() {
  // When the style change is handled here, none of the notifications below go out.
  if (HandStyleChange(m_text)) return;
  const COLORREF colour = GetColorRef();
  const WPARAM chosen = MakeAppNotify(APN_COLOR_CHOSEN);
  // Only the first receiver with a window gets the message: the colour button, else the owner,
  // else the main window. It is posted, so the colour travels in lParam and is handled after this
  // method returns.
  if (m_colorButton && m_colorButton->GetSafeHwnd())
    m_colorButton->PostMessage(WM_APP_NOTIFY, chosen, static_cast<LPARAM>(colour));
  else if (CWnd* owner = GetOwnerWnd(); owner && owner->GetSafeHwnd())
    owner->PostMessage(WM_APP_NOTIFY, chosen, static_cast<LPARAM>(colour));
  else if (CWnd* main = AfxGetMainWnd(); main && main->GetSafeHwnd())
    main->PostMessage(WM_APP_NOTIFY, chosen, static_cast<LPARAM>(colour));
  NotifyDirty();
  if (m_eventSink) {
    // Lives on the stack, so the sink may use the pointer only during the call.
    CMyAreaMsg message{m_hWnd, WM_APP_NOTIFY, APN_COLOR_CHOSEN, static_cast<LPARAM>(colour), 0};
    m_eventSink->OnMessage(1, 2, &message);
  }
}

void CTB_Color::HidePanel() {
  CTB_Base::HidePanel();
  m_picker.HidePanel();
}

CString& CTB_Color::GetParameter(CString& out) {
  // Without a window the result is empty, even if a text has been set.
  out = m_hWnd ? m_text : CString(u"");
  return out;
}

BOOL CTB_Color::OwnsWindow(HWND hwnd) { return CTB_Base::OwnsWindow(hwnd) || m_picker.OwnsWindow(hwnd); }

BOOL CTB_Color::OnInitDialog() {
  CTB_Base::OnInitDialog();
  if (m_buttonImages.Create(16, 16, ILC_COLORDDB | ILC_MASK, 1, 1)) {
    CBitmap strip;
    // Pixels of the grey C0C0C0 become the transparent part of the images.
    if (strip.LoadBitmap(IDB_LIST_BUTTON)) m_buttonImages.Add(&strip, RGB(0xC0, 0xC0, 0xC0));
    // The three buttons share this list and do not own it, so m_buttonImages has to live as long
    // as they do.
    BUTTON_IMAGELIST image{m_buttonImages.GetSafeHandle(), RECT{0, 0, 0, 0}, BUTTON_IMAGELIST_ALIGN_CENTER};
    for (int id : {IDC_PAGE_COLOURS, IDC_NAMED_COLOURS, IDC_SAFE_COLOURS})
      if (HWND button = ::GetDlgItem(m_hWnd, id)) ::SendMessageW(button, BCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(&image));
  }
  ParseText();
  m_picker.CreateAsChild(this);
  return TRUE;
}

void CTB_Color::OnListButton(UINT id) {
  if (id == IDC_PAGE_COLOURS) m_picker.FillDocumentColors();
  else if (id == IDC_NAMED_COLOURS) m_picker.FillNamedColors();
  else m_picker.FillSafeColors();
  // Reset before ShowBeside, whose scroll bar update puts the thumb at 0.
  m_picker.m_palette.m_scroll = 0;
  if (m_picker.m_palette.GetSafeHwnd())
    m_picker.m_palette.RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
  m_picker.ShowBeside(CWnd::FromHandle(::GetDlgItem(m_hWnd, static_cast<int>(id))));
}

void CTB_Color::OnCreateColour() {
  CColorPick dialog(GetColorRef(), 0, this);
  if (dialog.DoModal() != IDOK) return;
  const COLORREF colour = dialog.GetColor();
  SetColor(colour, CHtmlStr::FormatHexColor(colour));
  ReportColor();
}

LRESULT CTB_Color::OnAppNotify(WPARAM wParam, LPARAM lParam) {
  // The picker sends this code synchronously, so its choice is still current when read below.
  if (AppNotifyCode(wParam) != APN_COLOR_PICKED) return CTB_Base::OnAppNotify(wParam, lParam);
  const CString name = m_picker.GetChosenName();
  SetColor(m_picker.GetChosenColor(), name);
  ReportColor();
  return 0;
}

HBRUSH CTB_Color::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
  if (ctlColor != kCtlColorStatic) return CTB_Base::OnCtlColor(dc, wnd, ctlColor);
  dc->SetBkMode(TRANSPARENT);
  m_swatch.DeleteObject();
  if (wnd && wnd->GetDlgCtrlID() == IDC_TEXT) {
    // Dark colours get white text: 255, 128, 0 averages 127 and gives white, while 255, 255, 0
    // averages 170 and gives black.
    dc->SetTextColor((m_red + m_green + m_blue) / 3 < 128 ? RGB(0xFF, 0xFF, 0xFF) : RGB(0, 0, 0));
    // Held in a member because the control paints with the handle after this returns.
    m_swatch.CreateSolidBrush(GetColorRef());
    return static_cast<HBRUSH>(m_swatch.GetSafeHandle());
  }
  return ::GetSysColorBrush(COLOR_BTNFACE);
}

// A move over the bare panel closes the colour list.
void CTB_Color::OnMouseMove(UINT flags, CPoint point) {
  m_picker.HidePanel();
  CTB_Base::OnMouseMove(flags, point);
}
