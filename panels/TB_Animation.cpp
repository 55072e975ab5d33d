/*
 * Turns two captured inline styles into a @keyframes rule and either plays it on the page as a
 * trial or ties it to an event attribute of the element. Showing the panel picks the target
 * element and saves its three inline animation values. A trial appends its rule to a STYLE element
 * and overwrites those values; Restore puts them back and cuts the rule out again. m_trial tells
 * whether there is a trial to undo, so stopping, starting another trial, attaching and hiding
 * consult it first.
 */
#include "panels/TB_Animation.h"

#include "foundation/IPageEdits.h"
#include "css/Anime.h"
#include "css/MildCss.h"
#include "dialogs/ElementEditRun.h"
#include "document/DocHelper.h"
#include "panels/DlgCombo.h"
#include "panels/TB_Slider.h"
#include "platform/com/ComBSTR.h"
#include "platform/com/ComVariant.h"
#include "platform/mfc/WinApp.h"
#include "platform/win/Controls.h"
#include "platform/win/Icon.h"
#include "platform/win/MessageBox.h"
#include "text/HtmlStr.h"
#include "text/StrArray.h"

IMPLEMENT_DYNAMIC(CTB_Animation, CTB_Base)

BEGIN_MESSAGE_MAP(CTB_Animation, CTB_Base)
  ON_BN_CLICKED(CTB_Animation::IDC_CAPTURE_FROM, OnCaptureFrom)
  ON_BN_CLICKED(CTB_Animation::IDC_CAPTURE_TO, OnCaptureTo)
  ON_BN_CLICKED(CTB_Animation::IDC_TEST, OnTest)
  ON_BN_CLICKED(CTB_Animation::IDC_STOP, OnStop)
  ON_BN_CLICKED(CTB_Animation::IDC_SET_START, OnSetStartEvent)
  ON_BN_CLICKED(CTB_Animation::IDC_SET_STOP, OnSetStopEvent)
  ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

namespace {

constexpr const char16_t* kCrLf = u"\r\n";
// One width per picture control, matched by position to the ids counting up from IDC_ARROWS; the
// loop in CreateArrows runs to the same four.
constexpr int kArrowWidths[] = {100, 180, 160, 180};
constexpr const char16_t* kNoEvent = u"イベントを選択してください！！";

}  // namespace

CTB_Animation::CTB_Animation(CWnd* parent) : CTB_Base(IDD, parent) {}

CTB_Animation::~CTB_Animation() = default;

BOOL CTB_Animation::OnInitDialog() {
  CTB_Base::OnInitDialog();
  FillNumberLists();
  CreateArrows();
  return TRUE;
}

void CTB_Animation::FillNumberLists() {
  CDlgCombo duration(*this, IDC_DURATION);
  CDlgCombo count(*this, IDC_COUNT);
  for (int n = 1; n <= 30; ++n) {
    CString number;
    number.Format(u"%d", n);
    // Each combo box is tested on its own, so a missing one does not keep the other from being
    // filled.
    if (duration) duration->AddString(number);
    if (count) count->AddString(number);
  }
  if (count) count->AddString(u"infinite");
  if (duration) duration->SetCurSel(0);
  if (count) count->SetCurSel(0);
}

void CTB_Animation::CreateArrows() {
  for (int i = 0; i < 4; ++i) {
    auto* arrow = new MyBitmap;
    arrow->CreateArrowIcon(kArrowWidths[i], 15, 0.1f, 0xFF0000FF);
    // The picture control is given the bare bitmap handle, so the object behind it is kept in a
    // member rather than dropped at the end of the loop.
    m_arrows.Add(CMyPtr<MyBitmap>(arrow));
    if (HWND picture = ::GetDlgItem(m_hWnd, IDC_ARROWS + i); picture && arrow->hbitmap)
      ::SendMessageW(picture, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(arrow->hbitmap));
  }
}

CString CTB_Animation::BuildKeyframes(const CString& name, const CString& from, const CString& to) {
  // The leading line break keeps the rule apart from whatever text the STYLE element already ends
  // with. It is part of the returned string, so RemoveFromStyleSheet takes it out together with
  // the rule.
  CString rule = kCrLf;
  rule += u"@keyframes " + name + u" {" + kCrLf;
  rule += CString(u"from { ") + kCrLf + from + kCrLf + u" }" + kCrLf;
  rule += CString(u"to { ") + kCrLf + to + kCrLf + u" }" + kCrLf;
  rule += CString(u"}") + kCrLf;
  return rule;
}

