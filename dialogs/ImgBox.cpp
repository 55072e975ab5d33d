#include "dialogs/ImgBox.h"

#include <filesystem>

#include "foundation/AppNotify.h"
#include "foundation/IPageEdits.h"
#include "foundation/IPageViews.h"
#include "document/DocHelper.h"
#include "element/ElementPtr.h"
#include "platform/com/ComBSTR.h"
#include "platform/com/ComPtr.h"
#include "platform/com/ComVariant.h"
#include "platform/engine/dom/HtmlInterfaces.h"
#include "platform/mfc/WinApp.h"
#include "platform/wic/WicImage.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Paint.h"
#include "platform/win/Styles.h"
#include "platform/win/Window.h"
#include "source/RichSView.h"
#include "text/HtmlStr.h"
#include "text/StrArray.h"

namespace {

// The URL of the page in the design view; empty without one.
CString DesignUrl(IPageViews* views) {
  CComPtr<IHTMLDocument2> document;
  if (views == nullptr || views->GetDesignDocument(&document) != 0 || !document) return CString();
  CComBSTR url;
  document->get_URL(&url);
  return CString(url);
}

bool HasDesignDocument(IPageViews* views) {
  CComPtr<IHTMLDocument2> document;
  return views != nullptr && views->GetDesignDocument(&document) == 0 && document;
}

// The local file a combined image URL names; empty for any other URL.
std::string LocalFileOf(const CString& url) {
  CHtmlStr path(url);
  path.FileUrlToPath();
  const CString text = path.GetText();
  if (text.IsEmpty() || text[0] != u'/') return std::string();
  return text.ToUtf8();
}

// The page of a box, with its BODY; false when either is missing.
bool PageBody(CDHtmlDialog& box, CComPtr<IHTMLDocument2>& page, CElementPtr& body) {
  if (FAILED(box.GetDHtmlDocument(&page)) || !page) return false;
  CDocHelper helper;
  helper.Attach(CComPtr<IHTMLDocument2>(page).Detach());
  helper.GetBody(body);
  return !body.IsEmpty();
}

}  // namespace

BEGIN_DHTML_EVENT_MAP(CImgBox)
  DHTML_EVENT_TAG(DISPID_HTMLELEMENTEVENTS_ONCLICK, u"IMG", OnImgClick)
END_DHTML_EVENT_MAP()

BOOL CImgBox::CreateBox(CWnd* panel) { return Create(kTemplateId, panel); }

BOOL CImgBox::OnInitDialog() {
  CDHtmlDialog::OnInitDialog();
  return TRUE;
}

HRESULT CImgBox::ShowContextMenu(DWORD, POINT*, IUnknown*, IDispatch*) { return S_OK; }

void CImgBox::Repaint() {
  if (engine::DocumentView* view = GetDocumentView()) ::InvalidateRect(view->window(), nullptr, TRUE);
}

void CImgBox::AddImage(LPCWSTR group, LPCWSTR file) {
  const BOOL added = AddImageChecked(group, file);
  Repaint();
  if (!added) {
    CStrArray refused;
    refused.AddStr(file);
    TellRefused(refused);
  }
}

BOOL CImgBox::AddImageChecked(LPCWSTR group, LPCWSTR file) {
  CComPtr<IHTMLDocument2> page;
  CElementPtr body;
  if (!PageBody(*this, page, body)) return TRUE;
  const CString url = DesignUrl(m_roles.views);
  CHtmlStr helper;
  CString combined;
  if (!url.IsEmpty()) helper.CombineUrl(url, file, combined);
  // A picture on this machine that cannot be shown is left out rather than listed broken.
  if (!combined.IsEmpty()) {
    const std::string local = LocalFileOf(combined);
    int width = 0, height = 0;
    if (!local.empty() && !WicReadFileSize(local, width, height)) return FALSE;
  }
  CComPtr<IHTMLElement> image;
  if (FAILED(page->createElement(CComBSTR(u"img"), &image)) || !image) return TRUE;
  body.AppendChild(image);
  if (!HasDesignDocument(m_roles.views)) return TRUE;
  CString title;
  if (!helper.MakeRelativeReference(url, file, title)) title = file;
  CElementPtr element(image.p);
  element.SetAttribute(u"src", combined);
  element.SetAttribute(u"title", title);
  image->put_className(CComBSTR(group != nullptr ? group : u""));
  return TRUE;
}

void CImgBox::TellRefused(const CStrArray& files) {
  if (files.GetSize() == 0) return;
  CString message = u"次の画像ファイルは読み込めないため、一覧に加えませんでした：";
  for (INT_PTR i = 0; i < files.GetSize() && i < 10; ++i) message += u"\n" + files[i];
  if (files.GetSize() > 10) message += u"\n…";
  AfxMessageBox(message, MB_ICONEXCLAMATION);
}

void CImgBox::AddImages(LPCWSTR group, const CStrArray& files) {
  CStrArray refused;
  for (INT_PTR i = 0; i < files.GetSize(); ++i)
    if (!AddImageChecked(group, files[i])) refused.AddStr(files[i]);
  Repaint();
  TellRefused(refused);
}

void CImgBox::AddFolderImages(LPCWSTR folder, const CStrArray& names) {
  const CString base = folder != nullptr ? folder : u"";
  CStrArray refused;
  for (INT_PTR i = 0; i < names.GetSize(); ++i) {
    const CString file = base + u"/" + names[i];
    if (!AddImageChecked(base, file)) refused.AddStr(file);
  }
  Repaint();
  TellRefused(refused);
}

