// What the engine makes of pages, in the files scripts/browser-facts writes for a browser, so
// that scripts/compare-with-browser can set the two side by side:
//   qv_page_facts [--size WxH] [--hide-scroll-bars] OUT page.html ...
// writes OUT/<name>.rects.txt (each element with a box: "path left top width height", border
// box in CSS px, page coordinates), OUT/<name>.outer.html (the root's outerHTML) and
// OUT/<name>.text.txt (BODY's innerText as a browser answers it). Text is measured with the fonts
// the page is drawn in. --hide-scroll-bars gives scrolling boxes no room for their bars, as a
// browser that hides them lays them out.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/base/Utf.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/Element.h"
#include "platform/engine/dom/Serializer.h"
#include "platform/engine/layout/BrowserInnerText.h"
#include "platform/engine/layout/LayoutView.h"

using namespace engine;

namespace {

// Local names with their 1-based index among the element siblings of the same name, from the
// root down, as the browser's side writes them.
std::string PathOf(Element* e) {
  std::vector<std::string> parts;
  for (Node* n = e; n && n->isElement(); n = n->parent()) {
    auto* el = static_cast<Element*>(n);
    int index = 1;
    if (Node* parent = el->parent()) {
      for (const auto& sibling : parent->children()) {
        if (sibling.p == el) break;
        if (sibling->isElement() && static_cast<Element*>(sibling.p)->localName() == el->localName()) ++index;
      }
    }
    parts.push_back(Utf16ToUtf8(el->localName()) + "[" + std::to_string(index) + "]");
  }
  std::string out;
  for (auto it = parts.rbegin(); it != parts.rend(); ++it) out += (out.empty() ? "" : "/") + *it;
  return out;
}

bool Skipped(const std::u16string& name) {
  for (const char16_t* s : {u"head", u"script", u"style", u"template", u"title", u"meta", u"link", u"base"})
    if (name == s) return true;
  return false;
}

void Walk(LayoutView& view, Element* e, std::string& out) {
  if (Skipped(e->localName())) return;
  if (view.boxOf(e) || !view.clientRects(e).empty()) {
    RECT r = view.boundingClientRect(e);
    POINT scroll = view.documentScroll();
    out += PathOf(e) + " " + std::to_string(r.left + scroll.x) + " " + std::to_string(r.top + scroll.y) + " " +
           std::to_string(r.right - r.left) + " " + std::to_string(r.bottom - r.top) + "\n";
  }
  for (const auto& child : e->children())
    if (child->isElement()) Walk(view, static_cast<Element*>(child.p), out);
}

bool Write(const std::filesystem::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary);
  out << text;
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  int width = 1000, height = 800;
  bool hideScrollbars = false;
  int at = 1;
  for (;;) {
    if (at + 1 < argc && std::string(argv[at]) == "--size") {
      if (std::sscanf(argv[at + 1], "%dx%d", &width, &height) != 2) return 2;
      at += 2;
    } else if (at < argc && std::string(argv[at]) == "--hide-scroll-bars") {
      hideScrollbars = true;
      ++at;
    } else {
      break;
    }
  }
  if (argc - at < 2) {
    std::fprintf(stderr, "usage: %s [--size WxH] [--hide-scroll-bars] OUT page.html ...\n", argv[0]);
    return 2;
  }
  const std::filesystem::path outDir = argv[at++];
  std::filesystem::create_directories(outDir);
  int failed = 0;
  for (; at < argc; ++at) {
    const std::filesystem::path page = std::filesystem::absolute(argv[at]);
    const std::string name = page.stem().string();
    CComPtr<Document> doc = Document::Create();
    if (FAILED(doc->loadFromFile(page.string()))) {
      std::fprintf(stderr, "%s: cannot load\n", page.c_str());
      ++failed;
      continue;
    }
    LayoutView& view = doc->layout();
    view.setViewportSize(width, height);
    view.setScrollbarsHidden(hideScrollbars);
    view.update();
    std::string rects = "# Element rectangles by the engine at " + std::to_string(width) + "x" +
                        std::to_string(height) + "; " + doc->charset() + ".\n";
    if (Element* root = doc->documentElement()) Walk(view, root, rects);
    std::u16string plain;
    if (Element* body = doc->body()) plain = BrowserInnerText(view, body);
    Element* root = doc->documentElement();
    if (!Write(outDir / (name + ".rects.txt"), rects) ||
        !Write(outDir / (name + ".outer.html"), root ? Utf16ToUtf8(OuterHtml(root)) : std::string()) ||
        !Write(outDir / (name + ".text.txt"), Utf16ToUtf8(plain))) {
      std::fprintf(stderr, "%s: cannot write the facts\n", page.c_str());
      ++failed;
      continue;
    }
    std::printf("%s\n", name.c_str());
  }
  return failed ? 1 : 0;
}