// Gathers the keyframe names of all readable sheets into one table and lets the list number the
// base past them. Without a document or sheets the table stays empty and the base is numbered
// against nothing.
CString CTB_Animation::NewKeyframesName(LPCWSTR base) const {
  CAnime::FrameA frames;
  CDocHelper document;
  document.AttachFromElement(m_element);
  CComPtr<IHTMLStyleSheetsCollection> sheets;
  if (!document.IsEmpty()) document.GetStyleSheets(&sheets);
  LONG count = 0;
  if (sheets) sheets->get_length(&count);
  // The page's own style and its linked files, each as the engine read it.
  for (LONG i = 0; i < count; ++i) {
    CComVariant index(i);
    CComVariant item;
    sheets->item(&index, &item);
    // pdispVal is valid only for a VT_DISPATCH result; otherwise the pointer stays null and the
    // sheet is skipped.
    CComQIPtr<IHTMLStyleSheet> sheet(item.vt == VT_DISPATCH ? item.pdispVal : nullptr);
    if (!sheet) continue;
    CComBSTR text;
    sheet->get_cssText(&text);
    CMildCss2 parser;
    parser.Text().SetText(CString(text));
    parser.ExtractKeyframes(frames);
  }
  CStrArray names;
  frames.ExportNames(names);
  CString name;
  names.AddNumberedName(name, base);
  return name;
}

BOOL CTB_Animation::CanAct() const { return !m_element.IsEmpty() && m_element.IsBodyOrInBody(); }

// Trimming makes a choice of blanks count as empty, which AttachEvent relies on to detect that no
// event was chosen.
CString CTB_Animation::ComboText(int id) const {
  CString text;
  GetDlgItemText(id, text);
  text.Trim();
  return text;
}

// Searches from the last sheet backwards: with STYLE, STYLE, LINK, index 2 is passed over and the
// owner of index 1 is returned. Although const, it changes the page when it finds no STYLE, since
// it then adds one. The result is empty without a document or when adding fails, so callers test
// it.
CElementPtr CTB_Animation::StyleElement() const {
  CDocHelper document;
  document.AttachFromElement(m_element);
  if (document.IsEmpty()) return CElementPtr();
  CComPtr<IHTMLStyleSheetsCollection> sheets;
  document.GetStyleSheets(&sheets);
  LONG count = 0;
  if (sheets) sheets->get_length(&count);
  // A rule appended to a LINK would be text inside that tag, with no effect on the page: only
  // a STYLE element takes it.
  for (LONG i = count - 1; i >= 0; --i) {
    CComVariant index(i);
    CComVariant item;
    sheets->item(&index, &item);
    CComQIPtr<IHTMLStyleSheet> sheet(item.vt == VT_DISPATCH ? item.pdispVal : nullptr);
    CComPtr<IHTMLElement> owner;
    if (sheet) sheet->get_owningElement(&owner);
    CElementPtr element(owner);
    if (!element.IsEmpty() && element.GetTagNameLower() == CString(u"style")) return element;
  }
  CComPtr<IHTMLStyleSheet> added;
  document.AddStyleElement(&added);
  CComPtr<IHTMLElement> owner;
  if (added) added->get_owningElement(&owner);
  return CElementPtr(owner);
}

void CTB_Animation::RemoveFromStyleSheet() {
  if (!m_trialStyle.IsEmpty() && !m_trialKeyframes.IsEmpty()) {
    CString text;
    m_trialStyle.GetFirstText(text);
    CHtmlStr buffer(text);
    // The rule is found by its full text, which is why OnTest keeps the exact string it appended;
    // the rest of the element's text is written back around it.
    buffer.ReplaceAllNoCase(m_trialKeyframes, u"");
    m_trialStyle.InsertNodeText2(buffer.GetText());
  }
  m_trialKeyframes = u"";
  m_trialStyle = static_cast<IHTMLElement*>(nullptr);
}

// Leaves m_trial alone: OnStop and the hide path clear it beforehand, AttachEvent clears it
// afterwards and OnTest sets it again for the next trial.
void CTB_Animation::Restore() {
  if (m_element.IsEmpty()) return;
  m_element.SetStyleValueChecked(u"animation-name", m_savedName);
  m_element.SetStyleValueChecked(u"animation-duration", m_savedDuration);
  m_element.SetStyleValueChecked(u"animation-iteration-count", m_savedCount);
  RemoveFromStyleSheet();
}

// The captured text lives in the dialog control, not in a member, so a trial or an attach uses
// whatever the control holds at that moment.
void CTB_Animation::OnCaptureFrom() {
  if (!CanAct()) return;
  CString text;
  SetDlgItemText(IDC_FROM, m_element.GetStyleText(text));
}

void CTB_Animation::OnCaptureTo() {
  if (!CanAct()) return;
  CString text;
  SetDlgItemText(IDC_TO, m_element.GetStyleText(text));
}

