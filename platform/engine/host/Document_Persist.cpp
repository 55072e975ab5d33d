// Writing a shown page back into a stream, in its own charset.
#include "platform/base/Utf.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/Serializer.h"
#include "platform/mlang/CodePageTable.h"
#include "platform/mlang/IcuCodec.h"

namespace engine {

// Serializes the document's children in order to UTF-16 and then encodes the whole text at once. A
// charset the table does not know falls back to UTF-8; characters the charset lacks are written as
// references.
HRESULT Document::Save(IStream* stream, BOOL) {
  if (!stream) return E_POINTER;
  std::u16string markup;
  for (const auto& child : children()) AppendOuterHtml(child, markup);
  std::string bytes;
  const std::u16string charset = Utf8ToUtf16(m_charset);
  const mlang::CodePageEntry* entry = mlang::FindCharset(charset.c_str());
  if (entry) {
    if (!mlang::EncodeText(*entry, markup.data(), markup.size(), mlang::Unencodable::Reference, bytes)) return E_FAIL;
  } else {
    bytes = Utf16ToUtf8(markup);
  }
  ULONG written = 0;
  HRESULT hr = stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written);
  if (FAILED(hr)) return hr;
  // A stream may report success after taking only part of the bytes, so the count is compared too.
  return written == bytes.size() ? S_OK : STG_E_MEDIUMFULL;
}

}  // namespace engine
