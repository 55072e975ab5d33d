// The insertion commands of the tool bars and the design view's "ins" menu, the Insert menu
// whose items are handled by their own text, and the META pop-up with its dialogs. Every
// snippet goes in at the source view's caret as one undoable edit of the edit road, which
// brings the design view in step after the refresh delay and leaves the caret after it.
#include <algorithm>
#include <memory>

#include "app/MainFrame.h"
#include "app/MyMenu.h"
#include "app/ToolBars.h"
#include "design/DesignView.h"
#include "foundation/CharsetChoice.h"
#include "foundation/ContextMenu.h"
#include "document/DocHelper.h"
#include "element/ElementPtr.h"
#include "insert/InsMetaDlgs.h"
#include "insert/InsOption.h"
#include "insert/InsertTexts.h"
#include "insert/LinkCheck.h"
#include "insert/WizImg.h"
#include "insert/WizLink.h"
#include "insert/WizList.h"
#include "insert/WizOption.h"
#include "insert/WizP.h"
#include "insert/WizTable.h"
#include "platform/com/ComBSTR.h"
#include "platform/com/ComPtr.h"
#include "platform/engine/dom/HtmlInterfaces.h"
#include "platform/mfc/CmdUI.h"
#include "platform/mfc/Menu.h"
#include "platform/win/MessageBox.h"
#include "resources/CommandIds.h"
#include "source/RichSView.h"
#include "text/HtmlStr.h"

// ---- routing of the Insert menu ------------------------------------------------------------------

BOOL CMainFrame::IsInsertMenuCommand(UINT id) const {
  CMyMenu menu;
  menu.SetFrame(const_cast<CMainFrame*>(this));
  return menu.IsInInsertMenu(id);
}

CString CMainFrame::GetInsertMenuItemText(UINT id) const {
  CMyMenu menu;
  menu.SetFrame(const_cast<CMainFrame*>(this));
  return menu.GetInsertMenuText(id);
}

BOOL CMainFrame::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) {
  // Commands of the bars and the frame come first: an id of the Insert menu is only looked up
  // when nothing else answers for it.
  if ((code == CN_COMMAND || code == CN_UPDATE_COMMAND_UI) && id >= 33100 && id < 33500 &&
      IsInsertMenuCommand(id)) {
    if (code == CN_UPDATE_COMMAND_UI) {
      if (extra) static_cast<CCmdUI*>(extra)->Enable(TRUE);
    } else if (!handlerInfo) {
      OnTagMenuCommand(id);
    }
    return TRUE;
  }
  return CFrameWnd::OnCmdMsg(id, code, extra, handlerInfo);
}

void CMainFrame::OnTagMenuCommand(UINT id) {
  const CString text = GetInsertMenuItemText(id);
  if (inserttext::IsTemplateItem(text)) {
    InsertTemplate(text);
    return;
  }
  const CString tag = CHtmlStr(text).GetFirstTagName();
  InsertSnippet(tag, inserttext::TypeAttributeOfItem(text));
}

void CMainFrame::InsertTemplate(const CString& itemText) {
  if (const char16_t* text = inserttext::FindSourceTemplate(itemText)) {
    WriteAtSourceCaret(text);
    return;
  }
  const inserttext::DesignTemplate* design = inserttext::FindDesignTemplate(itemText);
  if (!design) return;
  // The template goes into the design page and the source is rebuilt from it: design edits
  // are kept, but source edits not yet in the design page would be lost.
  if (GetSyncState() == 2 || GetSyncState() == 3) {
    CheckInSync();
    return;
  }
  CComPtr<IHTMLDocument2> document;
  if (GetDesignDocument(&document) != 0 || !document) return;
  CDocHelper helper;
  helper.m_document = document;
  helper.AppendToLastStyleSheet(design->css);
  helper.InsertHtmlAtSelection(design->html);
  m_viewSync->CommitEdit(CEditCommit{true, CEditCommit::Follow::WholeQueued, nullptr, u"テンプレート"});
}

// ---- writing at the source caret -------------------------------------------------------------

