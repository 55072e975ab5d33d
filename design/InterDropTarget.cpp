#include "design/InterDropTarget.h"

#include <string>

#include "foundation/DataObjReader.h"
#include "foundation/IAnchorDropHandler.h"
#include "foundation/IBarsAndPanels.h"
#include "foundation/IPageViews.h"
#include "foundation/IViewSync.h"
#include "design/DesignView.h"
#include "design/ProcessSelectDrag.h"
#include "design/TableBehaviors.h"
#include "document/DocHelper.h"
#include "element/ElementPtr.h"
#include "platform/engine/host/DocumentView.h"
#include "platform/com/ComBSTR.h"
#include "platform/win/Clipboard.h"
#include "platform/win/Input.h"
#include "platform/win/Keys.h"
#include "platform/win/ShellDrop.h"
#include "platform/win/Window.h"
#include "text/HtmlStr.h"
#include "text/MLangConv.h"

namespace {

// The ANSI code page of CF_TEXT on the Japanese system the editor is made for.
constexpr UINT kDropAnsiCodePage = 932;
// Width of the edge zone that scrolls while the cursor is in it.
constexpr int kEdgeZone = 40;

// A drop on the page: the source of the element it changed is regenerated now, as one undo
// step. The page's own drag commits its drop with its move once it is over.
void CommitDesignDrop(IViewSync* sync, CDesignView* view, IHTMLElement* changed, LPCWSTR label) {
  if (view && view->IsOwnDragRunning()) {
    view->NoteOwnDragDroppedOnPage();
    return;
  }
  if (!sync) return;
  CEditCommit commit{true, CEditCommit::Follow::Element, changed, label};
  const CPageMutations heard = view ? view->TakePageMutations() : CPageMutations{};
  commit.pageMutations = &heard;
  sync->CommitEdit(commit);
}

// A drop in the source text: the page waits for the full update, the text is one undo step.
void CommitSourceDrop(IViewSync* sync, LPCWSTR label) {
  if (sync)
    sync->CommitEdit(CEditCommit{false, CEditCommit::Follow::AtFullUpdate, nullptr, label});
}

// The element that holds the place a drop on the page lands at, taken before the drop changes
// the page; the whole page without a drop caret.
CElementPtr DropPlaceElement(CDesignView* view) {
  CElementPtr place;
  if (view) view->GetSelectDrag()->GetDragCaretElement(place);
  return place;
}

// The element whose source a fragment dropped into `place` rewrites: a block in the fragment
// may split the element it lands in, so its parent holds the whole change.
CElementPtr FragmentChangedElement(const CElementPtr& place) {
  if (place.IsEmpty()) return place;
  CComPtr<IHTMLElement> parent;
  place.m_element->get_parentElement(&parent);
  return parent ? CElementPtr(parent.p) : place;
}

// A reference as the text of a quoted attribute value: a quote in a file name must neither
// end the value nor add attributes.
CString EscapeReference(const CString& reference) {
  std::u16string out;
  for (char16_t c : std::u16string_view(reference.GetString(), static_cast<size_t>(reference.GetLength()))) {
    switch (c) {
      case u'&': out += u"&amp;"; break;
      case u'"': out += u"&quot;"; break;
      case u'\'': out += u"&#39;"; break;
      case u'<': out += u"&lt;"; break;
      case u'>': out += u"&gt;"; break;
      default: out += c;
    }
  }
  return CString(out.c_str(), static_cast<int>(out.size()));
}

// The scroll amount on one axis for the cursor at `at` of `extent`: the edge zone is 40
// pixels, or half the extent when that is smaller than 80.
int EdgeScrollAmount(int at, int extent) {
  const int zone = extent < 2 * kEdgeZone ? extent / 2 : kEdgeZone;
  if (at < zone) return -CInterDropTarget::EdgeScrollSpeed(at, zone);
  if (extent - at < zone) return CInterDropTarget::EdgeScrollSpeed(extent - at, zone);
  return 0;
}

// A scroll position within 0 .. limit (0 when the page is not larger than the view).
int KeepInRange(int position, int limit) {
  if (position < 0) return 0;
  if (limit < 0) return 0;
  return position > limit ? limit : position;
}

// The design view's page, with one reference for the caller (a CDocHelper takes it over).
IHTMLDocument2* DesignDocument(CDesignView* view) {
  IHTMLDocument2* document = nullptr;
  if (view) view->GetDocument2(&document);
  return document;
}

// A point of the target's window as a point of the page's window, where the engine measures.
POINT PagePoint(CDesignView* view, HWND target, CPoint point) {
  POINT p{point.x, point.y};
  engine::DocumentView* page = view ? view->GetDocumentView() : nullptr;
  if (page && page->window() && target) ::MapWindowPoints(target, page->window(), &p, 1);
  return p;
}

// CF_TEXT in the ANSI code page of the system the editor is made for.
bool AnsiToText(const std::string& bytes, CString& text) {
  CMLangConv conv;
  return conv.CreateMLang() &&
         conv.DecodeFromCodePage(bytes.data(), kDropAnsiCodePage, static_cast<UINT>(bytes.size()), text);
}

BOOL IsOneOf(const CString& extension, std::initializer_list<const char16_t*> list) {
  for (const char16_t* e : list)
    if (extension.CompareNoCase(e) == 0) return TRUE;
  return FALSE;
}

}  // namespace

