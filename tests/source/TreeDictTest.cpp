// The element tree's dictionaries against a plain model of what they promise: per key, the
// nodes in the order they were entered, the first one found. Pages of several shapes are read
// into a tree; every node must be found by its index and by any interface of its element, and
// a long run of entries, replacements and removals over the page's nodes, with room made for
// many more elements halfway, must answer as the model does after every step.
#include <deque>
#include <map>
#include <random>
#include <string>

#include "platform/com/ComPtr.h"
#include "source/TreeDict.h"
#include "tests/source/ETreeTestUtil.h"

namespace {

using etreetest::ETreeTest;

// Four thousand elements: nested lists, tables, paragraphs with inline elements and comments.
std::u16string LargeDictPage() {
  std::u16string body;
  for (int i = 0; i < 300; ++i) {
    const std::u16string n = Utf8ToUtf16(std::to_string(i));
    body += u"<div class=\"c" + n + u"\"><p>段落 " + n + u" <b>太字</b> と <a href=\"#a" + n + u"\">リンク</a></p>";
    body += u"<ul><li>一</li><li>二<ul><li>三</li></ul></li></ul><!-- " + n + u" -->";
    body += u"<table><tr><td>" + n + u"</td><td><br></td></tr></table></div>\n";
  }
  return u"<!DOCTYPE html><html><head><title>大</title><style>p{color:red}</style></head><body>" + body +
         u"</body></html>";
}

struct DictPage {
  const char* name;
  std::u16string html;
};

std::vector<DictPage> DictPages() {
  return {
      {"empty body", u"<html><head></head><body></body></html>"},
      {"text and comments", u"<p>a<!--x-->b</p>\n<p>c</p><!--y-->"},
      {"nested inline", u"<div><p><span><b><i>x</i></b></span> y</p><pre>  z\n w</pre></div>"},
      {"table and list", u"<table><tr><td>1</td><td>2</td></tr></table><ol><li>a<li>b</ol>"},
      {"script and style", u"<head><style>b{}</style><script>var a = '<b>';</script></head><body><br><hr></body>"},
      {"large", LargeDictPage()},
  };
}

class TreeDictTest : public ETreeTest {};

// What the dictionaries promise, kept plainly.
class DictModel {
 public:
  CETreeNode* FindByIndex(int index) const {
    const auto found = m_byIndex.find(index);
    return found == m_byIndex.end() || found->second.empty() ? nullptr : found->second.front();
  }
  CETreeNode* FindByElement(IUnknown* identity) const {
    const auto found = m_byElement.find(identity);
    return found == m_byElement.end() || found->second.empty() ? nullptr : found->second.front();
  }
  void Insert(std::map<int, std::deque<CETreeNode*>>& keys, int key, CETreeNode* node) { keys[key].push_back(node); }
  CETreeNode* PopFront(std::deque<CETreeNode*>& nodes) {
    CETreeNode* first = nodes.front();
    nodes.pop_front();
    return first;
  }
  int Count() const {
    size_t count = 0;
    for (const auto& [key, nodes] : m_byIndex) count += nodes.size();
    for (const auto& [key, nodes] : m_byElement) count += nodes.size();
    return static_cast<int>(count);
  }

  std::map<int, std::deque<CETreeNode*>> m_byIndex;
  std::map<IUnknown*, std::deque<CETreeNode*>> m_byElement;
};

IUnknown* IdentityOf(IUnknown* object) {
  CComPtr<IUnknown> identity;
  if (object) object->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity));
  return identity.p;
}

TEST_F(TreeDictTest, EveryNodeOfAPageIsFoundByItsIndexAndByAnyInterfaceOfItsElement) {
  for (const DictPage& page : DictPages()) {
    SCOPED_TRACE(page.name);
    Load(page.html);
    BuildAndWrite();
    int nodes = 0;
    Walk(&tree.Root(), [&](CETreeNode* node) {
      ++nodes;
      EXPECT_EQ(tree.GetNode(node->m_idx), node) << "index " << node->m_idx;
      if (node->m_elem.IsEmpty()) return;
      CComQIPtr<IHTMLDOMNode> other(static_cast<IUnknown*>(node->m_elem.m_element.p));
      EXPECT_EQ(tree.FindNode(other), node) << "index " << node->m_idx;
      EXPECT_EQ(tree.IndexOfElement(node->m_elem.m_element), node->m_idx);
    });
    // Indexes are numbered without gaps; none past the last is found.
    EXPECT_EQ(tree.GetCounter() + 1, nodes);
    EXPECT_EQ(tree.GetNode(nodes), nullptr);
    EXPECT_EQ(tree.GetNode(-1), nullptr);
    // A second full update over the same page finds the same nodes at the same places.
    const auto before = Offsets();
    BuildAndWrite();
    EXPECT_EQ(Offsets(), before);
    Walk(&tree.Root(), [&](CETreeNode* node) { EXPECT_EQ(tree.GetNode(node->m_idx), node); });
  }
}

