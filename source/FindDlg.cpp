// The find dialog as a window, and its text operations over the source view.
#include "source/FindDlg.h"

#include "foundation/IFullUpdates.h"
#include "foundation/IPageViews.h"
#include "platform/mfc/WinApp.h"
#include "platform/mfc/WinThread.h"
#include "platform/win/CommCtrl.h"
#include "platform/win/Controls.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Styles.h"
#include "source/RichSView.h"
#include "widgets/ColorPick.h"

namespace {

// A COLORREF is laid out as 0x00BBGGRR, so FF in this place is blue, where the HTML order of
// digits would make it red.
constexpr COLORREF kBlue = 0x00FF0000;
constexpr COLORREF kWhite = 0x00FFFFFF;

// The position in this array is the scope number: Prepare reads the selected index, and Prepare
// and Search compare it with 1 and 2. Reordering the texts would change what each choice does.
const char16_t* const kScopes[] = {u"始めから検索", u"カーソル位置から検索", u"選択範囲を検索"};

}  // namespace

// The Find button needs no entry because its id is 1, which is IDOK, so it arrives through OnOK.
// The range passes the style lists 1016 to 1021 to one handler together with their id.
BEGIN_MESSAGE_MAP(CFindDlg, CDialog)
  ON_BN_CLICKED(1031, OnMark)
  ON_BN_CLICKED(3, OnReplace)
  ON_BN_CLICKED(4, OnReplaceAll)
  ON_BN_CLICKED(1059, OnColourSetting)
  ON_CONTROL(CBN_DROPDOWN, 1013, OnDropDownTag)
  ON_CONTROL(CBN_DROPDOWN, 1014, OnDropDownAttrName)
  ON_CONTROL(CBN_DROPDOWN, 1015, OnDropDownAttrValue)
  ON_CONTROL_RANGE(CBN_DROPDOWN, 1016, 1021, OnDropDownStyle)
  ON_BN_CLICKED(1004, OnUpdateList)
  ON_NOTIFY(NM_CLICK, 1026, OnClickResult)
END_MESSAGE_MAP()

CFindDlg::CFindDlg(const FrameRoles& roles) : CDialog(IDD), m_roles(roles) {
  m_colourButton.faceColor = kBlue;
  m_colourButton.textColor = kWhite;
}

CFindDlg::~CFindDlg() = default;

BOOL CFindDlg::CreateModeless() { return Create(IDD, AfxGetMainWnd()); }

void CFindDlg::Show() { ShowWindow(SW_SHOW); }

BOOL CFindDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (CWnd* list = GetDlgItem(kResults)) {
    const DWORD ex = static_cast<DWORD>(list->SendMessage(LVM_GETEXTENDEDLISTVIEWSTYLE));
    // A zero mask makes this message replace the whole set of extended styles, so the present ones
    // are read first and merged in.
    list->SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0,
                      ex | LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | LVS_EX_LABELTIP);
    // OnUpdateList relies on this column order: it writes the source index as the item text and
    // the HTML as subitem 1.
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
    column.fmt = LVCFMT_LEFT;
    column.cx = 100;
    column.pszText = const_cast<LPWSTR>(u"sourceIndex");
    list->SendMessage(LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
    column.cx = 300;
    column.pszText = const_cast<LPWSTR>(u"outerHtml");
    list->SendMessage(LVM_INSERTCOLUMNW, 1, reinterpret_cast<LPARAM>(&column));
  }
  if (CWnd* text = GetDlgItem(kSearchText)) text->SetFocus();
  if (CWnd* scope = GetDlgItem(kScope)) {
    for (const char16_t* s : kScopes) scope->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    scope->SendMessage(CB_SETCURSEL, 0);
  }
  m_colourButton.SubclassButton(kColours, this);
  // Zero tells the dialog manager that the focus is already set; any other value would let it move
  // the focus away from the search text.
  return 0;
}

void CFindDlg::OnCancel() {
  if (m_busy) {
    // The flag stops nothing by itself. The loops of OnMark and OnReplaceAll read it between hits,
    // and the dialog stays open until it is cancelled again.
    m_cancelRequest = 1;
    return;
  }
  CDialog::OnCancel();
}

CRichSView* CFindDlg::SourceEdit() const {
  return m_roles.views ? m_roles.views->GetSourceEdit() : nullptr;
}

void CFindDlg::RememberText(CWnd* combo, const CString& text) {
  if (!combo) return;
  // The list's exact search ignores case, so a text differing only in case is not added again.
  const LPARAM p = reinterpret_cast<LPARAM>(static_cast<LPCWSTR>(text));
  if (combo->SendMessage(CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), p) == CB_ERR) {
    // Inserting at 0 puts the newest text on top, and unlike CB_ADDSTRING it does so even in a
    // sorted combo box.
    combo->SendMessage(CB_INSERTSTRING, 0, p);
    combo->SetWindowText(text);
  }
}

