// The source view's context menu and its value commands: the colour at the caret changed
// through the colour chooser, and the compatibility META written after the TITLE.
#include <mutex>

#include "foundation/ContextMenu.h"
#include "foundation/IFrameWindow.h"
#include "foundation/IPageViews.h"
#include "foundation/IViewSync.h"
#include "foundation/PulldownMenu.h"
#include "foundation/Settings.h"
#include "css/CssSub.h"
#include "css/MildCss.h"
#include "document/DocHelper.h"
#include "element/ElementPtr.h"
#include "platform/com/ComVariant.h"
#include "platform/engine/dom/HtmlInterfaces.h"
#include "platform/mfc/FrameWnd.h"
#include "platform/win/Input.h"
#include "source/ETreeImpl.h"
#include "source/ETreeNode.h"
#include "source/KeyPop.h"
#include "source/RichSView.h"
#include "source/TipCache.h"
#include "text/CssClassCode.h"
#include "resources/CommandIds.h"
#include "text/HtmlStr.h"

namespace {

constexpr int kTextSelectPopup = 3;

// The element the two conditional items look at: the one at the design selection's start,
// else the selection's scope element. Empty without a design page.
void DesignSelectionElement(IPageViews* frame, CElementPtr& element) {
  element = static_cast<IHTMLElement*>(nullptr);
  CComPtr<IHTMLDocument2> document;
  if (!frame || frame->GetDesignDocument(&document) != 0 || !document) return;
  CDocHelper helper;
  helper.m_document = document;
  helper.GetElementAtSelectionStart(element);
  if (element.IsEmpty()) helper.GetSelectionScopeElement(element);
}

}  // namespace

void CRichSView::ShowContextMenu() {
  POINT at{};
  ::GetCursorPos(&at);
  TrackContextMenu(at);
}

void CRichSView::TrackContextMenu(POINT point) {
  IBarsAndPanels* bars = GetFrameRoles().bars;
  CPulldownMenu menus;
  if (!menus.LoadWithImages(IDR_CONTEXT_MENUS, bars)) return;
  // The text-selection pop-up leaves its menu, which is destroyed without it.
  HMENU textSelect = ::GetSubMenu(menus.m_hMenu, kTextSelectPopup);
  if (!textSelect) return;
  menus.RemoveMenu(kTextSelectPopup, MF_BYPOSITION);
  CMenu menu;
  menu.Attach(textSelect);
  AddEditSubMenus(menu, bars);
  AddDecorationSubMenu(menu);
  AddAnchorItem(menu);
  AddStyleToClassItem(menu);
  const RECT at{point.x, point.y, point.x, point.y};
  IFrameWindow* frame = GetFrameRoles().window;
  TrackPopupMenuNearRect(menu, &at, frame ? frame->GetFrameWnd() : nullptr);
}

void CRichSView::AddAnchorItem(CMenu& menu) {
  CElementPtr element;
  DesignSelectionElement(GetFrameRoles().views, element);
  if (element.IsEmpty()) return;
  CElementPtr anchor;
  if (!element.GetEnclosingAnchor(anchor) || anchor.IsEmpty() || !anchor.AnchorHasHref()) return;
  menu.AppendMenu(MF_STRING, command::kShowAnchorTarget, u"アンカー参照先を表示");
}

void CRichSView::AddStyleToClassItem(CMenu& menu) {
  CElementPtr element;
  DesignSelectionElement(GetFrameRoles().views, element);
  if (element.IsEmpty()) return;
  CString style;
  element.GetStyleText(style);
  style.Trim();
  if (style.IsEmpty()) return;
  menu.AppendMenu(MF_STRING, command::kStyleToClass, u"スタイルを吸引し、クラス名に置き換える");
}

