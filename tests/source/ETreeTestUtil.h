#pragma once
// A design page loaded into the engine, an element tree built from it and written into a
// rich-edit control, as the main frame's full update does, for the element tree's tests.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>

#include "element/ElementPtr.h"
#include "platform/base/Utf.h"
#include "platform/com/ComBSTR.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/engine/dom/Document.h"
#include "platform/richedit/RichEdit.h"
#include "platform/win/Message.h"
#include "platform/win/Window.h"
#include "source/ETreeImpl.h"
#include "source/ETreeNodeView.h"

namespace etreetest {

inline std::string U8(const CString& text) { return Utf16ToUtf8(text.str()); }

// Paragraph breaks shown as "|" so that expected texts read on one line.
inline std::string Shown(const CString& text) {
  std::string out = U8(text);
  for (char& ch : out)
    if (ch == '\r') ch = '|';
  return out;
}

// Break kinds of a few tags, as the settings give them; every other tag is a block.
inline int TestBreakKind(LPCWSTR tag) {
  static const std::map<std::u16string, int> kinds = {
      {u"a", 2},    {u"b", 2},   {u"i", 2},     {u"em", 2},    {u"strong", 2}, {u"span", 2},
      {u"code", 2}, {u"img", 2}, {u"br", 2},    {u"input", 3}, {u"label", 2},  {u"select", 3},
      {u"sup", 2},  {u"sub", 2}, {u"small", 2}, {u"q", 2},
  };
  CString lower(tag);
  lower.MakeLower();
  auto found = kinds.find(lower.str());
  return found == kinds.end() ? 1 : found->second;
}

class ETreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallHeadlessDisplay();
    ASSERT_TRUE(AfxInitRichEdit5());
    edit = CreateWindowExW(0, RICHEDIT_CLASSW, u"", WS_POPUP | ES_MULTILINE, 0, 0, 600, 400, nullptr, nullptr,
                           nullptr, nullptr);
    ASSERT_NE(edit, nullptr);
    view = std::make_unique<CETreeNodeView>(edit);
    tree.m_services.breakKind = TestBreakKind;
    tree.m_services.keptProlog = [this] { return prolog; };
    tree.m_services.defaultDoctype = [] { return CString(u"<!DOCTYPE html>"); };
    tree.m_services.isSourceXml = [this] { return xml; };
    tree.m_services.sourceView = [this] { return view.get(); };
  }
  void TearDown() override {
    if (IsWindow(edit)) DestroyWindow(edit);
  }

  void Load(std::u16string_view html) {
    doc = engine::Document::Create();
    doc->loadFromString(html);
  }
  void LoadFixturePage(const std::string& name) {
    std::ifstream in(std::string(QV_FIXTURES) + "/pages/" + name, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    Load(engine::Document::DecodePage(bytes.str()));
  }
  IHTMLDocument2* Doc() const { return static_cast<IHTMLDocument2*>(doc.p); }

  // The full update: build from the design document, then write the whole source.
  void BuildAndWrite() {
    tree.BuildFromDocument(Doc());
    tree.WriteSource(*view);
  }
  CString Text() const { return view->GetRangeText(0, 1 << 30); }
  std::string ShownText() const { return Shown(Text()); }

  CElementPtr ById(const char16_t* id) const {
    CElementPtr result;
    CComBSTR key(id);
    Doc()->getElementById(key, &result.m_element);
    return result;
  }
  CETreeNode* NodeById(const char16_t* id) { return tree.FindNode(ById(id).m_element); }


 public:
  // Every node below and including the root, in document order.
  static void Walk(CETreeNode* node, const std::function<void(CETreeNode*)>& visit) {
    visit(node);
    for (int i = 0; i < node->GetChildCount(); ++i) Walk(node->GetChild(i), visit);
  }

 protected:
  HWND edit = nullptr;
  std::unique_ptr<CETreeNodeView> view;
  CETreeImpl tree;
  CComPtr<engine::Document> doc;
  CString prolog;
  int xml = 0;
};

}  // namespace etreetest
