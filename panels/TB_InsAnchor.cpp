/*
 * Collects two picks, a source and a target, and joins them with a link. Dragging an icon starts
 * an OLE drag; the drop comes back through OnSourceDropped or OnTargetDropped, which ask
 * GetDropElement for the element and store it. The target is either an element or an outside file,
 * and choosing one drops the other. The run button is enabled once CanRun finds both sides, and
 * clearing either side disables it. OnRun checks that the picks still belong to the page, changes
 * the elements, clears the picks and commits one edit.
 */
#include "panels/TB_InsAnchor.h"

#include "foundation/AppNotify.h"
#include "foundation/DataObj.h"
#include "foundation/FileDialogs.h"
#include "foundation/DesignPage.h"
#include "foundation/IPageEdits.h"
#include "foundation/IPageViews.h"
#include "design/DesignView.h"
#include "document/DocHelper.h"
#include "element/ElementPtrA.h"
#include "platform/com/ComPtr.h"
#include "platform/com/DragDrop.h"
#include "platform/engine/dom/HtmlInterfaces.h"
#include "platform/engine/host/DocumentView.h"
#include "platform/mfc/WinApp.h"
#include "platform/win/CommCtrl.h"
#include "platform/win/Controls.h"
#include "platform/win/Input.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Window.h"
#include "source/RichSView.h"
#include "text/HtmlStr.h"
#include "text/StrArray.h"

BEGIN_MESSAGE_MAP(CTB_InsAnchor, CTB_Base)
  ON_MESSAGE(WM_APP_NOTIFY, OnNotifyMessage)
  ON_BN_CLICKED(CTB_InsAnchor::IDC_SOURCE, OnSourceClicked)
  ON_BN_CLICKED(CTB_InsAnchor::IDC_TARGET, OnTargetClicked)
  ON_BN_DOUBLECLICKED(CTB_InsAnchor::IDC_TARGET, OnTargetDoubleClicked)
  ON_BN_CLICKED(CTB_InsAnchor::IDC_RUN, OnRun)
END_MESSAGE_MAP()

namespace {

// The element is one of the design view's page now (not of a page shown before).
bool IsInDesignPage(IPageViews* views, const CElementPtr& element) {
  CDocHelper page;
  if (element.IsEmpty() || !GetDesignPage(views, page) || !element.IsInBody()) return false;
  CComPtr<IHTMLDocument2> document;
  element.GetDocument(&document);
  // Compares the documents as COM objects: an element kept from before a reload can still have a
  // document, but it is another one than the page's.
  return document && document.IsEqualObject(page.m_document);
}

}  // namespace

CTB_InsAnchor::CTB_InsAnchor() : CTB_Base(IDD, nullptr) {}

CTB_InsAnchor::~CTB_InsAnchor() = default;

BOOL CTB_InsAnchor::OnInitDialog() {
  CTB_Base::OnInitDialog();
  LoadIcons();
  m_sourceButton.SubclassDlgItem(IDC_SOURCE, this);
  m_targetButton.SubclassDlgItem(IDC_TARGET, this);
  EnableRun(FALSE);
  AddToolTips();
  return TRUE;
}

void CTB_InsAnchor::LoadIcons() {
  const struct {
    CImageList& list;
    UINT bitmap;
    int button;
  } icons[] = {{m_sourceImages, kSourceBitmap, IDC_SOURCE}, {m_targetImages, kTargetBitmap, IDC_TARGET}};
  for (const auto& icon : icons) {
    HIMAGELIST list = ImageList_LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(icon.bitmap), 16, 1, CLR_NONE,
                                           IMAGE_BITMAP, LR_CREATEDIBSECTION);
    if (!list) continue;
    // The button only borrows the handle, so the member list has to own it for as long as the
    // button shows it.
    icon.list.Attach(list);
    BUTTON_IMAGELIST image{list, RECT{0, 0, 0, 0}, BUTTON_IMAGELIST_ALIGN_LEFT};
    if (HWND button = ::GetDlgItem(m_hWnd, icon.button))
      ::SendMessageW(button, BCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(&image));
  }
}