void CTB_Animation::OnTest() {
  if (!CanAct()) return;
  // The former trial goes first; otherwise its rule would stay in the page once m_trialKeyframes
  // is overwritten below.
  if (m_trial) Restore();
  m_trial = TRUE;
  CString from, to;
  GetDlgItemText(IDC_FROM, from);
  GetDlgItemText(IDC_TO, to);
  const CString name = NewKeyframesName(u"test_animation");
  m_trialKeyframes = BuildKeyframes(name, from, to);
  // The element is remembered so that removal edits the one that took the rule, even if another
  // STYLE has since become the last.
  m_trialStyle = StyleElement();
  if (!m_trialStyle.IsEmpty()) m_trialStyle.AppendText(m_trialKeyframes);
  m_element.SetStyleValueChecked(u"animation-name", name);
  // The list holds bare numbers, so a choice of 3 becomes "3s"; the count, a number or "infinite",
  // is valid as it stands.
  m_element.SetStyleValueChecked(u"animation-duration", ComboText(IDC_DURATION) + u"s");
  m_element.SetStyleValueChecked(u"animation-iteration-count", ComboText(IDC_COUNT));
}

void CTB_Animation::OnStop() {
  if (!CanAct() || !m_trial) return;
  m_trial = FALSE;
  Restore();
}

BOOL CTB_Animation::AttachEvent(int comboId, const CString& script) {
  const CString event = ComboText(comboId);
  if (event.IsEmpty()) {
    AfxMessageBox(kNoEvent, MB_ICONEXCLAMATION);
    return FALSE;
  }
  // A running trial is undone before the edit is collected, so its rule and temporary inline
  // values do not end up in the committed change.
  if (m_trial) Restore();
  // The element's start tag takes the handler, which the watch of its class and style would
  // not see; the STYLE that takes the rule (or the head a new STYLE goes into) follows it.
  CElementEditRun run;
  run.Changed(m_element);
  CString name;
  // The start event's animation: a rule under a free name, the times in the inline style.
  if (script.IsEmpty()) {
    CString from, to;
    GetDlgItemText(IDC_FROM, from);
    GetDlgItemText(IDC_TO, to);
    name = NewKeyframesName(u"animation");
    const CElementPtr style = StyleElement();
    if (!style.IsEmpty()) {
      style.AppendText(BuildKeyframes(name, from, to));
      run.Changed(style);
    }
  }
  // For a rule named animation1 the handler is this.style.animationName='animation1'. The name is
  // not written inline here, so the new animation begins when the event fires.
  const CString code = script.IsEmpty() ? u"this.style.animationName='" + name + u"'" : script;
  if (script.IsEmpty()) {
    m_element.SetStyleValueChecked(u"animation-duration", ComboText(IDC_DURATION) + u"s");
    m_element.SetStyleValueChecked(u"animation-iteration-count", ComboText(IDC_COUNT));
  }
  // The handler is the page's own attribute, as a page read with it holds it: the element's
  // source is written from the page like any other change of its start tag.
  m_element.SetAttribute(event, code);
  // With the flag cleared, hiding the panel next does not run Restore, which would put the saved
  // duration and count over the ones just attached.
  m_trial = FALSE;
  if (m_roles.pageEdits)
    run.Commit([this](const CEditCommit& edit) { m_roles.pageEdits->CommitEdit(edit); }, u"アニメーション");
  return TRUE;
}

void CTB_Animation::OnSetStartEvent() {
  if (CanAct()) AttachEvent(IDC_START_EVENT, CString());
}

void CTB_Animation::OnSetStopEvent() {
  // Emptying the inline name undoes what the start handler sets. The text is not empty, so
  // AttachEvent adds no rule and leaves the times alone.
  if (CanAct()) AttachEvent(IDC_STOP_EVENT, u"this.style.animationName=''");
}

void CTB_Animation::OnShowWindow(BOOL show, UINT status) {
  CTB_Base::OnShowWindow(show, status);
  if (show) {
    // A repeated show message must not read the saved values again, as a trial may have replaced
    // them by then. This m_shown is the class's own field, separate from the one CTB_Base sets and
    // clears in the call above.
    if (m_shown) return;
    m_shown = TRUE;
    m_trial = FALSE;
    m_element = static_cast<IHTMLElement*>(nullptr);
    GetDesignTarget(m_element);
    m_trialKeyframes = u"";
    m_trialStyle = static_cast<IHTMLElement*>(nullptr);
    // Emptied first, so that without an element no values of the previous one remain.
    m_savedName = m_savedDuration = m_savedCount = u"";
    CStrArray events;
    if (!m_element.IsEmpty()) {
      m_element.GetInlineStyleValue(u"animation-name", m_savedName);
      m_element.GetInlineStyleValue(u"animation-duration", m_savedDuration);
      m_element.GetInlineStyleValue(u"animation-iteration-count", m_savedCount);
      m_element.GetEventAttributeNames(events);
    }
    for (int id : {IDC_START_EVENT, IDC_STOP_EVENT}) {
      CDlgCombo list(*this, id);
      if (!list) continue;
      // Both lists are emptied even without an element, so events of the previous one cannot be
      // chosen.
      list->ResetContent();
      for (int i = 0; i < events.GetSize(); ++i) list->AddString(events[i]);
    }
    return;
  }
  if (!m_shown) return;
  m_shown = FALSE;
  // A trial does not outlive the panel: hiding it takes the rule and the inline values off the
  // page.
  if (m_trial) {
    m_trial = FALSE;
    Restore();
  }
}
