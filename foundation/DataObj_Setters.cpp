// The typed setters of the data object and its copy to the clipboard.
#include <cstring>

#include "foundation/DataObj.h"
#include "foundation/DataObjReader.h"
#include "foundation/HtmlFile.h"
#include "foundation/TransferTokens.h"
#include "element/ElementPtr.h"
#include "platform/com/ComRegistry.h"
#include "platform/mfc/Wnd.h"
#include "platform/mfc/WinThread.h"
#include "platform/win/Clipboard.h"
#include "platform/win/Locale.h"
#include "platform/win/Thread.h"
#include "text/HtmlStr.h"
#include "text/MLangConv.h"

namespace {

// The ANSI code page of CF_TEXT and CF_OEMTEXT on the Japanese system the editor is made for.
constexpr UINT kAnsiCodePage = 932;

// Whether the window object's class is, or derives from, the named class.
bool IsOfClassNamed(const CWnd* window, const char* name) {
  // The walk begins at the window's own class and follows the base-class links until they end in
  // null. Comparing names instead of class addresses means the view classes need not be declared
  // here.
  for (const CRuntimeClass* cls = window->GetRuntimeClass(); cls; cls = cls->m_pBaseClass) {
    if (std::strcmp(cls->m_lpszClassName, name) == 0) return true;
  }
  return false;
}

}  // namespace

void CDataObj::StoreUtf8(CLIPFORMAT format, const CString& text) {
  CByteArray bytes;
  if (!HtmlFileCharsetService().EncodeToCharset(text, u"utf-8", bytes)) {
    // Without the charset service the text is still stored, converted here.
    CHtmlStr::EncodeUtf8(text, bytes);
  }
  // Three zero bytes follow whatever the encoder wrote, so a reader that looks for a terminator
  // finds one inside the block.
  for (int i = 0; i < 3; ++i) bytes.Add(0);
  StoreBytes(format, bytes);
}

void CDataObj::StoreAnsiOf(CLIPFORMAT format, LPCWSTR text) {
  CByteArray bytes;
  const CString value(text ? text : u"");
  // Empty text skips the encoder, and a failed conversion drops partial output. Both cases then
  // store a single zero byte, so the format is still offered, as an empty string.
  if (!value.IsEmpty() && !HtmlFileCharsetService().EncodeToCodePage(value, kAnsiCodePage, bytes)) bytes.RemoveAll();
  bytes.Add(0);
  StoreBytes(format, bytes);
}

void CDataObj::StoreClipboardHtml(LPCWSTR html, LPCWSTR startTags, LPCWSTR endTags) {
  CString clipboardHtml;
  CHtmlStr::MakeClipboardHtml(html ? html : u"", startTags, endTags, clipboardHtml);
  // A fragment too big for the header's offsets is not offered as HTML at all.
  if (!clipboardHtml.IsEmpty()) StoreUtf8(m_cfHtmlFormat, clipboardHtml);
}

void CDataObj::SetProcessId() {
  const DWORD pid = GetCurrentProcessId();
  StoreMemory(m_cfPidData, &pid, sizeof pid);
}

void CDataObj::SetSourceWindow(HWND hwnd) {
  // What is stored is the DWORD that the token table returns for the window, not the handle
  // itself.
  const DWORD token = CTransferTokens::ForWindow(hwnd);
  StoreMemory(m_cfHwndInformation, &token, sizeof token);
}

void CDataObj::SetViewInfo(HWND hwnd) {
  // Only a window with a permanent CWnd object is found. For others no view information is stored,
  // and the rest of the data object stays as it is.
  const CWnd* window = CWnd::FromHandlePermanent(hwnd);
  if (!window) return;
  // A window of neither view class still gets the format, with this empty text.
  LPCWSTR text = u"";
  if (IsOfClassNamed(window, "CDesignView")) text = DataObjFormats::kDesignViewInfo;
  else if (IsOfClassNamed(window, "CRichSView")) text = DataObjFormats::kSourceViewInfo;
  StoreUnicode(m_cfViewInfo, text);
}

void CDataObj::SetUnicodeText(LPCWSTR text) { StoreUnicode(static_cast<CLIPFORMAT>(CF_UNICODETEXT), text); }

void CDataObj::SetAnsiTextAndLocale(LPCWSTR text) {
  StoreAnsiOf(static_cast<CLIPFORMAT>(CF_TEXT), text);
  const LCID locale = GetSystemDefaultLCID();
  StoreMemory(static_cast<CLIPFORMAT>(CF_LOCALE), &locale, sizeof locale);
}

void CDataObj::SetOemText(LPCWSTR text) { StoreAnsiOf(static_cast<CLIPFORMAT>(CF_OEMTEXT), text); }

void CDataObj::SetHtmlFormatBytes(const CByteArray& bytes) { StoreBytes(m_cfHtmlFormat, bytes); }

void CDataObj::SetAnchorReference() { StoreUnicode(m_cfAnchorReference, u"Org"); }

