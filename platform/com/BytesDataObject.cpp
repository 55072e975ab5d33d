/*
 * Serves a fixed list of format and byte pairs as a data object. The private overrides answer the
 * base class's questions about which formats exist and supply the bytes, and both lookups go
 * through Find. The list is not changed after construction, so the pointers Find returns stay
 * valid for the object's life.
 */
#include "platform/com/BytesDataObject.h"

#include <cstring>

#include "platform/com/ReadOnlyDataObject.h"
#include "platform/win/GlobalMemory.h"

namespace {

class CBytesDataObject final : public CReadOnlyDataObject {
 public:
  explicit CBytesDataObject(std::vector<std::pair<UINT, std::string>> formats) : m_formats(std::move(formats)) {}

 private:
  HRESULT ListFormats(std::vector<UINT>& formats) override {
    for (const auto& [format, bytes] : m_formats) formats.push_back(format);
    return S_OK;
  }

  bool Holds(UINT format) override { return Find(format) != nullptr; }

  HRESULT CopyFormat(UINT format, HGLOBAL* copy) override {
    const std::string* bytes = Find(format);
    if (!bytes) return DV_E_FORMATETC;
    *copy = GlobalAlloc(GMEM_MOVEABLE, bytes->size());
    if (!*copy) return E_OUTOFMEMORY;
    if (!bytes->empty()) std::memcpy(GlobalLock(*copy), bytes->data(), bytes->size());
    // Movable memory is known by its handle; the address from GlobalLock serves just for the copy
    // above.
    GlobalUnlock(*copy);
    return S_OK;
  }

  // With a format listed twice, the first entry wins.
  const std::string* Find(UINT format) const {
    for (const auto& [held, bytes] : m_formats)
      if (held == format) return &bytes;
    return nullptr;
  }

  std::vector<std::pair<UINT, std::string>> m_formats;
};

}  // namespace

HRESULT CreateBytesDataObject(const std::vector<std::pair<UINT, std::string>>& formats, IDataObject** out) {
  if (!out) return E_POINTER;
  auto* object = new CBytesDataObject(formats);
  // This reference belongs to the caller, who must release it.
  object->AddRef();
  *out = object;
  return S_OK;
}