CInterDropTarget::CInterDropTarget(const CDesignView* view) : m_view(view) {
  m_cfHtml = RegisterClipboardFormatW(u"HTML Format");
  m_cfRtf = RegisterClipboardFormatW(u"Rich Text Format");
}

CInterDropTarget::CInterDropTarget(ISourceDropEdit* sourceEdit) : m_sourceEdit(sourceEdit) {
  m_cfHtml = RegisterClipboardFormatW(u"HTML Format");
  m_cfRtf = RegisterClipboardFormatW(u"Rich Text Format");
}

FrameRoles CInterDropTarget::Roles() const {
  if (m_sourceEdit) return m_sourceEdit->GetFrameRoles();
  return m_view ? m_view->Roles() : FrameRoles{};
}

HRESULT CInterDropTarget::QueryInterfaceImpl(REFIID riid, void** ppv) {
  if (riid != IID_IUnknown && riid != IID_IDropTarget) return E_NOINTERFACE;
  *ppv = static_cast<IDropTarget*>(this);
  AddRef();
  return S_OK;
}

BOOL CInterDropTarget::Register(HWND hwnd) {
  if (!hwnd) return FALSE;
  ::RevokeDragDrop(hwnd);
  m_hwnd = hwnd;
  if (FAILED(::RegisterDragDrop(hwnd, this))) {
    m_hwnd = nullptr;
    return FALSE;
  }
  return TRUE;
}

void CInterDropTarget::Revoke() {
  if (m_hwnd && ::IsWindow(m_hwnd)) ::RevokeDragDrop(m_hwnd);
  m_hwnd = nullptr;
}

BOOL CInterDropTarget::IsDesignViewTarget() const {
  IPageViews* views = Views();
  CDesignView* view = views ? views->GetDesignView() : nullptr;
  return view && m_hwnd && view->GetSafeHwnd() == m_hwnd;
}

BOOL CInterDropTarget::IsSourceViewTarget() const {
  // The edit's window lives as long as the edit, so a live window means a live edit.
  return m_sourceEdit && Views() && m_hwnd && ::IsWindow(m_hwnd) && m_sourceEdit->GetDropWindow() == m_hwnd;
}

int CInterDropTarget::EdgeScrollSpeed(int distance, int zone) {
  if (zone <= 0 || distance >= zone) return 0;
  if (distance < 0) distance = 0;
  return 30 + 270 * ((zone - distance) / zone);
}

HRESULT CInterDropTarget::DragEnter(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) {
  if (!effect) return E_POINTER;
  m_data = data;
  POINT p{point.x, point.y};
  ::ScreenToClient(m_hwnd, &p);
  *effect &= OnDragEnter(data, keyState, CPoint(p.x, p.y)) | DROPEFFECT_SCROLL;
  return S_OK;
}

HRESULT CInterDropTarget::DragOver(DWORD keyState, POINTL point, DWORD* effect) {
  if (!effect) return E_POINTER;
  POINT p{point.x, point.y};
  ::ScreenToClient(m_hwnd, &p);
  *effect &= OnDragOver(m_data, keyState, CPoint(p.x, p.y)) | DROPEFFECT_SCROLL;
  return S_OK;
}

HRESULT CInterDropTarget::DragLeave() {
  // A drag that leaves the page takes its drop caret with it.
  if (IsDesignViewTarget()) Views()->GetDesignView()->GetSelectDrag()->CloseDropCaret();
  m_data.Release();
  return S_OK;
}