BOOL CMainFrame::WriteAtSourceCaret(const CString& text) {
  CRichSView* edit = GetSourceEdit();
  if (!edit) return FALSE;
  if (GetSyncState() == 1) {
    CheckInSync();
    return FALSE;
  }
  PlaceSourceCaretAtDesignCaret();
  return m_viewSync->GetEditRoad().InsertAtSourceCaret(text, u"挿入");
}

void CMainFrame::PlaceSourceCaretAtDesignCaret() {
  // A chosen element's source is selected already, and the markup goes in front of it.
  CDesignView* design = GetDesignView();
  if (IsDesignViewActive() && design && !design->GetSelectedElement(nullptr)) m_viewSync->PlaceSourceCaretAtDesignCaret();
}

CString CMainFrame::BuildElementMarkup(LPCWSTR tagName, LPCWSTR attributes) const {
  CComPtr<IHTMLDocument2> document;
  if (!tagName || !*tagName || GetDesignDocument(&document) != 0 || !document) return CString();
  CComPtr<IHTMLElement> element;
  CComBSTR tag(tagName);
  if (FAILED(document->createElement(tag, &element)) || !element) return CString();
  CComBSTR outer;
  element->get_outerHTML(&outer);
  return inserttext::PlaceAttributeText(CString(outer), attributes ? attributes : u"");
}

void CMainFrame::InsertSnippet(LPCWSTR tagName, LPCWSTR attributes) {
  WriteAtSourceCaret(BuildElementMarkup(tagName, attributes));
}

// ---- the commands of the insertion bar -------------------------------------------------------

void CMainFrame::OnInsertTextBlock() { InsertSnippet(GetPanelParameter(command::kInsertTextBlock), u""); }

void CMainFrame::OnInsertBr() { WriteAtSourceCaret(u"<br>"); }

void CMainFrame::OnInsertCenter() { WriteAtSourceCaret(u"<center></center>"); }

// The image and link panels work by dragging from them; their buttons only show the panel.
void CMainFrame::OnInsertImage() {}
void CMainFrame::OnInsertLink() {}
void CMainFrame::OnInsertScript() {}

void CMainFrame::OnInsertStyleTag() { WriteAtSourceCaret(inserttext::StyleBlock()); }

void CMainFrame::OnInsertHr() { WriteAtSourceCaret(GetPanelParameter(command::kInsertHorizontalRule)); }

void CMainFrame::OnInsertIFrame() { WriteAtSourceCaret(GetPanelParameter(command::kInsertInlineFrame)); }

void CMainFrame::OnSetBackgroundColor() {
  const CString colour = GetPanelParameter(command::kBackgroundColour);
  if (colour.IsEmpty()) return;
  CComPtr<IHTMLElement> element;
  ApplyBlockStyle(u"background-color", colour, &element);
  m_viewSync->CommitEdit(CEditCommit{true, CEditCommit::Follow::Element, element, u"背景色"});
}

void CMainFrame::TrackPopupBesideHotButton(CMenu& popup) {
  int bar = -1, button = -1;
  RECT rect{};
  if (!m_toolBars || !m_toolBars->FindHotButton(bar, button) || !m_toolBars->GetButtonScreenRect(bar, button, rect))
    return;
  TrackPopupMenuNearRect(popup, &rect, this);
}

void CMainFrame::OnInsertFontTags() {
  // The line-break sub-menu of the Insert menu; a chosen item arrives as its own command.
  CMenu* insert = m_menu.GetSubMenu(2);
  CMenu* breaks = insert ? insert->GetSubMenu(3) : nullptr;
  if (breaks) TrackPopupBesideHotButton(*breaks);
}

void CMainFrame::OnInsertMetaTag() {
  CMenu menu;
  if (!menu.LoadMenu(232)) return;
  if (CMenu* popup = menu.GetSubMenu(0)) TrackPopupBesideHotButton(*popup);
  menu.DestroyMenu();
}

