// A page built in pieces (the parse made once, its nodes made a few hundred at a time, as the
// view does for very large pages) is the page a load at once makes, node for node, and reads
// as loading and empty until its last piece.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/base/NestingLimit.h"
#include "platform/engine/dom/HtmlParser.h"
#include "tests/platform/engine/EngineTestUtil.h"

using namespace engine;
using namespace enginetest;

namespace {

// Every node in tree order with its depth, kind, name, attributes and text: two trees that
// dump alike are alike (a serialisation would hide text split into two nodes).
std::string Dump(Document* doc) {
  std::string out;
  for (Node* n = doc->firstChild(); n; n = n->nextInTree(doc)) {
    int depth = 0;
    for (Node* p = n->parent(); p && p != doc; p = p->parent()) ++depth;
    out += std::string(static_cast<size_t>(depth), ' ') + std::to_string(static_cast<int>(n->kind())) + " " +
           Narrow(n->nodeName());
    if (Element* e = n->asElement())
      for (const auto& a : e->attributes()) out += " " + Narrow(a.name) + "=" + Narrow(a.value);
    if (n->isCharacterData()) out += " [" + Narrow(n->data()) + "]";
    out += "\n";
  }
  out += "mode " + std::to_string(static_cast<int>(doc->compatMode()));
  return out;
}

std::string Nested(int depth) {
  std::string page = "<!DOCTYPE html><body>";
  for (int i = 0; i < depth; ++i) page += "<div>";
  page += "奥";
  for (int i = 0; i < depth; ++i) page += "</div>";
  return page;
}

std::string Repeated(int count) {
  std::string page = "<!DOCTYPE html><html lang=ja><head><title>t</title></head><body>";
  for (int i = 0; i < count; ++i)
    page += "<h2>見出し " + std::to_string(i) + "</h2><p title=\"説明\">本文 <b>太字</b> と <i>斜体</i>。</p>"
            "<!-- c --><ul><li>一<li>二</ul><table><tr><td>a<td>b</table>";
  return page + "</body></html>";
}

TEST(PageInPieces, MakesTheTreeALoadAtOnceMakes) {
  struct Case {
    const char* what;
    std::string html;
  } cases[] = {
      {"many small elements", Repeated(400)},
      {"text around a form's end", "<p>a<form>b</p>c</form>d<form><table><tr><td>x</form>y</table>"},
      {"no doctype (quirks)", "<p>x<table><tr><td>y</table>"},
      {"nesting past the limit", Nested(kMaxNestingDepth + 50)},
      {"misnested formatting", "<b><i>1</b>2</i>3<p>4<b>5<p>6</b>"},
      {"svg and comments", "<!DOCTYPE html><svg viewBox='0 0 1 1'><foreignObject><p>q</p></foreignObject></svg><!--z-->"},
      {"empty", ""},
  };
  for (const Case& c : cases) {
    const std::u16string html = Utf8ToUtf16(c.html);
    CComPtr<Document> atOnce = Load(html);
    CComPtr<Document> pieces = Document::Create();
    PageParse parse(html);
    int calls = 0;
    // Stop at every chance: the most pieces a page can be made in.
    while (!parse.buildInto(pieces, [] { return true; })) {
      ++calls;
      ASSERT_LT(calls, 100000) << c.what;
      // Until the last piece the page holds no element.
      ASSERT_EQ(pieces->documentElement(), nullptr) << c.what;
    }
    EXPECT_EQ(Dump(pieces), Dump(atOnce)) << c.what;
    if (std::string(c.what) == "many small elements") EXPECT_GT(calls, 10);
  }
}

TEST(PageInPieces, AParsedFileLoadsAsLoadFromFileLoadsIt) {
  const std::string path = ::testing::TempDir() + "/pieces-page.htm";
  // Shift_JIS declared: the charset travels with the parsed file.
  std::ofstream(path, std::ios::binary) << "<meta charset=shift_jis><p>\x93\xFA\x96\x7B</p>" << Repeated(50);
  CComPtr<Document> atOnce = Document::Create();
  ASSERT_EQ(atOnce->loadFromFile(path), S_OK);

  std::unique_ptr<Document::ParsedFile> file = Document::ParseFile(path);
  ASSERT_EQ(file->result, S_OK);
  CComPtr<Document> pieces = Load(u"<p>old page</p>");
  int calls = 0;
  while (!pieces->loadParsed(*file, [] { return true; })) {
    ++calls;
    EXPECT_EQ(pieces->readyState(), u"loading");
    EXPECT_EQ(pieces->body(), nullptr);  // the old page went at the first piece
  }
  EXPECT_GT(calls, 0);
  EXPECT_EQ(pieces->readyState(), u"complete");
  EXPECT_EQ(pieces->charset(), "shift_jis");
  EXPECT_EQ(pieces->url(), atOnce->url());
  EXPECT_EQ(Dump(pieces), Dump(atOnce));

  // What loadFromFile refuses, the parsed file carries as its result, with nothing parsed.
  EXPECT_EQ(Document::ParseFile("/nonexistent/dir/page.htm")->result, STG_E_FILENOTFOUND);
  EXPECT_EQ(Document::ParseFile("/nonexistent/dir/page.htm")->parse, nullptr);
}

}  // namespace