// Takes one snapshot of the controls for a whole operation. EnableOtherActions leaves the text,
// option and scope controls usable, so a run must work from this copy and not read them again.
void CFindDlg::Prepare(Prepared& p, BOOL withReplacement) {
  GetDlgItemText(kSearchText, p.text);
  RememberText(GetDlgItem(kSearchText), p.text);
  if (withReplacement) {
    GetDlgItemText(kReplaceText, p.replacement);
    RememberText(GetDlgItem(kReplaceText), p.replacement);
  }
  p.matchCase = IsDlgButtonChecked(kMatchCase) == BST_CHECKED;
  p.wholeWord = IsDlgButtonChecked(kWholeWord) == BST_CHECKED;
  CWnd* scope = GetDlgItem(kScope);
  // With nothing selected this is -1, which fits neither test below and so searches the whole
  // text, as 0 does.
  p.scope = scope ? static_cast<int>(scope->SendMessage(CB_GETCURSEL)) : 0;
  p.start = 0;
  p.limit = -1;
  CRichSView* edit = SourceEdit();
  if (!edit) return;
  LONG a = 0, b = 0;
  edit->GetSel(a, b);
  // With 10 to 20 selected, scope 1 starts at 20 and scope 2 starts at 10 with limit 20. Starting
  // at the selection's end lets repeated finds advance, because OnSearch selects its hit and the
  // next search begins behind it.
  if (p.scope == 1) {
    p.start = static_cast<int>(b);
  } else if (p.scope == 2) {
    p.start = static_cast<int>(a);
    p.limit = static_cast<int>(b);
  }
}

// A missing frame, no hit and a hit beyond the limit all give -1, so the callers' loops need one
// test to end.
int CFindDlg::Search(const Prepared& p, int start) const {
  IPageViews* frame = m_roles.views;
  if (!frame) return -1;
  const int pos = frame->FindInSource(p.text, p.matchCase, p.wholeWord, start);
  // Within a selection a hit counts when it begins in it; it may run past its end.
  if (pos < 0 || (p.scope == 2 && pos > p.limit)) return -1;
  return pos;
}

void CFindDlg::OnSearch() {
  if (m_busy) return;
  Prepared p;
  Prepare(p, FALSE);
  const int pos = Search(p, p.start);
  CRichSView* edit = SourceEdit();
  if (pos >= 0 && edit) {
    edit->SetSel(pos, pos + p.text.GetLength());
    return;
  }
  MessageBox(u"見つかりませんでした", u"検索", MB_OK | MB_ICONINFORMATION);
}

void CFindDlg::EnableOtherActions(UINT running, BOOL enable) {
  static const UINT kActions[] = {kFind,        kMark,        kReplace,      kReplaceAll, kColours,
                                  kTag,         kAttrName,    kAttrValue,    kInlineName, kInlineValue,
                                  kCurrentName, kCurrentValue, kRuntimeName, kRuntimeValue, kUpdateList,
                                  kResults};
  // The running button is left enabled because a second click on it is the request to cancel.
  for (UINT id : kActions)
    if (id != running)
      if (CWnd* control = GetDlgItem(id)) control->EnableWindow(enable);
}

// Each call needs its EndRun on every way out, or the main window stays disabled and the dialog
// keeps refusing its actions.
void CFindDlg::BeginRun(UINT button) {
  m_busy = 1;
  m_cancelRequest = 0;
  SetDlgItemText(button, u"キャンセル");
  EnableOtherActions(button, FALSE);
  // The loop dispatches messages: the text under it must not be edited meanwhile, nor the
  // main window (and with it this dialog) closed.
  if (CWnd* main = AfxGetMainWnd()) main->EnableWindow(FALSE);
}

void CFindDlg::EndRun(UINT button, LPCWSTR caption) {
  if (CWnd* main = AfxGetMainWnd()) main->EnableWindow(TRUE);
  EnableOtherActions(button, TRUE);
  SetDlgItemText(button, caption);
  m_busy = 0;
  m_cancelRequest = 0;
}

BOOL CFindDlg::ShowProgressAndPump(LPCWSTR format, int count) {
  SetDlgItemText(kProgress, FormatString(format, count));
  if (CWnd* progress = GetDlgItem(kProgress))
    progress->RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
  MSG msg{};
  // Peeking leaves the message in the queue for AfxPumpMessage to take and dispatch, and pumping
  // only while one is waiting keeps the call from blocking. A WM_QUIT is used up by the pump,
  // which is why it is posted again with the exit code from the peeked copy.
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
    if (!AfxPumpMessage()) {
      // The program is ending: the loop stops and the quit goes on to the main loop.
      ::PostQuitMessage(static_cast<int>(msg.wParam));
      return FALSE;
    }
  }
  return TRUE;
}