void CMainFrame::OnInsertDropDownList() {
  if (!GetSourceEdit()) return;
  CInsOption dialog(this);
  // The element the design view has chosen, else the one at its selection.
  CComPtr<IHTMLElement> chosen;
  CElementPtr selected;
  if (GetDesignSelectedElement(&chosen) && chosen) selected = chosen.p;
  else GetSelectedElement(selected);
  CInsOption::FindSelectOf(selected, dialog.m_select);
  if (dialog.DoModal() != IDOK) return;
  // The list the dialog was filled from gives way to the new one, once the source view has
  // selected that list's own text.
  if (dialog.m_select && GetSyncState() != 1 && !dialog.m_html.IsEmpty()) {
    m_viewSync->SelectElementInSource(dialog.m_select);
    CRichSView* edit = GetSourceEdit();
    LONG start = 0, end = 0;
    edit->GetSel(start, end);
    if (edit->GetRangeText(start, std::min(end, start + 7)).CompareNoCase(u"<select") == 0) {
      m_viewSync->GetEditRoad().ReplaceSourceRange(start, end, dialog.m_html, u"選択リスト");
      return;
    }
  }
  WriteAtSourceCaret(dialog.m_html);
}

// ---- the META pop-up ----------------------------------------------------------------------

void CMainFrame::OnInsertMetaCharset() {
  CharsetChooser choose = g_charsetChooser.Get();
  CString charset;
  UINT codePage = 0;
  if (!choose || !choose(this, charset, codePage) || charset.IsEmpty()) return;
  WriteAtSourceCaret(inserttext::CharsetMeta(charset));
}

void CMainFrame::OnInsertMetaRefresh() {
  CInsMeta_Move dialog(this, this);
  if (dialog.DoModal() != IDOK) return;
  WriteAtSourceCaret(inserttext::RefreshMeta(dialog.m_delay, dialog.m_target));
}

void CMainFrame::OnInsertMetaExpires() {
  CInsMeta_Expire dialog(this);
  if (dialog.DoModal() != IDOK) return;
  WriteAtSourceCaret(inserttext::ExpiresMeta(dialog.m_date));
}

void CMainFrame::OnInsertMetaRobots() {
  CInsMeta_Search dialog(this);
  if (dialog.DoModal() != IDOK) return;
  WriteAtSourceCaret(inserttext::RobotsMeta(dialog.m_thisPageAllowed != 0, dialog.m_linkedPagesAllowed != 0));
}

BOOL CMainFrame::OnInsertFixedMeta(UINT id) {
  const CString meta = inserttext::FixedMeta(id);
  if (meta.IsEmpty()) return FALSE;
  WriteAtSourceCaret(meta);
  return TRUE;
}

// ---- the style wizards ---------------------------------------------------------------------

namespace {

template <class Wizard>
void RunWizard(CMainFrame* frame) {
  if (!frame->GetSourceEdit()) return;
  Wizard wizard(frame);
  wizard.GiveRoles(frame->Roles());
  wizard.DoModal();
}

}  // namespace

void CMainFrame::OnWizardTable() { RunWizard<CWizTable>(this); }
void CMainFrame::OnWizardList() { RunWizard<CWizList>(this); }
void CMainFrame::OnWizardParagraph() { RunWizard<CWizP>(this); }
void CMainFrame::OnWizardImage() { RunWizard<CWizImg>(this); }
void CMainFrame::OnWizardLink() { RunWizard<CWizLink>(this); }
void CMainFrame::OnWizardSelectBox() { RunWizard<CWizOption>(this); }

// ---- the link check --------------------------------------------------------------------------

void CMainFrame::CLinkCheckDeleter::operator()(CLinkCheck* window) const {
  if (window && window->GetSafeHwnd()) window->DestroyWindow();
  delete window;
}

void CMainFrame::OnLinkCheck() {
  if (!m_linkCheckWindow) {
    std::unique_ptr<CLinkCheck, CLinkCheckDeleter> window(new CLinkCheck(this, this, Sync(), this));
    if (!window->Create(CLinkCheck::kTemplateId, this)) return;
    m_linkCheckWindow = std::move(window);
  }
  m_linkCheckWindow->ShowWindow(SW_SHOW);
}