HRESULT CInterDropTarget::Drop(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) {
  if (!effect) return E_POINTER;
  POINT p{point.x, point.y};
  ::ScreenToClient(m_hwnd, &p);
  const CPoint at(p.x, p.y);
  // The text lands where the pointer is, also in the edge bands where the drag-over scrolled
  // instead of moving the caret: a caret left on the dragged text would have the drop
  // replace that text and the moving drag delete the characters after it.
  if (IsSourceViewTarget()) {
    m_dragPoint = at;
    MoveDropCaret();
  }
  // The effect the last drag-over showed at this place decides whether anything drops.
  const DWORD allowed = *effect;
  DWORD chosen = OnDragOver(data, keyState, at) & ~DROPEFFECT_SCROLL & allowed;
  if (chosen != DROPEFFECT_NONE && !OnDrop(data, chosen, at)) chosen = DROPEFFECT_NONE;
  *effect = chosen;
  m_data.Release();
  return S_OK;
}

DROPEFFECT CInterDropTarget::OnDragEnter(IDataObject* data, DWORD keyState, CPoint point) {
  if (IsDesignViewTarget()) {
    CDesignView* view = Views()->GetDesignView();
    CDocHelper page;
    page.Attach(DesignDocument(view));
    m_keptScrollX = m_keptScrollY = 0;
    page.GetScrollPos(m_keptScrollX, m_keptScrollY);
    view->GetSelectDrag()->OpenDropCaret();
  }
  return OnDragOver(data, keyState, point);
}

DROPEFFECT CInterDropTarget::OnDragOver(IDataObject* data, DWORD keyState, CPoint point) {
  m_keyState = keyState;
  m_dragPoint = point;
  if (!Views() || !data) return DROPEFFECT_NONE;
  CDataObjReader reader;
  reader.Attach(data, FALSE);
  if (IsDesignViewTarget()) return DesignDragOver(reader, point);
  if (IsSourceViewTarget()) return SourceDragOver(reader, point);
  return DROPEFFECT_NONE;
}

