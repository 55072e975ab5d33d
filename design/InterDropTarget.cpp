#include "design/InterDropTarget.h"

#include <string>

#include "app/DataObjReader.h"
#include "app/MainFrame.h"
#include "design/DesignView.h"
#include "platform/com/ComBSTR.h"
#include "platform/mfc/WinThread.h"
#include "platform/win/Clipboard.h"
#include "platform/win/Input.h"
#include "platform/win/Keys.h"
#include "platform/win/ShellDrop.h"
#include "platform/win/Window.h"
#include "source/RichSView.h"
#include "text/HtmlStr.h"
#include "text/MLangConv.h"

namespace {

// The ANSI code page of CF_TEXT on the Japanese system the editor is made for.
constexpr UINT kAnsiCodePage = 932;
// Width of the edge zone that scrolls while the cursor is in it.
constexpr int kEdgeZone = 40;

CMainFrame* Frame() { return dynamic_cast<CMainFrame*>(AfxGetMainWnd()); }

CRichSView* SourceEdit() {
  CMainFrame* frame = Frame();
  return frame ? frame->GetSourceEdit() : nullptr;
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

BOOL IsOneOf(const CString& extension, std::initializer_list<const char16_t*> list) {
  for (const char16_t* e : list)
    if (extension.CompareNoCase(e) == 0) return TRUE;
  return FALSE;
}

}  // namespace

CInterDropTarget::CInterDropTarget() {
  m_cfHtml = RegisterClipboardFormatW(u"HTML Format");
  m_cfRtf = RegisterClipboardFormatW(u"Rich Text Format");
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
  CMainFrame* frame = Frame();
  CDesignView* view = frame ? frame->GetDesignView() : nullptr;
  return view && m_hwnd && view->GetSafeHwnd() == m_hwnd;
}

BOOL CInterDropTarget::IsSourceViewTarget() const {
  CRichSView* edit = SourceEdit();
  return edit && m_hwnd && edit->GetSafeHwnd() == m_hwnd;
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
  MoveDropCaretTo(at);
  // The effect the last drag-over showed at this place decides whether anything drops.
  const DWORD allowed = *effect;
  DWORD chosen = OnDragOver(data, keyState, at) & ~DROPEFFECT_SCROLL & allowed;
  if (chosen != DROPEFFECT_NONE && !OnDrop(data, chosen, at)) chosen = DROPEFFECT_NONE;
  *effect = chosen;
  m_data.Release();
  return S_OK;
}

DROPEFFECT CInterDropTarget::OnDragEnter(IDataObject* data, DWORD keyState, CPoint point) {
  return OnDragOver(data, keyState, point);
}

DROPEFFECT CInterDropTarget::OnDragOver(IDataObject* data, DWORD keyState, CPoint point) {
  m_keyState = keyState;
  const BOOL source = IsSourceViewTarget();
  CMainFrame* frame = Frame();
  if (!source || !frame || !data) return DROPEFFECT_NONE;
  frame->ActivateSourcePane();

  // Near the top or bottom edge the source scrolls by a line.
  RECT client{};
  ::GetClientRect(m_hwnd, &client);
  const int height = client.bottom - client.top;
  const int zone = height < 2 * kEdgeZone ? height / 2 : kEdgeZone;
  int vertical = 0;
  if (point.y < zone)
    vertical = -EdgeScrollSpeed(point.y, zone);
  else if (height - point.y < zone)
    vertical = EdgeScrollSpeed(height - point.y, zone);
  // The source view scrolls by lines only; near its left and right edges nothing scrolls, so
  // the caret still follows the cursor there (line starts sit within the left edge zone).
  const DROPEFFECT scroll = vertical != 0 ? DROPEFFECT_SCROLL : DROPEFFECT_NONE;
  CRichSView* edit = frame->GetSourceEdit();
  if (vertical < 0) edit->LineScroll(-1);
  if (vertical > 0) edit->LineScroll(1);
  if (scroll == DROPEFFECT_NONE) MoveDropCaret();

  CDataObjReader reader;
  reader.Attach(data, FALSE);
  // The anchor panel's references and table cells go to the design page only.
  if (reader.HasAnchorReferee() || reader.HasAnchorReference() || reader.HasTableInformation()) return scroll;
  if (!reader.IsFromThisProcess() || reader.GetSourceWindow() != m_hwnd) return DROPEFFECT_COPY | scroll;
  // A drag inside the source view: not onto the dragged text itself.
  if (edit->IsOwnDragging() && edit->IsCaretInOwnDrag()) return scroll;
  return ((m_keyState & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE) | scroll;
}

void CInterDropTarget::MoveDropCaret() {
  POINT p{};
  ::GetCursorPos(&p);
  ::ScreenToClient(m_hwnd, &p);
  MoveDropCaretTo(CPoint(p.x, p.y));
}

void CInterDropTarget::MoveDropCaretTo(CPoint point) {
  if (!IsSourceViewTarget()) return;
  CRichSView* edit = SourceEdit();
  const int at = edit->CharFromPos(point);
  edit->SetSel(at, at);
}

BOOL CInterDropTarget::OnDrop(IDataObject* data, DROPEFFECT, CPoint) {
  if (!IsSourceViewTarget() || !data) return FALSE;
  CMainFrame* frame = Frame();
  CRichSView* edit = frame->GetSourceEdit();
  edit->SetDroppedInSource();
  CDataObjReader reader;
  reader.Attach(data, FALSE);
  // Table cells have no place in the source text: nothing was dropped, so a moving drag
  // source must not delete them.
  if (reader.HasTableInformation()) return FALSE;
  if (reader.HasFileDrop()) {
    DropFilesInSource(reader);
    frame->SetSyncStateSourceChanged();
    edit->TakeUndoSnapshot(u"DnD HDrop");
    frame->MarkModifiedOnDrop();
    return TRUE;
  }
  if (reader.HasUnicodeText()) {
    const int done = DropText(reader.GetUnicodeText(CF_UNICODETEXT));
    edit->TakeUndoSnapshot(u"DnD Unicode Text");
    frame->MarkModifiedOnDrop();
    return done;
  }
  if (!reader.HasText()) return FALSE;
  const std::string bytes = reader.GetAnsiText(CF_TEXT);
  CString text;
  CMLangConv conv;
  if (!conv.CreateMLang() ||
      !conv.DecodeFromCodePage(bytes.data(), kAnsiCodePage, static_cast<UINT>(bytes.size()), text))
    return FALSE;
  const int done = DropText(text);
  edit->TakeUndoSnapshot(u"DnD Simple Text");
  frame->MarkModifiedOnDrop();
  return done;
}

int CInterDropTarget::DropText(const CString& text) {
  if (!IsSourceViewTarget()) return 0;
  CMainFrame* frame = Frame();
  frame->GetSourceEdit()->ReplaceSel(text);
  frame->SetSyncStateSourceChanged();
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

int CInterDropTarget::DropFilesInSource(CDataObjReader& reader) {
  HGLOBAL block = reader.GetHDrop();
  if (!block) return 0;
  const HDROP drop = reinterpret_cast<HDROP>(block);
  CComPtr<IHTMLDocument2> document;
  CComBSTR url;
  if (CMainFrame* frame = Frame()) frame->GetDesignDocument(&document);
  if (document) document->get_URL(&url);
  int any = 0;
  const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
  for (UINT i = 0; i < count; ++i) {
    const UINT length = DragQueryFileW(drop, i, nullptr, 0);
    std::u16string path(length + 1, u'\0');
    DragQueryFileW(drop, i, path.data(), length + 1);
    path.resize(length);
    CString reference(path.c_str());
    CString relative;
    if (url.Length() > 0 && CHtmlStr().MakeRelativeReference(CString(url), reference, relative)) reference = relative;
    const CString snippet = FileSnippet(reference);
    if (!snippet.IsEmpty()) any = 1;
    SourceEdit()->ReplaceSel(snippet);
  }
  GlobalFree(block);
  return any;
}
