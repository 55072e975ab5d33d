#pragma once
// Helpers shared by the engine's tests: pages loaded from text, text of the COM
// getters, layout with the fixed-metric text measurer (a character of a 16-px font
// is 8 px wide, 16 px when wide, a line 16 px high with its baseline 13 px down),
// tables of layout cases, and markup pointers through the COM surface with a view
// of BODY's markup marked at each pointer, and folders of files for pages that link others.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/Utf.h"
#include "platform/com/ComBSTR.h"
#include "platform/com/ComVariant.h"
#include "platform/engine/positions/Boundary.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/positions/MarkupInterfaces.h"
#include "platform/mfc/String.h"

namespace engine {
class LayoutView;
}  // namespace engine

namespace enginetest {

inline CComPtr<engine::Document> Load(std::u16string_view html) {
  CComPtr<engine::Document> doc = engine::Document::Create();
  doc->loadFromString(html);
  return doc;
}

inline std::string Narrow(std::u16string_view s) { return Utf16ToUtf8(s); }

// The BSTR an interface getter answers, as UTF-8 for readable failures.
template <class I, class... A>
std::string GetText(I* object, HRESULT (I::*getter)(A..., BSTR*), A... args) {
  CComBSTR b;
  (object->*getter)(args..., &b);
  return Narrow(CString(b).str());
}

inline std::string BodyHtml(engine::Document* doc) { return Narrow(doc->body()->innerHtml()); }

std::vector<engine::Element*> ElementsUnder(engine::Node* root);
std::vector<engine::Node*> TextsUnder(engine::Node* root);

// Layout

// The document's layout, measured with the fixed-metric measurer in a view of width × height.
engine::LayoutView& FixedMetricLayout(engine::Document* doc, int width = 800, int height = 600);
CComPtr<engine::Document> LoadFixedMetric(std::u16string_view html, int width = 800, int height = 600);
// "left,top,right,bottom"
std::string RectText(const RECT& r);
// The offset rectangle as "left,top,width,height".
std::string OffsetRectText(engine::LayoutView& view, engine::Element* e);

// A layout case: a page (inside <body style='margin:0'>) and the offset rectangles
// "left,top,width,height" its elements must get with the fixed-metric measurer in an 800 × 600 view.
struct LayoutCase {
  const char* name;
  const char16_t* html;
  std::vector<std::pair<const char16_t*, const char*>> expected;  // id, "left,top,width,height"
};

void ExpectPlaces(const LayoutCase& c);

// Markup pointers

CComPtr<IMarkupServices> Services(engine::Document* doc);
CComPtr<IMarkupContainer> Container(engine::Document* doc);
// A new pointer at the start of the document.
CComPtr<IMarkupPointer> NewPointer(engine::Document* doc);
engine::Node* FindText(engine::Node* root, std::u16string_view text);
// A pointer k units into the first occurrence of text.
CComPtr<IMarkupPointer> PointerAt(engine::Document* doc, std::u16string_view text, size_t k);
CComPtr<IMarkupPointer> PointerBy(engine::Document* doc, const char16_t* id, ELEMENT_ADJACENCY adj);
// A markup item as "<tag>", "</tag>", "<tag/>" or its text.
std::string ItemText(const engine::MarkupItem& item, const std::u16string& text);
// BODY's content read item by item, with "|" where a pointer stands.
std::string Marked(engine::Document* doc, const std::vector<IMarkupPointer*>& pointers);

// A fresh folder under the system's temporary folder, removed with everything in it when the
// object goes; the test's thread only.
class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& prefix) {
    path = std::filesystem::temp_directory_path() /
           (prefix + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    std::filesystem::create_directories(path);
  }
  ~ScratchFolder() { std::filesystem::remove_all(path); }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  void write(const std::string& name, const std::string& text) const {
    std::filesystem::create_directories((path / name).parent_path());
    std::ofstream(path / name, std::ios::binary) << text;
  }
  std::string file(const std::string& name) const { return (path / name).string(); }
  std::filesystem::path path;
  static inline int counter = 0;
};

}  // namespace enginetest
