#pragma once
// A design page loaded into the engine, an element tree built from it and written into the
// source edit control, as the main frame's full update does, for the element tree's tests.
// Break kinds, the default DOCTYPE and the display styles are the built-in settings.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "design/DesignPageMutations.h"
#include "element/ElementPtr.h"
#include "platform/base/Utf.h"
#include "platform/com/ComBSTR.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/engine/dom/Document.h"
#include "platform/richedit/RichEdit.h"
#include "platform/win/Message.h"
#include "platform/win/Window.h"
#include "source/ETreeImpl.h"
#include "source/ETreeMapper.h"
#include "source/ETreeNodeView.h"
#include "source/RichSView.h"

namespace etreetest {

inline std::string U8(const CString& text) { return Utf16ToUtf8(text.str()); }

// Paragraph breaks shown as "|" so that expected texts read on one line.
inline std::string Shown(const CString& text) {
  std::string out = U8(text);
  for (char& ch : out)
    if (ch == '\r') ch = '|';
  return out;
}

// A rich edit control's whole text with every character and paragraph format, as RTF.
inline std::string StreamedRtf(HWND control) {
  std::string rtf;
  EDITSTREAM stream{reinterpret_cast<DWORD_PTR>(&rtf), 0, [](DWORD_PTR cookie, LPBYTE bytes, LONG n, LONG* done) -> DWORD {
                      reinterpret_cast<std::string*>(cookie)->append(reinterpret_cast<const char*>(bytes),
                                                                     static_cast<size_t>(n));
                      *done = n;
                      return 0;
                    }};
  ::SendMessageW(control, EM_STREAMOUT, SF_RTF, reinterpret_cast<LPARAM>(&stream));
  return rtf;
}

class ETreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallHeadlessDisplay();
    ASSERT_TRUE(AfxInitRichEdit5());
    ASSERT_TRUE(
        parent.CreateEx(0, AfxRegisterWndClass(0), u"", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, nullptr, nullptr));
    ASSERT_TRUE(control.CreateEx(0, RICHEDIT_CLASSW, u"RichSourceView", 0x50A00004, CRect(0, 0, 600, 400), &parent, 0));
    control.InitControl();
    edit = control.GetSafeHwnd();
    view = std::make_unique<CETreeNodeView>(&control);
    tree.m_services.keptProlog = [this] { return prolog; };
    tree.m_services.isSourceXml = [this] { return xml; };
    tree.m_services.sourceView = [this] { return view.get(); };
  }
  void TearDown() override {
    if (control.GetSafeHwnd()) control.DestroyWindow();
    if (parent.GetSafeHwnd()) parent.DestroyWindow();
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
    // The page's changes from now on are heard as the design view hears them.
    heard.Take(doc.p);
  }
  // The page read from the text and its tree laid over that same text, as an opening shows the
  // user's own file; false when the tree cannot be laid over it.
  bool LoadAndMap(const std::u16string& text) {
    Load(text);
    // The page's changes from now on are heard as the design view hears them (the reading
    // itself may change the page).
    heard.Take(doc.p);
    tree.BuildFromDocument(Doc());
    return MapAndWrite(CString(text.c_str()));
  }
  // The tree, built, laid over the text and the text written whole.
  bool MapAndWrite(const CString& text) {
    CETreeMapper mapper(tree, text);
    if (!mapper.Map()) return false;
    mapper.BeginWrite(*view);
    return mapper.Write() && mapper.TookText();
  }
  CString Text() const { return view->GetRangeText(0, 1 << 30); }
  std::string ShownText() const { return Shown(Text()); }

  // The control's text with every character and paragraph format.
  std::string Rtf() const { return StreamedRtf(edit); }
  // Every node's index and offsets, in document order.
  std::vector<std::array<int, 5>> Offsets() {
    std::vector<std::array<int, 5>> out;
    Walk(&tree.Root(), [&](CETreeNode* n) { out.push_back({n->m_idx, n->m_start, n->m_contStart, n->m_contEnd, n->m_end}); });
    return out;
  }

  CElementPtr ById(const char16_t* id) const {
    CElementPtr result;
    CComBSTR key(id);
    Doc()->getElementById(key, &result.m_element);
    return result;
  }
  CETreeNode* NodeById(const char16_t* id) { return tree.FindNode(ById(id).m_element); }
  // The user's own layout, which the tree does not carry: a line break and two blanks put into
  // the view before the element with each id, the tree's offsets moved to match.
  void PutBlanksBefore(std::initializer_list<const char16_t*> ids) {
    for (const char16_t* id : ids) {
      const int at = NodeById(id)->m_start;
      view->SetSel(at, at);
      view->ReplaceSel(u"\r  ");
      tree.Shift(at, 3);
    }
  }
  // The element's source regenerated as a design edit's pass regenerates it (or its nearest
  // ancestor the tree knows): 1 with the replaced node's index and its new one's, else 0 with
  // the indexes left as they were.
  int Regenerate(IUnknown* element, int& oldIndex, int& newIndex) {
    tree.HearPageMutations(heard.Take(doc.p));
    const CETreeImpl::CRegeneration run = tree.RegenerateEach({CElementPtr(element)}, *view);
    if (!run.whole || run.nodes.size() != 1) return 0;
    oldIndex = run.nodes[0].oldIndex;
    newIndex = run.nodes[0].newIndex;
    return 1;
  }


 public:
  // Every node below and including the root, in document order.
  static void Walk(CETreeNode* node, const std::function<void(CETreeNode*)>& visit) {
    visit(node);
    for (int i = 0; i < node->GetChildCount(); ++i) Walk(node->GetChild(i), visit);
  }

 protected:
  CWnd parent;
  CRichSView control;
  HWND edit = nullptr;
  std::unique_ptr<CETreeNodeView> view;
  CETreeImpl tree;
  CComPtr<engine::Document> doc;
  // The design view's ear on the page, whose changes each regeneration hands to the tree first.
  CDesignPageMutations heard;
  CString prolog;
  int xml = 0;
};

}  // namespace etreetest