void CImgBox::RemoveAll() {
  CComPtr<IHTMLDocument2> page;
  CElementPtr body;
  if (PageBody(*this, page, body)) body.RemoveAllChildren2();
  Repaint();
}

void CImgBox::RemoveGroup(LPCWSTR group) {
  CComPtr<IHTMLDocument2> page;
  CElementPtr body;
  if (!PageBody(*this, page, body)) return;
  CComPtr<IDispatch> allDispatch;
  if (FAILED(body->get_all(&allDispatch)) || !allDispatch) return;
  CComQIPtr<IHTMLElementCollection> all(allDispatch);
  if (!all) return;
  LONG length = 0;
  all->get_length(&length);
  const CString wanted = group != nullptr ? group : u"";
  // Backwards, so that the indexes of the items not yet visited stay valid.
  for (LONG i = length - 1; i >= 0; --i) {
    CComVariant index(static_cast<int>(i));
    CComPtr<IDispatch> item;
    if (FAILED(all->item(index, index, &item)) || !item) continue;
    CComQIPtr<IHTMLElement> element(item);
    if (!element) continue;
    CComBSTR name;
    element->get_className(&name);
    if (CString(name) == wanted) CElementPtr(element.p).RemoveFromParent();
  }
  Repaint();
}

BOOL CImgBox::InsertImageTag(LPCWSTR path) {
  CRichSView* source = m_roles.views != nullptr ? m_roles.views->GetSourceEdit() : nullptr;
  if (source == nullptr) return FALSE;
  // A quote in the path must not end the attribute.
  CString safe = path != nullptr ? path : u"";
  safe.Replace(u"&", u"&amp;");
  safe.Replace(u"\"", u"&quot;");
  safe.Replace(u"<", u"&lt;");
  safe.Replace(u">", u"&gt;");
  source->ReplaceSel(u"<img src=\"" + safe + u"\">");
  return TRUE;
}

HRESULT CImgBox::OnImageClick(IHTMLElement* element) {
  if (element == nullptr) return S_OK;
  CComVariant title;
  if (FAILED(element->getAttribute(CComBSTR(u"title"), 0, &title)) || title.vt != VT_BSTR || !title.bstrVal) return S_OK;
  if (m_insertMode) {
    // The design view is rebuilt only when the source changed: a rebuild from an unchanged
    // source would throw away design edits not yet carried over to it.
    if (InsertImageTag(CString(title.bstrVal)))
      if (m_roles.pageEdits)
        m_roles.pageEdits->CommitEdit(CEditCommit{false, CEditCommit::Follow::WholeQueued, nullptr, u"画像の挿入"});
    return S_OK;
  }
  m_chosen = CString(title.bstrVal);
  // The button that owns the panel hands the choice on to the panel holding the button. The
  // button is a child control, so the pop-up's window owner is the holder's top-level window,
  // not the button: the panel names its button instead. A panel that names none: its owner.
  HWND panel = ::GetParent(GetSafeHwnd());
  HWND button = nullptr;
  if (auto* host = dynamic_cast<IImgBoxChooserHost*>(CWnd::FromHandlePermanent(panel)))
    button = host->GetImageButtonWindow();
  else if (panel != nullptr)
    button = ::GetWindow(panel, GW_OWNER);
  if (button != nullptr) ::SendMessageW(button, WM_APP_NOTIFY, kImageChosen, 0);
  return S_OK;
}

// ---- CImgBox2 ------------------------------------------------------------------------------------

void CImgBox2::SetBodyStyle(LPCWSTR, LPCWSTR text) {
  CComPtr<IHTMLDocument2> page;
  CElementPtr body;
  if (PageBody(*this, page, body)) body.ApplyStyleText(text != nullptr ? text : u"");
  Repaint();
}

void CImgBox2::ClearBody() {
  CComPtr<IHTMLDocument2> page;
  CElementPtr body;
  if (PageBody(*this, page, body)) body.RemoveAllAttributes();
  Repaint();
}

void CImgBox2::ShowBackground(LPCWSTR file, LPCWSTR position, LPCWSTR repeat) {
  const CString name = file != nullptr ? file : u"";
  const CString tail = u"') " + CString(position != nullptr ? position : u"") + u" " +
                       CString(repeat != nullptr ? repeat : u"");
  CString combined;
  CHtmlStr().CombineUrl(DesignUrl(m_roles.views), name, combined);
  CComPtr<IHTMLDocument2> page;
  CElementPtr body;
  const bool shown = PageBody(*this, page, body);
  if (shown) body.ApplyStyleText(u"background: url('" + combined + tail);
  m_chosen = u"background: url('" + name + tail;
  if (shown) body.SetAttribute(u"title", name);
  Repaint();
}

BOOL CImgBox2::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_LBUTTONDOWN) {
    // A click in the box tells the panel's other controls to refresh: the direct children of
    // the parent only.
    HWND parent = ::GetParent(GetSafeHwnd());
    if (parent != nullptr) {
      for (HWND child = ::GetWindow(parent, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT))
        ::SendMessageW(child, WM_APP_NOTIFY, kRefreshChildren, 0);
    }
  }
  return CImgBox::PreTranslateMessage(msg);
}
