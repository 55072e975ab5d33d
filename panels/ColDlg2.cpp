/*
 * Lets the user pick a colour from a list page or a gradient editor and turns it into text in
 * m_result. ShowPage is the centre: it refills the shared colour list for the palette or swaps the
 * palette for the gradient editor, and the sizing and scrolling handlers then follow m_page. The
 * dialog runs modeless through ShowRefreshed, where input to another window closes it, or modal
 * through RunModal, which disables the windows beneath. Closing only hides the window, so it can
 * be shown again.
 */
#include "panels/ColDlg2.h"

#include "foundation/AppNotify.h"
#include "foundation/IPageViews.h"
#include "foundation/MsgPoster.h"
#include "foundation/QuorvaneApp.h"
#include "panels/PanelCodes.h"
#include "platform/mfc/WinApp.h"
#include "platform/win/CommCtrl.h"
#include "platform/win/Message.h"
#include "platform/win/Window.h"
#include "source/RichSView.h"

IMPLEMENT_DYNAMIC(CColDlg2, CTB_ColPick)

BEGIN_MESSAGE_MAP(CColDlg2, CTB_ColPick)
  ON_NOTIFY(TCN_SELCHANGE, CColDlg2::IDC_TABS, OnTabChanged)
  ON_WM_SIZE()
  ON_WM_VSCROLL()
  ON_WM_HSCROLL()
  ON_MESSAGE(WM_APP_NOTIFY, OnAppNotify)
END_MESSAGE_MAP()

namespace {

// The messages that close the modeless dialog when they go to another window.
constexpr UINT kClosingInput[] = {WM_LBUTTONDOWN,   WM_RBUTTONDOWN,   WM_MBUTTONDOWN, WM_NCLBUTTONDOWN,
                                  WM_NCRBUTTONDOWN, WM_NCMBUTTONDOWN, WM_KEYDOWN};

// The order must match the page numbers, because a tab's index plus one is the page given to
// ShowPage.
constexpr const char16_t* kTabs[] = {u"既存", u"名前", u"安全", u"Grad"};

// A line of the Grad page's scroll bars, in pixels.
constexpr int kGradLine = 20;

}  // namespace

CColDlg2::CColDlg2(CWnd* parent) : CTB_ColPick(IDD, parent) {}

// The subscriptions refer to this object, so they must end before it does.
CColDlg2::~CColDlg2() { UnsubscribeInput(); }

BOOL CColDlg2::OnInitDialog() {
  m_surface.m_cellWidth = 20;
  m_page = kPageExisting;
  m_holder.CollectDocumentColors();
  CTB_ColPick::OnInitDialog();
  InitTabs();
  // The controls must still have their starting sizes here, since later layouts are worked out as
  // differences from what is recorded.
  RecordLayout();
  m_grad.m_scrollX = m_grad.m_scrollY = 0;
  m_grad.CreateEditor(this);
  return TRUE;
}