void CDataObj::SetAnchorReferee() { StoreUnicode(m_cfAnchorReferee, u"Dst"); }

// The two plain-text formats differ here: CF_TEXT repeats the XML of the private list format,
// while CF_UNICODETEXT carries the CSS text. What a target pastes therefore depends on the format
// it asks for.
void CDataObj::SetCssListRows(HWND listWindow, LPCWSTR xmlText, LPCWSTR cssText) {
  SetProcessId();
  SetSourceWindow(listWindow);
  StoreUnicode(m_cfCssListData, xmlText);
  StoreAnsiOf(static_cast<CLIPFORMAT>(CF_TEXT), xmlText);
  StoreUnicode(static_cast<CLIPFORMAT>(CF_UNICODETEXT), cssText);
}

void CDataObj::SetTableInformation(IUnknown* tableBehaviour) {
  // The object's token, then a second field that is always 0.
  const DWORD record[2] = {CTransferTokens::ForObject(tableBehaviour), 0};
  StoreMemory(m_cfTableInformation, record, sizeof record);
}

// No clipboard header is built here, unlike in StoreClipboardHtml, so cellBlockClipText must
// arrive as complete clipboard HTML.
void CDataObj::SetTableCells(IUnknown* tableBehaviour, LPCWSTR htmlClipText, LPCWSTR cellBlockClipText,
                             LPCWSTR cellLocationText, LPCWSTR cellListText) {
  SetTableInformation(tableBehaviour);
  StoreUtf8(m_cfTableInformation2, CString(htmlClipText));
  StoreUtf8(m_cfHtmlFormat, CString(cellBlockClipText));
  StoreUtf8(m_cfCellLocation, CString(cellLocationText));
  StoreUnicode(static_cast<CLIPFORMAT>(CF_UNICODETEXT), cellListText);
}

void CDataObj::SetFromDesignSelection(LPCWSTR plainText, LPCWSTR html, LPCWSTR startTags, LPCWSTR endTags) {
  SetUnicodeText(plainText);
  SetAnsiTextAndLocale(plainText);
  SetOemText(plainText);
  StoreClipboardHtml(html, startTags, endTags);
}

void CDataObj::SetFromElement(const CElementPtr& element) {
  // An empty element returns before the first store, so the formats already in the object are left
  // alone.
  if (element.IsEmpty()) return;
  CString text;
  element.GetInnerText(text);
  CString outerHtml, startTags, endTags;
  element.DumpTagPath(outerHtml, startTags, endTags);
  // Unlike SetFromDesignSelection, this stores no CF_OEMTEXT, and it adds the block-select marker
  // at the end.
  SetUnicodeText(text);
  SetAnsiTextAndLocale(text);
  StoreClipboardHtml(outerHtml, startTags, endTags);
  StoreUnicode(m_cfBlockSelect, DataObjFormats::kBlockSelect);
}

void CDataObj::CopyFrom(CDataObjReader& reader) {
  reader.BeginEnumFormats();
  FORMATETC format{};
  while (reader.GetNextFormat(&format)) {
    // By the COM rule the caller of an enumerator frees the target device block. Nothing below
    // uses it, since only the format number is passed on.
    if (format.ptd) CoTaskMemFree(format.ptd);
    format.ptd = nullptr;
    // A format the reader cannot give as global memory is skipped and the copy goes on with the
    // next. The block goes to StoreGlobal and is not freed here.
    if (HGLOBAL block = reader.GetGlobalData(format.cfFormat)) StoreGlobal(format.cfFormat, block);
  }
}

// Each offered format is rendered at once into its own memory block, so the clipboard does not
// need this object afterwards. One format that took is enough for TRUE.
BOOL CDataObj::CopyToClipboard() {
  IEnumFORMATETC* enumerator = nullptr;
  if (FAILED(EnumFormatEtc(DATADIR_GET, &enumerator)) || !enumerator) return FALSE;
  BOOL placed = FALSE;
  CWnd* main = AfxGetMainWnd();
  if (OpenClipboard(main ? main->GetSafeHwnd() : nullptr)) {
    // Emptying has to come before the first SetClipboardData: it frees the old content and gives
    // the clipboard to the window that opened it.
    if (EmptyClipboard()) {
      FORMATETC format{};
      ULONG fetched = 0;
      while (enumerator->Next(1, &format, &fetched) == S_OK && fetched == 1) {
        FORMATETC request{format.cfFormat, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
        STGMEDIUM medium{};
        // A format that cannot be rendered is passed over, so it does not cost the remaining ones.
        if (FAILED(GetData(&request, &medium))) continue;
        // The clipboard owns each copy it takes.
        if (SetClipboardData(format.cfFormat, medium.hGlobal))
          placed = TRUE;
        else
          ReleaseStgMedium(&medium);
      }
    }
    // Runs even when emptying failed, because an open clipboard is closed to all other programs.
    CloseClipboard();
  }
  enumerator->Release();
  return placed;
}