TEST_F(TreeDictTest, ARunOfEditsOverAPagesNodesAnswersAsTheModel) {
  for (const DictPage& page : DictPages()) {
    SCOPED_TRACE(page.name);
    Load(page.html);
    BuildAndWrite();
    std::vector<CETreeNode*> nodes;
    Walk(&tree.Root(), [&](CETreeNode* node) { nodes.push_back(node); });
    CTreeDictA byIndex;
    CTreeDictA byElement;
    DictModel model;
    std::mt19937 random(7);
    const auto pick = [&] { return nodes[random() % nodes.size()]; };
    // Indexes of the page and a few more, so that keys hold several nodes and keys go empty.
    const auto someIndex = [&] { return static_cast<int>(random() % (nodes.size() + 3)) - 1; };
    const int steps = static_cast<int>(std::min<size_t>(nodes.size() * 4, 8000));
    for (int step = 0; step < steps; ++step) {
      CETreeNode* node = pick();
      IUnknown* identity = IdentityOf(node->m_elem.m_element);
      switch (random() % 8) {
        case 0:
          byIndex.InsertByIndex(node);
          if (node->m_idx >= 0) model.Insert(model.m_byIndex, node->m_idx, node);
          break;
        case 1:
          byIndex.SetByIndex(node);
          if (model.FindByIndex(node->m_idx)) model.PopFront(model.m_byIndex[node->m_idx]);
          if (node->m_idx >= 0) model.Insert(model.m_byIndex, node->m_idx, node);
          break;
        case 2: {
          const int old = someIndex();
          CETreeNode* expected = model.FindByIndex(old);
          if (expected) {
            model.PopFront(model.m_byIndex[old]);
            if (node->m_idx >= 0) model.Insert(model.m_byIndex, node->m_idx, node);
          }
          EXPECT_EQ(byIndex.ReplaceByIndex(node, old), expected);
          break;
        }
        case 3: {
          const int index = someIndex();
          byIndex.RemoveByIndex(index);
          if (model.FindByIndex(index)) model.PopFront(model.m_byIndex[index]);
          break;
        }
        case 4:
          byElement.InsertByElement(node);
          if (identity) model.m_byElement[identity].push_back(node);
          break;
        case 5:
          byElement.SetByElement(node);
          if (identity && model.FindByElement(identity)) model.m_byElement[identity].pop_front();
          if (identity) model.m_byElement[identity].push_back(node);
          break;
        case 6: {
          CETreeNode* old = pick();
          IUnknown* oldIdentity = IdentityOf(old->m_elem.m_element);
          CETreeNode* expected = oldIdentity ? model.FindByElement(oldIdentity) : nullptr;
          if (expected) {
            model.m_byElement[oldIdentity].pop_front();
            if (identity) model.m_byElement[identity].push_back(node);
          }
          EXPECT_EQ(byElement.ReplaceByElement(node, old->m_elem.m_element), expected);
          break;
        }
        case 7:
          byElement.RemoveByElement(node->m_elem.m_element);
          if (identity && model.FindByElement(identity)) model.m_byElement[identity].pop_front();
          break;
      }
      // Room made for a page's elements halfway, over entries and slots emptied by removals:
      // every entry stays found.
      if (step == steps / 2) {
        byElement.ReserveElements(nodes.size() * 3);
        for (CETreeNode* each : nodes)
          ASSERT_EQ(byElement.FindByElement(each->m_elem.m_element), model.FindByElement(IdentityOf(each->m_elem.m_element)));
      }
      const int index = someIndex();
      ASSERT_EQ(byIndex.FindByIndex(index), model.FindByIndex(index)) << "step " << step << ", index " << index;
      CETreeNode* probe = pick();
      ASSERT_EQ(byElement.FindByElement(probe->m_elem.m_element), model.FindByElement(IdentityOf(probe->m_elem.m_element)))
          << "step " << step;
      ASSERT_EQ(byIndex.GetCount() + byElement.GetCount(), model.Count()) << "step " << step;
    }
    // Cleared, they find nothing and take entries again.
    byIndex.Clear();
    byElement.Clear();
    EXPECT_EQ(byIndex.GetCount() + byElement.GetCount(), 0);
    for (CETreeNode* node : nodes) {
      EXPECT_EQ(byIndex.FindByIndex(node->m_idx), nullptr);
      EXPECT_EQ(byElement.FindByElement(node->m_elem.m_element), nullptr);
    }
    byIndex.SetByIndex(nodes.back());
    EXPECT_EQ(byIndex.FindByIndex(nodes.back()->m_idx), nodes.back());
  }
}

}  // namespace
