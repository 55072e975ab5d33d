// The keyed tree control: running keys, lookups both ways, subtree deletion, and items that
// were inserted without a key.
#include <gtest/gtest.h>

#include "foundation/MyTree.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/mfc/Wnd.h"
#include "platform/win/Styles.h"

namespace {

// Each test runs the keyed tree as a child of a plain pop-up host on the headless display, which
// has to be installed before any window is made. Items are inserted with a key that the tree hands
// back through a pointer, and the tests then compare three views that must agree: key to item,
// item to key, and the number of entries against the number of items. Deleting must keep these in
// step, while the key counter runs on until Reset.
class MyTreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallHeadlessDisplay();
    InitCommonControls();
    ASSERT_TRUE(m_host.CreateEx(0, AfxRegisterWndClass(0), u"host", WS_POPUP, 0, 0, 300, 300, nullptr, nullptr));
    ASSERT_TRUE(m_tree.Create(WS_CHILD | WS_VISIBLE, RECT{0, 0, 200, 200}, &m_host, 100));
  }
  void TearDown() override {
    m_tree.DestroyWindow();
    m_host.DestroyWindow();
  }
  CWnd m_host;
  CMyTree m_tree;
};

TEST_F(MyTreeTest, KeysRunOnAfterDeleteAllAndStartAgainAfterReset) {
  int keys[3] = {-1, -1, -1};
  HTREEITEM items[3];
  for (int i = 0; i < 3; ++i) items[i] = m_tree.InsertItemWithKey(&keys[i], u"item", TVI_ROOT, TVI_LAST);
  EXPECT_EQ(keys[0], 0);
  EXPECT_EQ(keys[1], 1);
  EXPECT_EQ(keys[2], 2);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(m_tree.ItemFromKey(keys[i]), items[i]);
    EXPECT_EQ(m_tree.KeyFromItem(items[i]), keys[i]);
  }
  m_tree.DeleteAllItems();
  EXPECT_EQ(m_tree.GetCount(), 0u);
  EXPECT_EQ(m_tree.GetEntryCount(), 0);
  int key = -1;
  m_tree.InsertItemWithKey(&key, u"next", TVI_ROOT, TVI_LAST);
  // Keys 0, 1 and 2 were given out before, so the next is 3. Emptying the tree does not make old
  // keys valid for new items.
  EXPECT_EQ(key, 3);
  m_tree.Reset();
  m_tree.InsertItemWithKey(&key, u"again", TVI_ROOT, TVI_LAST);
  // Reset puts the counter back, so the same call now yields 0.
  EXPECT_EQ(key, 0);
}

TEST_F(MyTreeTest, AStructuredItemCarriesItsKeyAsItsDataAndIsReachedByIt) {
  TVITEMEXW description{};
  description.mask = TVIF_TEXT;
  description.pszText = const_cast<LPWSTR>(u"BODY");
  int body = -1, child = -1;
  HTREEITEM bodyItem = m_tree.AppendItemStruct(&body, &description, TVI_ROOT);
  description.pszText = const_cast<LPWSTR>(u"P");
  HTREEITEM childItem = m_tree.AppendItemStructUnderKey(&child, &description, body);
  EXPECT_EQ(m_tree.GetParentItem(childItem), bodyItem);
  // The description asked for text only, so the tree itself must have stored the key as the item's
  // data.
  EXPECT_EQ(m_tree.GetItemData(childItem), static_cast<DWORD_PTR>(child));
  // An unknown parent key puts the item at the top.
  int orphan = -1;
  HTREEITEM orphanItem = m_tree.AppendItemStructUnderKey(&orphan, &description, 99);
  EXPECT_EQ(m_tree.GetParentItem(orphanItem), nullptr);

  WCHAR text[16] = {};
  TVITEMW item{};
  item.mask = TVIF_TEXT;
  item.pszText = text;
  // The limit counts characters, not bytes, and matches the size of the text buffer.
  item.cchTextMax = 16;
  ASSERT_TRUE(m_tree.GetItemByKey(child, &item));
  EXPECT_EQ(std::u16string(text), u"P");
  // The same structure now serves as input, so the text may point to a literal that is just read.
  item.pszText = const_cast<LPWSTR>(u"DIV");
  ASSERT_TRUE(m_tree.SetItemByKey(child, &item));
  EXPECT_EQ(m_tree.GetItemText(childItem), CString(u"DIV"));
}

TEST_F(MyTreeTest, DeletingASubtreeForgetsEveryKeyInIt) {
  int root = -1, a = -1, a1 = -1, a11 = -1, b = -1, other = -1;
  HTREEITEM rootItem = m_tree.InsertItemWithKey(&root, u"root", TVI_ROOT, TVI_LAST);
  HTREEITEM aItem = m_tree.InsertItemWithKey(&a, u"a", rootItem, TVI_LAST);
  HTREEITEM a1Item = m_tree.InsertItemWithKey(&a1, u"a1", aItem, TVI_LAST);
  m_tree.InsertItemWithKey(&a11, u"a11", a1Item, TVI_LAST);
  m_tree.InsertItemWithKey(&b, u"b", rootItem, TVI_LAST);
  m_tree.InsertItemWithKey(&other, u"other", TVI_ROOT, TVI_LAST);

  CArray<HTREEITEM> descendants;
  m_tree.CollectDescendants(descendants, rootItem);
  // The order is depth first: a, a1, a11, then b. The root itself and the unrelated top item are
  // not collected, which leaves four.
  ASSERT_EQ(descendants.GetSize(), 4);
  EXPECT_EQ(descendants[0], aItem);
  EXPECT_EQ(descendants[1], a1Item);
  EXPECT_EQ(m_tree.KeyFromItem(descendants[2]), a11);
  EXPECT_EQ(m_tree.KeyFromItem(descendants[3]), b);

  m_tree.DeleteItemByKey(a);
  for (int gone : {a, a1, a11}) EXPECT_EQ(m_tree.ItemFromKey(gone), nullptr) << gone;
  EXPECT_EQ(m_tree.KeyFromItem(aItem), -1);
  // Of six entries, a, a1 and a11 are gone; root, b and other remain.
  EXPECT_EQ(m_tree.GetEntryCount(), 3);
  EXPECT_NE(m_tree.ItemFromKey(b), nullptr);

  // An item inserted without a key has none, and deleting a subtree that holds one is safe.
  HTREEITEM plain = m_tree.InsertItem(u"plain", m_tree.ItemFromKey(b), TVI_LAST);
  EXPECT_EQ(m_tree.KeyFromItem(plain), -1);
  m_tree.DeleteItemAndSubtree(m_tree.ItemFromKey(root));
  // Deleting root takes b and the plain item along, so other is the one item and the one entry
  // left.
  EXPECT_EQ(m_tree.GetEntryCount(), 1);
  EXPECT_EQ(m_tree.GetCount(), 1u);
  m_tree.DeleteItemAndSubtree(plain);  // already gone with its parent: nothing happens
  EXPECT_EQ(m_tree.GetEntryCount(), 1);
  int next = -1;
  m_tree.InsertItemWithKey(&next, u"new", TVI_ROOT, TVI_LAST);
  // Keys 0 to 5 were used, and deletion gives none of them back.
  EXPECT_EQ(next, 6);
}

}  // namespace