void CColDlg2::InitTabs() {
  HWND tabs = ::GetDlgItem(m_hWnd, IDC_TABS);
  if (!tabs) return;
  for (int i = 0; i < static_cast<int>(std::size(kTabs)); ++i) {
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<LPWSTR>(kTabs[i]);
    ::SendMessageW(tabs, TCM_INSERTITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
  }
}

// Stores the starting sizes of the client area and the palette and the place of the scroll bar.
// Window rectangles come in screen coordinates, so their corners are converted to client
// coordinates before they are kept.
void CColDlg2::RecordLayout() {
  RECT client{};
  GetClientRect(&client);
  m_initialClient = {client.right - client.left, client.bottom - client.top};
  if (m_palette.GetSafeHwnd()) {
    RECT palette{};
    m_palette.GetWindowRect(&palette);
    m_initialPalette = {palette.right - palette.left, palette.bottom - palette.top};
  }
  if (HWND bar = ::GetDlgItem(m_hWnd, IDC_SCROLL)) {
    ::GetWindowRect(bar, &m_scrollRect);
    POINT corners[2] = {{m_scrollRect.left, m_scrollRect.top}, {m_scrollRect.right, m_scrollRect.bottom}};
    ::ScreenToClient(m_hWnd, &corners[0]);
    ::ScreenToClient(m_hWnd, &corners[1]);
    m_scrollRect = {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
  }
  // The lower bar of the Grad page runs along the palette's bottom.
  RECT palette{};
  if (m_palette.GetSafeHwnd()) {
    m_palette.GetWindowRect(&palette);
    POINT corners[2] = {{palette.left, palette.top}, {palette.right, palette.bottom}};
    ::ScreenToClient(m_hWnd, &corners[0]);
    ::ScreenToClient(m_hWnd, &corners[1]);
    palette = {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
  }
  RECT bar{};
  if (HWND lower = ::GetDlgItem(m_hWnd, IDC_HSCROLL)) ::GetWindowRect(lower, &bar);
  // The position comes from the palette, but the thickness comes from the bar control itself;
  // LayoutGrad uses only that thickness.
  m_lowerBarRect = {palette.left, palette.bottom, palette.right, palette.bottom + (bar.bottom - bar.top)};
}

// The palette keeps its top left corner and grows by as much as the client area has grown. A
// palette 200 wide in a client area first 240 wide becomes 300 + 200 - 240 = 260 wide when the
// client area reaches 300. Sizes stop at 1, so a very small window gives no negative width.
void CColDlg2::LayoutPalette(int cx, int cy) {
  if (m_initialClient.cx == 0 && m_initialClient.cy == 0) return;
  if (m_palette.GetSafeHwnd()) {
    RECT r{};
    m_palette.GetWindowRect(&r);
    POINT at{r.left, r.top};
    ::ScreenToClient(m_hWnd, &at);
    m_palette.MoveWindow(at.x, at.y, std::max(1, cx + m_initialPalette.cx - m_initialClient.cx),
                         std::max(1, cy + m_initialPalette.cy - m_initialClient.cy), TRUE);
  }
  // The bar keeps its distance from the right edge, its top and its width, and only its height
  // follows the window.
  if (HWND bar = ::GetDlgItem(m_hWnd, IDC_SCROLL))
    ::MoveWindow(bar, cx + m_scrollRect.left - m_initialClient.cx, m_scrollRect.top,
                 m_scrollRect.right - m_scrollRect.left,
                 std::max<LONG>(1, cy + m_scrollRect.bottom - m_initialClient.cy - m_scrollRect.top), TRUE);
}

// Unlike LayoutPalette, this fills the client area afresh instead of adding differences. With a
// width of 300 and a bar 16 wide, the editor gets 283 and the bar starts at 284, leaving one pixel
// between them. The editor begins at the palette's top, which therefore has to keep its place even
// while the palette is hidden.
void CColDlg2::LayoutGrad(int cx, int cy) {
  if (m_initialClient.cx == 0 && m_initialClient.cy == 0) return;
  int paletteTop = 0;
  if (m_palette.GetSafeHwnd()) {
    RECT r{};
    m_palette.GetWindowRect(&r);
    POINT at{r.left, r.top};
    ::ScreenToClient(m_hWnd, &at);
    paletteTop = at.y;
  }
  const int barWidth = m_scrollRect.right - m_scrollRect.left;
  const int barHeight = m_lowerBarRect.bottom - m_lowerBarRect.top;
  if (m_grad.GetSafeHwnd())
    m_grad.MoveWindow(0, paletteTop, std::max(1, cx - barWidth - 1), std::max(1, cy - barHeight - 1 - paletteTop), TRUE);
  if (HWND bar = ::GetDlgItem(m_hWnd, IDC_SCROLL)) ::MoveWindow(bar, cx - barWidth, 0, barWidth, std::max(1, cy - barHeight), TRUE);
  if (HWND bar = ::GetDlgItem(m_hWnd, IDC_HSCROLL))
    ::MoveWindow(bar, 0, cy - barHeight, std::max(1, cx - barWidth - 1), barHeight, TRUE);
}

void CColDlg2::Relayout(int cx, int cy) {
  if (m_page == kPageGrad)
    LayoutGrad(cx, cy);
  else
    LayoutPalette(cx, cy);
}

void CColDlg2::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  // Size messages can arrive while the window is being created, before RecordLayout has given the
  // layouts something to measure from.
  if (m_initialClient.cx == 0 && m_initialClient.cy == 0) return;
  Relayout(cx, cy);
  if (m_page == kPageGrad) {
    UpdateGradScrollBars();
    return;
  }
  m_palette.ResetLayout();
  UpdateScrollBar();
}

// Widens the drawing's rectangle to take in the origin: a drawing from 30 to 250 gives 0 to 250,
// and one from -40 to 100 stays as it is. An empty drawing gives all zeros.
void CColDlg2::GetGradExtent(RECT& extent) const {
  RECT drawing{};
  m_grad.GetExtent(drawing);
  extent = RECT{0, 0, 0, 0};
  if (drawing.right > drawing.left || drawing.bottom > drawing.top) {
    extent.left = std::min<LONG>(0, drawing.left);
    extent.top = std::min<LONG>(0, drawing.top);
    extent.right = std::max<LONG>(0, drawing.right);
    extent.bottom = std::max<LONG>(0, drawing.bottom);
  }
}

void CColDlg2::UpdateGradScrollBars() {
  if (!m_grad.GetSafeHwnd()) return;
  RECT extent{}, client{};
  GetGradExtent(extent);
  m_grad.GetClientRect(&client);
  const struct {
    int id;
    LONG from, to, offset, page;
  } bars[] = {{IDC_SCROLL, extent.top, extent.bottom, m_grad.m_scrollY, client.bottom},
              {IDC_HSCROLL, extent.left, extent.right, m_grad.m_scrollX, client.right}};
  for (const auto& b : bars) {
    HWND bar = ::GetDlgItem(m_hWnd, b.id);
    if (!bar) continue;
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    // The range also covers the current offset and one page beyond it, so a view scrolled past the
    // drawing keeps a valid thumb position. With a drawing from 0 to 250, an offset of 100 and a
    // page of 200, the range ends at 300.
    info.nMin = static_cast<int>(std::min<LONG>({b.from, b.offset, 0}));
    info.nMax = static_cast<int>(std::max<LONG>({b.to, b.offset + b.page, 0}));
    info.nPage = static_cast<UINT>(std::max<LONG>(0, b.page));
    info.nPos = static_cast<int>(b.offset);
    ::SetScrollInfo(bar, SB_CTL, &info, TRUE);
  }
}

// Works out the new offset and changes nothing itself. Line steps are not held to the drawing: one
// step up from 0 gives -20. The callers therefore rebuild the range after a line step and only
// move the thumb after the other codes.
int CColDlg2::ScrollGrad(UINT code, UINT position, int offset, int extentFrom, int extentTo, int page) const {
  switch (code) {
    case SB_LINEUP:
      return offset - kGradLine;
    case SB_LINEDOWN:
      return offset + kGradLine;
    case SB_PAGEUP:
      return std::max(offset - page, std::min(extentFrom, 0));
    case SB_PAGEDOWN:
      return std::min(offset + page, extentTo - extentFrom);
    case SB_TOP:
      return std::min(extentFrom, 0);
    case SB_BOTTOM:
      return extentTo - extentFrom;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
      // The position arrives as 16 bits, and offsets can be negative: 0xFFEC has to be read as
      // -20, not as 65516.
      return static_cast<int>(static_cast<short>(position));
    default:
      return offset;
  }
}

void CColDlg2::OnVScroll(UINT code, UINT position, CScrollBar* bar) {
  if (m_page != kPageGrad) {
    CTB_ColPick::OnVScroll(code, position, bar);
    return;
  }
  RECT extent{}, client{};
  GetGradExtent(extent);
  m_grad.GetClientRect(&client);
  m_grad.m_scrollY = ScrollGrad(code, position, m_grad.m_scrollY, extent.top, extent.bottom, client.bottom);
  if (code == SB_LINEUP || code == SB_LINEDOWN)
    UpdateGradScrollBars();
  else if (HWND scroll = ::GetDlgItem(m_hWnd, IDC_SCROLL))
    ::SetScrollPos(scroll, SB_CTL, m_grad.m_scrollY, TRUE);
  // Painting at once keeps the editor in step with the thumb while it is being dragged.
  m_grad.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void CColDlg2::OnHScroll(UINT code, UINT position, CScrollBar* bar) {
  // The lower bar serves only the gradient page, so on the list pages there is nothing to scroll
  // sideways.
  if (m_page != kPageGrad) return;
  RECT extent{}, client{};
  GetGradExtent(extent);
  m_grad.GetClientRect(&client);
  m_grad.m_scrollX = ScrollGrad(code, position, m_grad.m_scrollX, extent.left, extent.right, client.right);
  if (code == SB_LINEUP || code == SB_LINEDOWN)
    UpdateGradScrollBars();
  else if (HWND scroll = ::GetDlgItem(m_hWnd, IDC_HSCROLL))
    ::SetScrollPos(scroll, SB_CTL, m_grad.m_scrollX, TRUE);
  m_grad.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void CColDlg2::ShowGradPage() {
  m_page = kPageGrad;
  m_palette.ShowWindow(SW_HIDE);
  if (HWND bar = ::GetDlgItem(m_hWnd, IDC_HSCROLL)) ::ShowWindow(bar, SW_SHOW);
  if (m_grad.GetSafeHwnd()) m_grad.ShowWindow(SW_SHOW);
  RECT client{};
  GetClientRect(&client);
  // The layout comes first because the scroll bars take their page size from the editor's new
  // client area.
  LayoutGrad(client.right - client.left, client.bottom - client.top);
  UpdateGradScrollBars();
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void CColDlg2::HideGradPage() {
  if (HWND bar = ::GetDlgItem(m_hWnd, IDC_HSCROLL)) ::ShowWindow(bar, SW_HIDE);
  if (m_grad.GetSafeHwnd()) m_grad.ShowWindow(SW_HIDE);
}

// The gradient page returns early and leaves the colour list and the choice alone. The list pages
// share one list, so each change of page fills it again.
void CColDlg2::ShowPage(int page) {
  if (page == kPageGrad) {
    ShowGradPage();
    return;
  }
  HideGradPage();
  switch (page) {
    case kPageNames:
      FillNamedColors();
      DropGreyDuplicates();
      break;
    case kPageSafe:
      FillSafeColors();
      break;
    default:
      // A page number without a case of its own is replaced before it is stored, so m_page names
      // the list that is really shown.
      page = kPageExisting;
      FillDocumentColors();
      break;
  }
  m_page = page;
  // A new list: a choice or mark of the old one would name another colour (or none at all).
  m_chosen = -1;
  m_palette.m_scroll = 0;
  m_palette.ResetLayout();
  UpdateScrollBar();
  m_palette.ShowWindow(SW_SHOW);
  RECT client{};
  GetClientRect(&client);
  LayoutPalette(client.right - client.left, client.bottom - client.top);
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void CColDlg2::DropGreyDuplicates() {
  // One name per grey: the "gray" spellings, except that "lightgrey" stands for its pair.
  CHtmlStr::CColAr& colours = m_holder.Colors();
  // Going from the end keeps the indexes still to be visited valid when an entry is removed. Of
  // "darkgrey" and "darkgray" the second stays; of "lightgrey" and "lightgray" the first.
  for (int i = static_cast<int>(colours.GetSize()) - 1; i >= 0; --i) {
    const CString& name = colours[i].name;
    const bool grey = name.Find(u"grey") >= 0 && name != CString(u"lightgrey");
    if (grey || name == CString(u"lightgray")) colours.RemoveAt(i);
  }
}

void CColDlg2::RefreshExisting() { ShowPage(kPageExisting); }

void CColDlg2::SelectPage(int page) {
  // Selecting a tab by message sends no change notification, so the page has to be shown by the
  // call below.
  if (HWND tabs = ::GetDlgItem(m_hWnd, IDC_TABS)) ::SendMessageW(tabs, TCM_SETCURSEL, static_cast<WPARAM>(page - 1), 0);
  ShowPage(page);
}

void CColDlg2::OnTabChanged(NMHDR*, LRESULT* result) {
  HWND tabs = ::GetDlgItem(m_hWnd, IDC_TABS);
  const int index = tabs ? static_cast<int>(::SendMessageW(tabs, TCM_GETCURSEL, 0, 0)) : 0;
  ShowPage(index + 1);
  if (result) *result = 0;
}

// Writes the colour in the chosen notation. The prefix is the number of characters cut from the
// front when the caller wants the bare values: with 4, a text of 16 characters keeps its last 12.
// An unknown format gives an empty text.
CString CColDlg2::FormatColor(COLORREF colour, int format, BOOL keepPrefix, const CString& name) {
  CString text;
  int prefix = 0;
  switch (format) {
    case kName:
      return name;
    case kHex:
      text = CHtmlStr::FormatHexColor(colour);
      prefix = 1;
      break;
    case kRgb:
      text = CHtmlStr::FormatRgbColor(colour);
      prefix = 4;
      break;
    case kRgba:
      text = CHtmlStr::FormatRgbaColor(colour);
      prefix = 5;
      break;
    case kHsl:
      text = CHtmlStr::FormatHslColor(colour);
      prefix = 4;
      break;
    case kHsla:
      text = CHtmlStr::FormatHslaColor(colour);
      prefix = 5;
      break;
    default:
      return CString();
  }
  return keepPrefix ? text : text.Right(text.GetLength() - prefix);
}

void CColDlg2::BuildResultText() {
  if (m_page == kPageGrad) {
    // The colour picked in the gradient editor; it has no name.
    m_result = m_format == kName ? CString() : FormatColor(m_grad.GetResultColor(), m_format, m_prefixMode == 1);
    return;
  }
  const CHtmlStr::CColAr& colours = m_holder.Colors();
  // The choice may belong to a list shown before: only an entry of this list counts.
  if (m_chosen < 0 || m_chosen >= colours.GetSize()) {
    m_result = u"";
    return;
  }
  const CHtmlStr::col_name& entry = colours[m_chosen];
  // Only the names page hands on a name, so the name format on another list page gives an empty
  // result, and InsertIntoSource then leaves the source as it is.
  const CString name = m_page == kPageNames ? entry.name : CString();
  m_result = FormatColor(entry.value, m_format, m_prefixMode == 1, name);
}

void CColDlg2::PreselectColor(DWORD rgb) {
  // The mask drops the top byte, so 0x01FF8040 is looked up as 0xFF8040.
  m_surface.SetMark(m_palette.FindColor(rgb & 0xFFFFFF));
  if (m_palette.GetSafeHwnd()) m_palette.Invalidate();
}

void CColDlg2::ClearPreselection() {
  m_surface.ClearMark();
  if (m_palette.GetSafeHwnd()) m_palette.Invalidate();
}

void CColDlg2::InsertIntoSource() {
  CRichSView* source = m_roles.views ? m_roles.views->GetSourceEdit() : nullptr;
  if (source && !m_result.IsEmpty()) source->ReplaceSel(m_result);
}

void CColDlg2::OnOK() {
  // The text is built before CloseDialog, which resets the gradient editor that the colour may
  // come from.
  BuildResultText();
  if (m_insertMode == 1) InsertIntoSource();
  CloseDialog();
  // The code stays readable after a modeless use, 1 for OK and 2 for cancel; a modal use also ends
  // its loop with the same number.
  m_resultCode = 1;
  if (m_modal) EndModalLoop(1);
}

void CColDlg2::OnCancel() {
  CloseDialog();
  m_resultCode = 2;
  if (m_modal) EndModalLoop(2);
}

void CColDlg2::CloseDialog() {
  m_grad.ReleaseCaptureAndReset();
  UnsubscribeInput();
  if (m_hWnd) ShowWindow(SW_HIDE);
}

void CColDlg2::SubscribeInput() {
  // The flag keeps a dialog that is shown twice from subscribing twice. It is set only when there
  // was an application to subscribe with, so a later showing can try again.
  if (m_subscribed) return;
  if (CQuorvaneApp* app = GetQuorvaneApp()) {
    for (UINT message : kClosingInput) app->SubscribeMessage(this, message);
    m_subscribed = TRUE;
  }
}

void CColDlg2::UnsubscribeInput() {
  if (!m_subscribed) return;
  if (CQuorvaneApp* app = GetQuorvaneApp())
    for (UINT message : kClosingInput) app->UnsubscribeMessage(this, message);
  m_subscribed = FALSE;
}

void CColDlg2::ShowRefreshed() {
  SubscribeInput();
  // Only the page of document colours is filled again, as the document may have changed since. The
  // other pages keep their list and the user's choice.
  if (m_page == kPageExisting) RefreshExisting();
  ShowWindow(SW_SHOW);
}

// The window already exists and is only shown, so the disabling that a modal dialog needs is done
// by hand here and must be undone by EndModal.
void CColDlg2::BeginModal(CWnd* owner) {
  m_modal = TRUE;
  if (CWinApp* app = AfxGetApp()) app->EnableModeless(FALSE);
  if (CWnd* main = AfxGetMainWnd(); main && main->GetSafeHwnd()) main->EnableWindow(FALSE);
  if (owner && owner->GetSafeHwnd()) owner->EnableWindow(FALSE);
}

void CColDlg2::EndModal(CWnd* owner) {
  m_modal = FALSE;
  if (CWinApp* app = AfxGetApp()) app->EnableModeless(TRUE);
  if (CWnd* main = AfxGetMainWnd(); main && main->GetSafeHwnd()) main->EnableWindow(TRUE);
  if (owner && owner->GetSafeHwnd()) {
    owner->EnableWindow(TRUE);
    ::SetWindowPos(owner->GetSafeHwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  }
}

// Needs a window that has already been created, and answers TRUE only when OK ended the loop.
BOOL CColDlg2::RunModal(CWnd* owner) {
  if (!m_hWnd) return FALSE;
  // Keys go back where they went before the dialog took them: disabling the windows under it
  // took the focus from them, and hiding it gives it to no one.
  const HWND focus = ::GetFocus();
  BeginModal(owner);
  if (m_page == kPageExisting) RefreshExisting();
  ShowWindow(SW_SHOW);
  const int result = RunModalLoop(0);
  EndModal(owner);
  if (focus && ::IsWindow(focus) && ::IsWindowVisible(focus)) ::SetFocus(focus);
  return result == 1;
}

LRESULT CColDlg2::OnAppNotify(WPARAM wParam, LPARAM lParam) {
  if (AppNotifyCode(wParam) != APN_SUBSCRIBED_MSG) return CTB_ColPick::OnAppNotify(wParam, lParam);
  auto* copy = reinterpret_cast<CMsgPoster::CMyMsgBuf*>(lParam);
  if (!copy) return 0;
  // Only the target window is needed, so it is read before the buffer is freed. The modal test
  // below matters because a subscription from an earlier modeless showing may still be in force.
  const HWND target = copy->hwnd;
  delete copy;
  // A click or key in any other window ends the modeless use without a result.
  if (!m_modal && target != m_hWnd && !::IsChild(m_hWnd, target)) CloseDialog();
  return 0;
}