void CTB_InsAnchor::AddToolTips() {
  if (!m_toolTip.Create(this, TTS_ALWAYSTIP)) return;
  m_toolTip.Activate(TRUE);
  const struct {
    int id;
    const char16_t* tip;
  } tools[] = {{IDC_SOURCE, u"これをリンク参照元に設定したい要素にドラッグドロップします"},
               {IDC_TARGET, u"これをリンク参照先に設定したい要素にドラッグドロップします"},
               {IDC_SOURCE_TEXT, u"参照元要素の内容を表示しています"},
               {IDC_TARGET_TEXT, u"参照先要素の内容を表示しています"},
               {IDC_RUN, u"指定した参照元と参照先で、リンクが張られます"}};
  for (const auto& tool : tools)
    if (CWnd* control = GetDlgItem(tool.id)) m_toolTip.AddTool(control, tool.tip);
}

BOOL CTB_InsAnchor::PreTranslateMessage(MSG* msg) {
  // The tooltip control sees the mouse only through relayed messages. Messages can arrive before
  // AddToolTips has created it, hence the handle test.
  if (m_toolTip.GetSafeHwnd() &&
      (msg->message == WM_LBUTTONDOWN || msg->message == WM_LBUTTONUP || msg->message == WM_MOUSEMOVE))
    m_toolTip.RelayEvent(msg);
  return CTB_Base::PreTranslateMessage(msg);
}

LRESULT CTB_InsAnchor::OnNotifyMessage(WPARAM wParam, LPARAM lParam) {
  if (AppNotifyCode(wParam) != APN_BUTTON_DRAG_START) return CTB_Base::OnAppNotify(wParam, lParam);
  StartIconDrag(static_cast<int>(lParam));
  return 0;
}

void CTB_InsAnchor::StartIconDrag(int buttonId) {
  // Only the two icon buttons carry a mark, so a drag from another button is ignored.
  if (buttonId != IDC_SOURCE && buttonId != IDC_TARGET) return;
  CComPtr<CDataObj> data(new CDataObj);
  if (buttonId == IDC_SOURCE)
    data->SetAnchorReference();
  else
    data->SetAnchorReferee();
  // The call returns when the drag has ended. The effect is not looked at, because the pick
  // arrives through OnSourceDropped or OnTargetDropped.
  DWORD effect = DROPEFFECT_NONE;
  ::DoDragDrop(data, data, DROPEFFECT_MOVE, &effect);
}

// ---- picking ----

void CTB_InsAnchor::GetDropElement(CElementPtr& element) const {
  // Emptied first, so that each early return below reports that nothing was found.
  element = static_cast<IHTMLElement*>(nullptr);
  IPageViews* frame = m_roles.views;
  if (!frame) return;
  if (!frame->IsDesignViewActive()) {
    CRichSView* edit = frame->GetSourceEdit();
    // The index starts at -1 so that a caret outside an element fails the test below.
    int code = 0, index = -1;
    if (edit && edit->NodeAtCaret(code, index) && index >= 0) edit->ElementOfIndex(index, element);
    return;
  }
  CDesignView* view = frame->GetDesignView();
  engine::DocumentView* shown = view ? view->GetDocumentView() : nullptr;
  CDocHelper page;
  if (!shown || !GetDesignPage(m_roles.views, page)) return;
  POINT cursor{};
  ::GetCursorPos(&cursor);
  ::ScreenToClient(shown->window(), &cursor);
  CElementPtr hit;
  // A picture or an empty element is taken itself; in text the element holding the drop
  // caret (or the selection) is, so that the innermost element under the text is found.
  if (page.ElementAtPoint(&cursor, &hit) && !hit.IsEmpty()) {
    CString text;
    hit.GetInnerText(text);
    if (text.IsEmpty()) {
      element = hit;
      return;
    }
  }
  page.GetDropCaretElement(element);
  // The selection counts only when the drop caret yields no element.
  if (element.IsEmpty()) page.GetSelectionScopeElement(element);
}

BOOL CTB_InsAnchor::IsDropAllowed(const CElementPtr& element) { return !element.IsEmpty() && element.IsInBody(); }

