// The collectors behind the class and style dialogs: names and declarations in document order,
// each once, compared exactly.
#include <gtest/gtest.h>

#include <string>

#include "document/StartUp.h"
#include "element/ElementPtr.h"
#include "platform/base/Utf.h"
#include "platform/engine/dom/Document.h"
#include "text/StrArray.h"
#include "dialogs/ClassCollectors.h"

namespace {

std::string Joined(const CStrArray& list) {
  std::string out;
  for (INT_PTR i = 0; i < list.GetSize(); ++i) out += (i ? "|" : "") + Utf16ToUtf8(list[i].GetString());
  return out;
}

IHTMLDOMNode* Root(engine::Document* page) {
  CComPtr<IHTMLElement> body;
  static_cast<IHTMLDocument2*>(page)->get_body(&body);
  CComQIPtr<IHTMLDOMNode> node(body.p);
  return node.Detach();
}

TEST(ClassCollectorsTest, NamesAndDeclarationsInDocumentOrderEachOnce) {
  StartUp();
  CComPtr<engine::Document> page = engine::Document::Create();
  page->loadFromString(
      u"<body><p class=\"a  b\" style=\"color: red\">x<b class=\"b c\" style=\"color: red; margin: 0\">y</b></p>"
      u"<i class=\"B\">z</i><!--c--></body>");
  CComPtr<IHTMLDOMNode> root;
  root.Attach(Root(page));
  CStrArray names;
  names.AddStr(u"z");  // what the caller holds already stays first
  CollectClassNames(root, names);
  EXPECT_EQ(Joined(names), "z|a|b|c|B");
  CStrArray declarations;
  CollectStyleNames(root, declarations);
  EXPECT_EQ(Joined(declarations), "color:red|margin:0");
  EXPECT_EQ(FindString(names, u"B"), 4);
  EXPECT_EQ(FindString(names, u"b"), 2);
  EXPECT_EQ(FindString(names, u"d"), -1);
  CollectClassNames(nullptr, names);  // nothing to walk, nothing added
  EXPECT_EQ(names.GetSize(), 5);
}

}  // namespace