// The busy branch runs nested inside the loop below: the pump dispatches the second click, the
// flag is set, and the outer call sees it after its next search.
void CFindDlg::OnMark() {
  if (m_busy) {
    m_cancelRequest = 1;
    return;
  }
  BeginRun(kMark);
  Prepared p;
  Prepare(p, FALSE);
  int count = 0;
  CRichSView* edit = SourceEdit();
  const int length = p.text.GetLength();
  // An empty search text or a missing view skips the loop, and the message then reports 0 hits.
  for (int start = p.start; length > 0 && edit;) {
    const int pos = Search(p, start);
    if (pos < 0 || m_cancelRequest) break;
    edit->ColourRange(pos, pos + length, GetMarkTextColour(), GetMarkBackColour());
    // Advancing by one marks overlapping hits too: "aa" in "aaa" is found at 0 and at 1 and counts
    // 2.
    start = pos + 1;
    ++count;
    if (!ShowProgressAndPump(u"%d個マークしました。", count)) break;
    // The pump may have run any handler, so the view is asked for again and the loop ends if it is
    // gone.
    edit = SourceEdit();
  }
  SetDlgItemText(kProgress, u"");
  MessageBox(FormatString(u"%d個見つけました。", count), u"検索", MB_OK | MB_ICONINFORMATION);
  EndRun(kMark, u"マーク");
}

void CFindDlg::OnReplace() {
  if (m_busy) return;
  Prepared p;
  Prepare(p, TRUE);
  const int length = p.text.GetLength();
  // An empty search text would be found at the same place after every "Yes".
  if (length == 0) return;
  // Negative when the text shrinks: replacing "abc" by "x" gives -2, so a limit of 20 becomes 18
  // and still marks the same place in the text.
  const int grow = p.replacement.GetLength() - length;
  int replaced = 0;
  for (int start = p.start;;) {
    CRichSView* edit = SourceEdit();
    const int pos = edit ? Search(p, start) : -1;
    if (pos < 0) break;
    edit->SetSel(pos, pos + length);
    const int answer = MessageBox(u"置換しますか？", u"置換", MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDYES) {
      edit->ReplaceRange(pos, pos + length, p.replacement);
      // Going on behind the replacement keeps it from being searched itself; replacing "a" by "aa"
      // would otherwise never end.
      start = pos + p.replacement.GetLength();
      if (p.scope == 2) p.limit += grow;
      ++replaced;
    } else if (answer == IDNO) {
      start = pos + 1;
    } else {
      break;
    }
  }
  // This also runs after Cancel, since the replacements already made stay in the source. One call
  // covers them all.
  if (replaced > 0)
    if (IFullUpdates* updates = m_roles.updates) updates->FollowSourceReplacement();
}

void CFindDlg::OnReplaceAll() {
  if (m_busy) {
    m_cancelRequest = 1;
    return;
  }
  BeginRun(kReplaceAll);
  Prepared p;
  Prepare(p, TRUE);
  const int length = p.text.GetLength();
  const int grow = p.replacement.GetLength() - length;
  int count = 0;
  for (int start = p.start; length > 0;) {
    CRichSView* edit = SourceEdit();
    const int pos = edit ? Search(p, start) : -1;
    if (pos < 0) break;
    // Replacing "a" by "bb" in "aaa" finds hits at 0, 2 and 4, because each start is counted in
    // the text as already changed.
    edit->ReplaceRange(pos, pos + length, p.replacement);
    if (p.scope == 2) p.limit += grow;
    start = pos + p.replacement.GetLength();
    ++count;
    if (!ShowProgressAndPump(u"%d個置換しました。", count) || m_cancelRequest) break;
  }
  // Called before EndRun, so the main window is still disabled and the dialog still busy while the
  // replacement is followed up.
  if (count > 0)
    if (IFullUpdates* updates = m_roles.updates) updates->FollowSourceReplacement();
  EndRun(kReplaceAll, u"全て置換");
}

void CFindDlg::OnColourSetting() {
  if (m_busy) return;
  // Background first; the text colour is asked only when a background was chosen. Both are
  // taken as chosen: the text colour is the user's, not the one that reads best.
  CColorPick back(m_colourButton.faceColor, 0, this);
  back.caption = u"背景の色を決めてください：";
  if (back.DoModal() == IDOK) {
    m_colourButton.faceColor = back.GetColor();
    CColorPick text(m_colourButton.textColor, 0, this);
    text.caption = u"文字の色を決めてください：";
    if (text.DoModal() == IDOK) m_colourButton.textColor = text.GetColor();
  }
  // Assigning the colours does not repaint the button, so the dialog is redrawn with its children.
  RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE | RDW_ALLCHILDREN);
}
