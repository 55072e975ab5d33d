/*
 * Wraps an element's markup as a clipboard block and serves it to whoever takes part in a drag.
 * ForElement serialises the element, converts it to UTF-8 and stores the finished block under its
 * format number. A receiver goes through DataTransfer::QueryService to the data object, and
 * GetData then copies the block into global memory. GetData and QueryGetData share check, so both
 * accept the same requests.
 */
#include "platform/engine/host/DataTransfer.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/base/Utf.h"
#include "platform/com/ComBSTR.h"
#include "platform/engine/dom/Element.h"
#include "platform/win/Clipboard.h"

namespace engine {

// Offsets count bytes from the start of the block, so the fragment must be UTF-8 already. The
// header takes 105 bytes and kBefore 34, so a fragment of 10 bytes starts at 139 and ends at 149,
// and the page ends at 183.
std::string HtmlFormatBlock(const std::string& fragment) {
  // Every offset is written in ten digits, so the header's length is known before them.
  static constexpr char kHeader[] =
      "Version:0.9\r\nStartHTML:%010zu\r\nEndHTML:%010zu\r\nStartFragment:%010zu\r\nEndFragment:%010zu\r\n";
  static constexpr char kBefore[] = "<html><body>\r\n<!--StartFragment-->";
  static constexpr char kAfter[] = "<!--EndFragment-->\r\n</body></html>";
  // A first run with zeros only measures. The real offsets give the same length as long as they
  // fit in ten digits.
  const size_t headerLength = std::snprintf(nullptr, 0, kHeader, size_t{0}, size_t{0}, size_t{0}, size_t{0});
  const size_t startFragment = headerLength + std::strlen(kBefore);
  const size_t endFragment = startFragment + fragment.size();
  const size_t endHtml = endFragment + std::strlen(kAfter);
  // One more byte for the terminator snprintf writes, which the result leaves out.
  std::vector<char> header(headerLength + 1);
  std::snprintf(header.data(), header.size(), kHeader, headerLength, endHtml, startFragment, endFragment);
  return std::string(header.data(), headerLength) + kBefore + fragment + kAfter;
}

CComPtr<DragData> DragData::ForElement(Element* element) {
  CComPtr<DragData> data(new DragData);
  CComBSTR markup;
  // Without an element or its markup the result is an object with no blocks, not null.
  if (element && element->get_outerHTML(&markup) == S_OK && markup) {
    std::u16string text(markup.m_str, SysStringLen(markup));
    // Registering the same name again gives the same number, so a receiver that registers it finds
    // this block.
    data->set(static_cast<CLIPFORMAT>(RegisterClipboardFormatW(u"HTML Format")), HtmlFormatBlock(Utf16ToUtf8(text)));
  }
  return data;
}

HRESULT DragData::QueryInterfaceImpl(REFIID riid, void** ppv) {
  if (riid == IID_IUnknown || riid == IID_IDataObject) {
    *ppv = static_cast<IDataObject*>(this);
    AddRef();
    return S_OK;
  }
  return E_NOINTERFACE;
}

HRESULT DragData::check(const FORMATETC* format) const {
  if (!format) return E_INVALIDARG;
  if (format->dwAspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
  // tymed is a set of bits: a caller that lists several media is served as long as global memory
  // is among them.
  if (!(format->tymed & TYMED_HGLOBAL)) return DV_E_TYMED;
  return m_blocks.contains(format->cfFormat) ? S_OK : DV_E_FORMATETC;
}

HRESULT DragData::GetData(FORMATETC* format, STGMEDIUM* medium) {
  if (!medium) return E_INVALIDARG;
  *medium = STGMEDIUM{};
  // Must come before the look-up, since at() throws for a format that has no block.
  if (HRESULT hr = check(format); hr != S_OK) return hr;
  const std::string& bytes = m_blocks.at(format->cfFormat);
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  void* at = block ? GlobalLock(block) : nullptr;
  if (!at) {
    if (block) GlobalFree(block);
    return E_OUTOFMEMORY;
  }
  std::memcpy(at, bytes.data(), bytes.size());
  GlobalUnlock(block);
  medium->tymed = TYMED_HGLOBAL;
  // The block now belongs to the caller. pUnkForRelease stays null from the clearing above, so
  // ReleaseStgMedium frees the memory itself.
  medium->hGlobal = block;
  return S_OK;
}

HRESULT DragData::QueryGetData(FORMATETC* format) { return check(format); }

HRESULT DragData::GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) {
  if (out) out->ptd = nullptr;
  return E_NOTIMPL;
}

HRESULT DragData::EnumFormatEtc(DWORD direction, IEnumFORMATETC** enumerator) {
  if (!enumerator) return E_INVALIDARG;
  *enumerator = nullptr;
  // Only reading is listed, as SetData takes nothing.
  if (direction != DATADIR_GET) return E_NOTIMPL;
  std::vector<FORMATETC> formats;
  // Each entry names the aspect and medium that check accepts, so a listed format can be asked for
  // as it stands.
  for (const auto& block : m_blocks) formats.push_back(FORMATETC{block.first, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL});
  return SHCreateStdEnumFmtEtc(static_cast<UINT>(formats.size()), formats.data(), enumerator);
}

HRESULT DataTransfer::QueryInterfaceImpl(REFIID riid, void** ppv) {
  // IUnknown is always answered through the same base, as COM identity requires; the two bases
  // have different addresses.
  if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IHTMLDataTransfer)
    *ppv = static_cast<IHTMLDataTransfer*>(this);
  else if (riid == IID_IServiceProvider)
    *ppv = static_cast<IServiceProvider*>(this);
  else
    return E_NOINTERFACE;
  AddRef();
  return S_OK;
}

HRESULT DataTransfer::QueryService(REFGUID service, REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  // The service is named by the data object's own interface id, while riid may ask for any
  // interface that object answers.
  if (service != IID_IDataObject || !m_data) return E_NOINTERFACE;
  return m_data->QueryInterface(riid, ppv);
}

}  // namespace engine