int CRichSView::FindColourAreaAtCaret(int& a, int& b) {
  int code = 0, index = -1;
  CETreeNode* node = NodeAtCaret(code, index);
  if (!node || index < 0) return 0;
  const CString text = GetNodeSource(index);
  int offset = GetSelectionStart() - node->m_start;
  if (offset < 0 || offset >= text.GetLength()) return 0;
  if (!m_tipCache) m_tipCache = std::make_unique<CTipCache>();
  std::lock_guard<std::mutex> hold(m_tipCache->lock);
  CString token, name, value, tagName;
  CTagAnal::CFinder* finder = nullptr;
  const int context =
      m_tipCache->binders.GetContextAt(index, text.GetString(), &offset, token, &finder, name, value, tagName);
  if ((context != kCssColourFunction && context != kCssHashColour) || !finder) return 0;
  const CTagAnal::CAttr* attr = finder->GetAttrAt(offset);
  if (!attr) return 0;
  const int v = attr->GetValueFirst();
  // The attribute's value (quotes included) read as the declarations of one rule; the
  // innermost colour on the path of its tokens down to the caret is the one replaced.
  const int at = offset - v;
  CMildCss css;
  css.Text().SetText(attr->GetValue(text).GetString());
  css.Dic().ParseDeclarationsRange(0, css.Text().GetLength() - 1);
  CString described;
  CMildCss::CAreaDic::CSub* sub = nullptr;
  css.Dic().DescribeAt(at, described, &sub);
  CMildCss::CAreaDic::CSub* colour = nullptr;
  while (sub) {
    if (sub->code == kCssColourFunction || sub->code == kCssHashColour) colour = sub;
    CMildCss::CAreaDic::CSub* inner = nullptr;
    for (INT_PTR i = 0; i < sub->subs.GetSize() && !inner; ++i)
      if (sub->subs[i]->Contains(at)) inner = sub->subs[i].Get();
    sub = inner;
  }
  if (!colour || colour->start < 0 || colour->end < colour->start) return 0;
  a = node->m_start + v + colour->start;
  b = node->m_start + v + colour->end;
  return 1;
}

void CRichSView::OnChangeColour() {
  int a = 0, b = 0;
  if (!FindColourAreaAtCaret(a, b)) return;
  CHtmlStr colourText;
  colourText.SetText(GetRangeText(a, b + 1).GetString());
  DWORD argb = 0;
  colourText.ParseColorArgb(argb);
  // The chooser works on COLORREFs (0x00BBGGRR).
  const COLORREF preselected = RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
  CString chosen;
  if (!CKeyPop::PickColour(chosen, 1, 3, preselected, this)) return;
  Select(a, b + 1);
  ReplaceSel(chosen.GetString());
  // No key carried this edit to the re-sync queue: the design view waits for the update
  // from the source, and the state says so.
  if (IViewSync* sync = GetFrameRoles().sync)
    sync->CommitEdit(CEditCommit{false, CEditCommit::Follow::AtFullUpdate, nullptr, u"色の変更"});
}

int CRichSView::HasCompatibilityMeta() const {
  IPageViews* frame = GetFrameRoles().views;
  CComPtr<IHTMLDocument2> document;
  if (!frame || frame->GetDesignDocument(&document) != 0 || !document) return 0;
  CDocHelper helper;
  helper.m_document = document;
  return helper.GetXUaCompatibleContent() ? 1 : 0;
}

int CRichSView::InsertCompatibilityMeta() {
  if (HasCompatibilityMeta()) return 0;
  IPageViews* frame = GetFrameRoles().views;
  CComPtr<IHTMLDocument2> document;
  if (!frame || frame->GetDesignDocument(&document) != 0 || !document) return 0;
  CDocHelper helper;
  helper.m_document = document;
  CComPtr<IHTMLElementCollection> titles;
  helper.GetTagCollection(u"TITLE", &titles);
  if (!titles) return 0;
  CComPtr<IDispatch> first;
  titles->item(CComVariant(0), CComVariant(0), &first);
  CComQIPtr<IHTMLElement> title(first.p);
  if (!title) return 0;
  CETreeImpl* tree = Tree();
  CETreeNode* node = tree ? tree->FindNode(title.p) : nullptr;
  if (!node) return 0;
  CString text;
  text.Format(u"<META content='IE=%s' http-equiv='x-ua-compatible'>", GetSettings().GetDefaultBrowserModeAttributeText().GetString());
  // The META goes on a line of its own under the TITLE: the source was just rendered from the
  // design page with each element on its own line, so a line break before it is enough.
  const int at = node->m_end + 1;
  const CString inserted = CString(u"\r") + text;
  // Written already and not yet in the design page (an earlier opening's wait came late): once.
  if (GetRangeText(at, at + inserted.GetLength()) == inserted) return 0;
  // The frame calls this a moment after the full update, when the user may already be typing
  // or completing elsewhere: what was after the TITLE moves on by the inserted length.
  const CHARRANGE sel = Selection();
  const int firstVisible = LineIndex(GetFirstVisibleLine());
  Select(at, at);
  ReplaceSel(inserted.GetString());
  const int length = Selection().cpMin - at;
  auto moved = [at, length](int pos) { return pos >= at ? pos + length : pos; };
  Select(moved(sel.cpMin), moved(sel.cpMax));
  LineScroll(LineFromChar(moved(firstVisible)) - GetFirstVisibleLine());
  m_savedCaret = moved(m_savedCaret);
  m_compositionStart = moved(m_compositionStart);
  m_compositionEnd = moved(m_compositionEnd);
  return 1;
}