DWORD CTB_InsAnchor::QueryDropEffect() {
  // The element is worked out afresh and not stored, so asking for the effect leaves the current
  // picks alone.
  CElementPtr element;
  GetDropElement(element);
  return IsDropAllowed(element) ? DROPEFFECT_MOVE : DROPEFFECT_NONE;
}

void CTB_InsAnchor::ShowElement(int editId, const CElementPtr& element) {
  CString text;
  element.GetInnerText(text);
  // An element without text, such as a picture, would leave the edit blank, so its markup stands
  // in.
  if (text.IsEmpty()) element.GetOuterHtml(text);
  CHtmlStr shown(text);
  shown.StripControlChars();
  SetDlgItemText(editId, shown.GetText());
}

void CTB_InsAnchor::OnSourceDropped() {
  // The old pick goes first, which also disables the run button. A drop that finds nothing
  // therefore leaves the source empty instead of keeping the earlier one.
  if (!m_source.IsEmpty()) ClearSource();
  GetDropElement(m_source);
  if (m_source.IsEmpty()) return;
  ShowElement(IDC_SOURCE_TEXT, m_source);
  if (CanRun()) EnableRun(TRUE);
}

void CTB_InsAnchor::OnTargetDropped() {
  // ClearTarget empties both kinds of target, so a dropped element replaces a chosen file as well.
  if (!m_target.IsEmpty() || !m_external.IsEmpty()) ClearTarget();
  GetDropElement(m_target);
  if (m_target.IsEmpty()) return;
  ShowElement(IDC_TARGET_TEXT, m_target);
  if (CanRun()) EnableRun(TRUE);
}

// A click picks in the same way as a drop, so with the source view active it takes the element at
// the caret.
void CTB_InsAnchor::OnSourceClicked() { OnSourceDropped(); }

void CTB_InsAnchor::OnTargetClicked() { OnTargetDropped(); }

void CTB_InsAnchor::OnTargetDoubleClicked() {
  CString reference;
  // Cancelling the dialog leaves the current target as it is.
  if (!ChooseFileRelativeToDocument(m_roles.views, reference, u"外部ファイルの参照先を指定：", 8 | 0x10 | 0x20)) return;
  SetExternalTarget(reference);
}

void CTB_InsAnchor::SetExternalTarget(const CString& reference) {
  // Clearing has to come before the assignment, since ClearTarget empties m_external too.
  ClearTarget();
  m_external = reference;
  SetDlgItemText(IDC_TARGET_TEXT, m_external);
  if (CanRun()) EnableRun(TRUE);
}

BOOL CTB_InsAnchor::CanRun() const { return !m_source.IsEmpty() && (!m_target.IsEmpty() || !m_external.IsEmpty()); }

void CTB_InsAnchor::EnableRun(BOOL enable) {
  if (HWND run = m_hWnd ? ::GetDlgItem(m_hWnd, IDC_RUN) : nullptr) ::EnableWindow(run, enable);
}

void CTB_InsAnchor::ClearSource() {
  m_source = CElementPtr();
  EnableRun(FALSE);
  if (m_hWnd) SetDlgItemText(IDC_SOURCE_TEXT, u"");
}

void CTB_InsAnchor::ClearTarget() {
  m_target = CElementPtr();
  m_external.Empty();
  EnableRun(FALSE);
  if (m_hWnd) SetDlgItemText(IDC_TARGET_TEXT, u"");
}

// ---- the link ----

CString CTB_InsAnchor::FindFreeAnchorName(const CStrArray& used) {
  // The list is finite, so the loop ends. With new_anchor_name1 and new_anchor_name3 in use, n = 1
  // is found and n = 2 gives new_anchor_name2.
  for (int n = 1;; ++n) {
    CString name;
    name.Format(u"new_anchor_name%d", n);
    if (used.Find(name) < 0) return name;
  }
}

CString CTB_InsAnchor::NewAnchorName() const {
  CStrArray used;
  CDocHelper page;
  // Names and ids are both gathered because MakeAnchor writes the new name to both attributes.
  // Without a design page the list stays empty and the result is new_anchor_name1.
  if (GetDesignPage(m_roles.views, page)) {
    page.CollectAttributeValues(u"name", used);
    page.CollectAttributeValues(u"id", used);
  }
  return FindFreeAnchorName(used);
}