DROPEFFECT CInterDropTarget::DesignDragOver(CDataObjReader& reader, CPoint point) {
  IPageViews* views = Views();
  views->ActivateDesignPane();
  CDesignView* view = views->GetDesignView();
  CProcessSelectDrag* controller = view->GetSelectDrag();

  // Near any edge the page scrolls, faster the closer the cursor comes.
  RECT client{};
  ::GetClientRect(m_hwnd, &client);
  const int width = client.right - client.left;
  const int height = client.bottom - client.top;
  const int horizontal = EdgeScrollAmount(point.x, width);
  const int vertical = EdgeScrollAmount(point.y, height);
  // Only a page that really moves counts as scrolling: at its top (or any end it cannot
  // pass) the drop caret still follows the cursor, or nothing could be dropped on the
  // page's first or last lines.
  DROPEFFECT scroll = DROPEFFECT_NONE;
  CDocHelper page;
  page.Attach(DesignDocument(view));
  if (!page.IsEmpty()) {
    SIZE size{0, 0}, shown{0, 0};
    page.GetScrollSize(size);
    page.GetViewClientSize(shown);
    const int x = KeepInRange(m_keptScrollX + horizontal, size.cx - shown.cx);
    const int y = KeepInRange(m_keptScrollY + vertical, size.cy - shown.cy);
    if (x != m_keptScrollX || y != m_keptScrollY) scroll = DROPEFFECT_SCROLL;
    m_keptScrollX = x;
    m_keptScrollY = y;
    page.ScrollTo(m_keptScrollX, m_keptScrollY);
  }
  if (scroll == DROPEFFECT_NONE) MoveDropCaret();

  // The anchor panel's link ends are the panel's to answer; without the panel they are
  // taken nowhere.
  if (IsAnchorDrag(reader)) return QueryAnchorDropEffect();
  // Table cells go only into a table that is being edited; anywhere else the drop is
  // refused, and the block's HTML and text never land in the page as a copy of the cells.
  if (reader.HasTableInformation()) {
    ITableBehaviors* tables = view->GetTableBehaviors();
    if (!tables || !tables->IsPointOverTable(PagePoint(view, m_hwnd, point))) return scroll;
    const bool copy = reader.GetSourceWindow() != m_hwnd || (m_keyState & MK_CONTROL);
    return (copy ? DROPEFFECT_COPY : DROPEFFECT_MOVE) | scroll;
  }
  const DROPEFFECT moveOrCopy = (m_keyState & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
  if (!reader.IsFromThisProcess() || reader.GetSourceWindow() != m_hwnd) return DROPEFFECT_COPY | scroll;
  // A drag inside the page: never onto what is dragged.
  if (reader.HasBlockSelect()) {
    POINT page = PagePoint(view, m_hwnd, point);
    if (controller->IsPointOnSelectedElement(page)) return scroll;
    return moveOrCopy | scroll;
  }
  if (controller->DropCaretInSelection()) return scroll;
  return moveOrCopy | scroll;
}

BOOL CInterDropTarget::IsAnchorDrag(CDataObjReader& reader) {
  return reader.HasAnchorReference() || reader.HasAnchorReferee();
}

DROPEFFECT CInterDropTarget::QueryAnchorDropEffect() const {
  IBarsAndPanels* bars = Roles().bars;
  IAnchorDropHandler* panel = bars ? bars->GetAnchorDropHandler() : nullptr;
  return panel ? panel->QueryDropEffect() : DROPEFFECT_NONE;
}

BOOL CInterDropTarget::DropAnchorIcon(CDataObjReader& reader) const {
  IBarsAndPanels* bars = Roles().bars;
  IAnchorDropHandler* panel = bars ? bars->GetAnchorDropHandler() : nullptr;
  if (!panel) return FALSE;
  if (reader.HasAnchorReference()) panel->OnSourceDropped();
  if (reader.HasAnchorReferee()) panel->OnTargetDropped();
  return TRUE;
}

DROPEFFECT CInterDropTarget::SourceDragOver(CDataObjReader& reader, CPoint point) {
  Views()->ActivateSourcePane();

  // Near the top or bottom edge the source scrolls by a line.
  RECT client{};
  ::GetClientRect(m_hwnd, &client);
  const int height = client.bottom - client.top;
  const int vertical = EdgeScrollAmount(point.y, height);
  // The source view scrolls by lines only; near its left and right edges nothing scrolls, so
  // the caret still follows the cursor there (line starts sit within the left edge zone).
  const DROPEFFECT scroll = vertical != 0 ? DROPEFFECT_SCROLL : DROPEFFECT_NONE;
  if (vertical < 0) m_sourceEdit->ScrollLinesForDrop(-1);
  if (vertical > 0) m_sourceEdit->ScrollLinesForDrop(1);
  if (scroll == DROPEFFECT_NONE) MoveDropCaret();

  // The anchor panel's icons name the element at the source caret.
  if (IsAnchorDrag(reader)) return QueryAnchorDropEffect() | scroll;
  // Table cells go to the design page only.
  if (reader.HasTableInformation()) return scroll;
  if (!reader.IsFromThisProcess() || reader.GetSourceWindow() != m_hwnd) return DROPEFFECT_COPY | scroll;
  // A drag inside the source view: not onto the dragged text itself.
  if (m_sourceEdit->IsDropOnOwnDrag()) return scroll;
  return ((m_keyState & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE) | scroll;
}

void CInterDropTarget::MoveDropCaret() {
  if (IsDesignViewTarget()) {
    CDesignView* view = Views()->GetDesignView();
    const POINT page = PagePoint(view, m_hwnd, m_dragPoint);
    view->GetSelectDrag()->MoveDropCaretToPoint(page.x, page.y);
    return;
  }
  if (!IsSourceViewTarget()) return;
  m_sourceEdit->MoveCaretToPoint(m_dragPoint);
}

BOOL CInterDropTarget::OnDrop(IDataObject* data, DROPEFFECT, CPoint point) {
  if (!data || !Views()) return FALSE;
  m_dragPoint = point;
  CDataObjReader reader;
  reader.Attach(data, FALSE);
  if (IsDesignViewTarget()) {
    const BOOL dropped = DropInDesign(reader);
    Views()->GetDesignView()->GetSelectDrag()->CloseDropCaret();
    return dropped;
  }
  if (IsSourceViewTarget()) return DropInSource(reader);
  return FALSE;
}

BOOL CInterDropTarget::DropInDesign(CDataObjReader& reader) {
  IPageViews* frame = Views();
  if (reader.HasTableInformation()) return DropCellsInDesign(reader);
  // The anchor panel's link ends go to the panel, which marks the element under the drop.
  if (IsAnchorDrag(reader)) return DropAnchorIcon(reader);
  const CElementPtr place = DropPlaceElement(frame->GetDesignView());
  if (reader.HasFileDrop()) {
    CElementPtr changed;
    const int done = DropFilesInDesign(reader, changed);
    if (done) CommitDesignDrop(Roles().sync, frame->GetDesignView(), changed, u"DnD HDrop");
    return done;
  }
  CDocHelper page;
  page.Attach(DesignDocument(frame->GetDesignView()));
  if (reader.HasHtmlFormat()) {
    CString html;
    if (!reader.GetHtmlFormatText(html) || !page.HasDesignRange()) return FALSE;
    const CElementPtr changed = FragmentChangedElement(place);
    page.InsertClipboardFragment(html);
    CommitDesignDrop(Roles().sync, frame->GetDesignView(), changed, u"DnD HTML");
    return TRUE;
  }
  CString text;
  const char16_t* label = u"DnD Unicode Text";
  if (reader.HasUnicodeText()) {
    text = reader.GetUnicodeText(CF_UNICODETEXT);
  } else if (reader.HasText()) {
    if (!AnsiToText(reader.GetAnsiText(CF_TEXT), text)) return FALSE;
    label = u"DnD Simple Text";
  } else {
    return FALSE;
  }
  const int done = DropText(text);
  if (!done) return FALSE;
  CommitDesignDrop(Roles().sync, frame->GetDesignView(), place, label);
  return done;
}

BOOL CInterDropTarget::DropCellsInDesign(CDataObjReader& reader) {
  CDesignView* view = Views()->GetDesignView();
  ITableBehaviors* tables = view->GetTableBehaviors();
  if (!tables) return FALSE;
  const POINT at = PagePoint(view, m_hwnd, m_dragPoint);
  CComPtr<IHTMLElement> table;
  tables->TableAtPoint(at, &table);
  // Only a block that really landed changes the page: a drop that placed nothing is reported
  // as refused, and the page is not marked as changed.
  if (!table || !tables->DropCellsAt(table, at, reader.GetIDataObject(FALSE))) return FALSE;
  CommitDesignDrop(Roles().sync, view, table, u"DnD Cells");
  return TRUE;
}

BOOL CInterDropTarget::DropInSource(CDataObjReader& reader) {
  ISourceDropEdit* edit = m_sourceEdit;
  edit->SetDroppedInSource();
  if (IsAnchorDrag(reader)) return DropAnchorIcon(reader);
  // Table cells have no place in the source text: nothing was dropped, so a moving drag
  // source must not delete them.
  if (reader.HasTableInformation()) return FALSE;
  if (reader.HasFileDrop()) {
    DropFilesInSource(reader);
    CommitSourceDrop(Roles().sync, u"DnD HDrop");
    return TRUE;
  }
  if (reader.HasUnicodeText()) {
    const int done = DropText(reader.GetUnicodeText(CF_UNICODETEXT));
    CommitSourceDrop(Roles().sync, u"DnD Unicode Text");
    return done;
  }
  if (!reader.HasText()) return FALSE;
  CString text;
  if (!AnsiToText(reader.GetAnsiText(CF_TEXT), text)) return FALSE;
  const int done = DropText(text);
  CommitSourceDrop(Roles().sync, u"DnD Simple Text");
  return done;
}

int CInterDropTarget::DropText(const CString& text) {
  IPageViews* frame = Views();
  if (!frame) return 0;
  if (IsDesignViewTarget()) {
    CDocHelper page;
    page.Attach(DesignDocument(frame->GetDesignView()));
    if (text.IsEmpty() || !page.HasDesignRange()) return 0;
    page.InsertTextAtDropCaret(text);
    return 1;
  }
  if (!IsSourceViewTarget()) return 0;
  m_sourceEdit->ReplaceSel(text);
  return 1;
}

CString CInterDropTarget::FileSnippet(const CString& reference) {
  const CString extension = CHtmlStr(reference).GetExtension();
  const CString r = EscapeReference(reference);
  if (IsOneOf(extension, {u"jpg", u"gif", u"png", u"tif", u"bmp"})) return u"<img src=\"" + r + u"\" >";
  if (IsOneOf(extension, {u"css"}))
    return u"<link href=\"" + r + u"\" rel=\"stylesheet\" type=\"text/css\" >";
  if (IsOneOf(extension, {u"js"})) return u"<script language=\"javascript\" src=\"" + r + u"\" ></script>";
  if (IsOneOf(extension, {u"htm", u"html"})) return u"<a href=\"" + r + u"\" > Link To: " + r + u" </a>";
  if (IsOneOf(extension, {u"swf"}))
    return u"<object classid='clsid:d27cdb6e-ae6d-11cf-96b8-444553540000' width='320' height='200' codebase='"
           u"#version=9,0,0,0'><param name='movie' value='" +
           r +
           u"'><param name='play' value='true'><param name='loop' value='false'><param name='quality' "
           u"value='high'><embed src='" +
           r + u"' width='320' height='200' play='true' loop='false' quality='high' pluginspage=''></embed></object>";
  if (IsOneOf(extension, {u"mpg", u"wmv", u"avi"})) return u"<embed src='" + r + u"' width='320' height='200'>";
  if (IsOneOf(extension, {u"mp3", u"wma", u"wav", u"aif", u"snd"}))
    return u"<bgsound src='" + r + u"' volume='50' loop='false' >";
  if (IsOneOf(extension, {u"dcr"}))
    return u"<object classid='clsid:166B1BCA-3F9C-11CF-8075-444553540000' width='320' height='200' codebase='"
           u"#version=7,0,3'><param name='src' value='" +
           r + u"'><embed src='" + r + u"' width='320' height='200' pluginspage=''></embed></object>";
  return CString();
}

void CInterDropTarget::DroppedReferences(CDataObjReader& reader, CStringArray& references) const {
  HGLOBAL block = reader.GetHDrop();
  if (!block) return;
  const HDROP drop = reinterpret_cast<HDROP>(block);
  CComPtr<IHTMLDocument2> document;
  CComBSTR url;
  if (IPageViews* views = Views()) views->GetDesignDocument(&document);
  if (document) document->get_URL(&url);
  const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
  for (UINT i = 0; i < count; ++i) {
    const UINT length = DragQueryFileW(drop, i, nullptr, 0);
    std::u16string path(length + 1, u'\0');
    DragQueryFileW(drop, i, path.data(), length + 1);
    path.resize(length);
    CString reference(path.c_str());
    CString relative;
    if (url.Length() > 0 && CHtmlStr().MakeRelativeReference(CString(url), reference, relative)) reference = relative;
    references.Add(reference);
  }
  GlobalFree(block);
}

int CInterDropTarget::DropFilesInSource(CDataObjReader& reader) {
  CStringArray references;
  DroppedReferences(reader, references);
  int any = 0;
  for (INT_PTR i = 0; i < references.GetSize(); ++i) {
    const CString snippet = FileSnippet(references[i]);
    if (!snippet.IsEmpty()) any = 1;
    m_sourceEdit->ReplaceSel(snippet);
  }
  return any;
}

int CInterDropTarget::DropFilesInDesign(CDataObjReader& reader, CElementPtr& changed) {
  CDesignView* view = Views()->GetDesignView();
  const CElementPtr place = DropPlaceElement(view);
  bool inHead = false, atCaret = false;
  CElementPtr headElement;
  CStringArray references;
  DroppedReferences(reader, references);
  CDocHelper page;
  page.Attach(DesignDocument(view));
  int any = 0;
  for (INT_PTR i = 0; i < references.GetSize(); ++i) {
    const CString snippet = FileSnippet(references[i]);
    if (snippet.IsEmpty()) continue;  // an extension without a snippet puts nothing in
    any = 1;
    const CString extension = CHtmlStr(references[i]).GetExtension();
    if (IsOneOf(extension, {u"js", u"css"})) {
      // Style sheets and scripts belong to the head, behind what it holds.
      CElementPtr head;
      page.GetHead(head);
      inHead = true;
      headElement = head;
      CComQIPtr<IHTMLDOMNode> headNode(static_cast<IHTMLElement*>(head.m_element));
      CComPtr<IHTMLDOMNode> last;
      if (headNode) headNode->get_lastChild(&last);
      CComQIPtr<IHTMLElement> lastElement(last.p);
      if (lastElement)
        lastElement->insertAdjacentHTML(CComBSTR(u"afterEnd"), CComBSTR(snippet));
      else if (head.m_element)
        head.m_element->insertAdjacentHTML(CComBSTR(u"beforeEnd"), CComBSTR(snippet));
      continue;
    }
    view->GetSelectDrag()->InsertHtmlAtDragCaret(snippet);
    atCaret = true;
  }
  // The head and the place in the body changed together: the page's root holds both.
  changed = atCaret ? place : headElement;
  if (inHead && atCaret && !headElement.IsEmpty()) {
    CComPtr<IHTMLElement> root;
    headElement.m_element->get_parentElement(&root);
    changed = CElementPtr(root.p);
  }
  return any;
}