bool CTB_InsAnchor::MakeAnchor(CElementPtr& anchor, CString& name) {
  CComPtr<IHTMLElement> found;
  // HTML does not allow an a element inside another, so one already at or around the target is
  // reused. Its name, or else its id, is kept, and links that already lead there go on working.
  if (m_target.FindSelfOrAncestor(u"a", &found) && found) {
    anchor = found.p;
    // A name present but empty names nothing: "#" alone would lead to the page's top.
    anchor.GetSpecifiedAttribute(u"name", &name);
    if (name.IsEmpty()) anchor.GetSpecifiedAttribute(u"id", &name);
    if (name.IsEmpty()) {
      name = NewAnchorName();
      anchor.SetAttribute(u"name", name);
      anchor.SetAttribute(u"id", name);
    }
    return true;
  }
  name = NewAnchorName();
  CComPtr<IHTMLElement> made;
  // An element that can hold text gets the anchor inside it, around its content; one that cannot
  // is itself put inside the anchor.
  if (m_target.CanHoldText())
    m_target.WrapContentIn(u"a", &made);
  else
    m_target.WrapIn(u"a", &made);
  if (!made) return false;
  anchor = made.p;
  anchor.SetAttribute(u"name", name);
  anchor.SetAttribute(u"id", name);
  return true;
}

void CTB_InsAnchor::OnRun() {
  if (!CanRun()) return;
  IPageEdits* edits = m_roles.pageEdits;
  // Picks of a page that has since been reloaded would change nothing the user sees.
  if (!IsInDesignPage(m_roles.views, m_source) || (m_external.IsEmpty() && !IsInDesignPage(m_roles.views, m_target))) {
    // Both picks go even when only one is out of date, so the run button stays off until both are
    // made again.
    ClearSource();
    ClearTarget();
    AfxMessageBox(u"参照元または参照先の要素がページにありません。もう一度ドラッグドロップしてください。",
                  MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  CElementPtr anchor;
  // With a file as the target no anchor is made: `anchor` stays empty, and CommonAncestor below
  // returns the link alone.
  CString reference = m_external;
  if (reference.IsEmpty()) {
    CString name;
    // The target is dealt with first, so a failure here leaves the source element untouched.
    if (!MakeAnchor(anchor, name)) return;
    reference = u"#" + name;
  }
  CElementPtr link;
  CComPtr<IHTMLElement> found;
  // A source already in a link keeps that element and only gets a new href, which avoids nested
  // links.
  if (m_source.FindSelfOrAncestor(u"a", &found) && found) {
    link = found.p;
  } else {
    CComPtr<IHTMLElement> made;
    if (m_source.CanHoldText())
      m_source.WrapContentIn(u"a", &made);
    else
      m_source.WrapIn(u"a", &made);
    link = made.p;
  }
  if (!link.IsEmpty()) link.SetAttribute(u"href", reference);
  ClearSource();
  ClearTarget();
  if (!edits) return;
  // The named target and the link are one edit: the element holding both is regenerated once,
  // so that one undo step takes both back.
  CElementPtr changed = CommonAncestor(anchor, link);
  edits->CommitEdit(CEditCommit{true, CEditCommit::Follow::Element, changed, u"リンクの挿入"});
}

CElementPtr CTB_InsAnchor::CommonAncestor(const CElementPtr& first, const CElementPtr& second) {
  // An empty side has nothing to regenerate, so the other one stands for the whole edit.
  if (first.IsEmpty()) return second;
  if (second.IsEmpty()) return first;
  if (first.IsSameObject(second.m_element) || first.IsAncestorOf(second.m_element)) return first;
  CElementPtrA ancestors;
  first.GetAncestors(ancestors);
  // The first ancestor that holds `second` wins, so the result is the nearest one only while
  // GetAncestors lists from the inside out. For an anchor in a heading and a link in a paragraph
  // of the same DIV, the heading fails and the DIV is returned.
  for (int i = 0; i < ancestors.GetSize(); ++i)
    if (ancestors[i].IsAncestorOf(second.m_element)) return ancestors[i];
  // Elements without a common ancestor give an empty result.
  return CElementPtr();
}
