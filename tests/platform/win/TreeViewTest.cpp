// Tree views: building and walking the tree, selection and its notifications, expanding and
// collapsing by mouse and keys, deleting, hit testing and label editing.
#include <gtest/gtest.h>

#include <string>

#include "CommonHost.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/Input.h"
#include "platform/win/Keys.h"

namespace {

// Sends a tree view the messages, keys and clicks a program and its user would, and checks the
// items, the caret and the notifications that result. Small helpers wrap the messages; Add returns
// the new item's handle, or null when the tree refuses the place asked for. Fixture plants the
// html tree that most tests start from, with all its branches closed. host.answer plays the
// parent: a test sets it to record or refuse what the tree announces, and sets it to null to stop
// doing so.
HTREEITEM Add(HWND tree, HTREEITEM parent, const char16_t* text, LPARAM data = 0, HTREEITEM after = TVI_LAST) {
  TVINSERTSTRUCTW in{};
  in.hParent = parent;
  in.hInsertAfter = after;
  in.itemex.mask = TVIF_TEXT | TVIF_PARAM;
  in.itemex.pszText = const_cast<LPWSTR>(text);
  in.itemex.lParam = data;
  return reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&in)));
}

// code is one of the TVGN_ values; for the root and the caret no item is needed. The result is
// null when there is nothing in that direction, which ends a walk over siblings.
HTREEITEM Next(HWND tree, HTREEITEM item, UINT code) {
  return reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, code, reinterpret_cast<LPARAM>(item)));
}

std::u16string TreeViewText(HWND tree, HTREEITEM item) {
  char16_t buffer[64] = {};
  TVITEMW it{};
  it.mask = TVIF_TEXT | TVIF_HANDLE;
  it.hItem = item;
  it.pszText = buffer;
  it.cchTextMax = 64;
  if (!SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&it))) return u"<none>";
  return buffer;
}

HTREEITEM Caret(HWND tree) { return Next(tree, nullptr, TVGN_CARET); }

// The message takes the item's handle in the first bytes of the same RECT it then fills, so the
// handle must be written first. Ask only for items that show: one inside a closed branch has no
// rectangle.
RECT LabelOf(HWND tree, HTREEITEM item) {
  RECT r{};
  *reinterpret_cast<HTREEITEM*>(&r) = item;
  // TRUE asks for the text's rectangle alone, not the whole row, so a point just inside it is on
  // the label.
  SendMessageW(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&r));
  return r;
}

struct Fixture {
  CommonHost host;
  // TVS_LINESATROOT together with TVS_HASBUTTONS gives even the top item html a button, and
  // TVS_EDITLABELS is what lets F2 open an edit box.
  HWND tree = host.Make(WC_TREEVIEWW, TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_EDITLABELS | WS_BORDER, 80,
                        RECT{10, 10, 260, 260});
  // The members are built in this order, and each parent's handle must exist before its children
  // are added. The numbers 1 to 6 are the items' lParam values.
  HTREEITEM html = Add(tree, TVI_ROOT, u"html", 1);
  HTREEITEM head = Add(tree, html, u"head", 2);
  HTREEITEM body = Add(tree, html, u"body", 3);
  HTREEITEM div = Add(tree, body, u"div", 4);
  HTREEITEM p = Add(tree, body, u"p", 5);
  HTREEITEM span = Add(tree, body, u"span", 6, div);  // after div, before p
};

TEST(TreeView, ItemsAreWalkedInTheOrderTheyWerePlaced) {
  Fixture f;
  HWND tree = f.tree;
  EXPECT_EQ(SendMessageW(tree, TVM_GETCOUNT, 0, 0), 6);
  EXPECT_EQ(Next(tree, nullptr, TVGN_ROOT), f.html);
  EXPECT_EQ(Next(tree, f.html, TVGN_CHILD), f.head);
  EXPECT_EQ(Next(tree, f.head, TVGN_NEXT), f.body);
  std::u16string children;
  // Starts at the first child and follows the siblings until null, so the joined text shows their
  // order: span was added last but stands second.
  for (HTREEITEM i = Next(tree, f.body, TVGN_CHILD); i; i = Next(tree, i, TVGN_NEXT)) children += TreeViewText(tree, i) + u",";
  EXPECT_EQ(children, u"div,span,p,");
  EXPECT_EQ(Next(tree, f.div, TVGN_PARENT), f.body);
  EXPECT_EQ(Next(tree, f.html, TVGN_PARENT), nullptr);
  // div is a child of body, not of html, so nothing is inserted and null comes back.
  EXPECT_EQ(Add(tree, f.html, u"x", 0, f.div), nullptr);  // "after" must be a child of the parent

  TVITEMW data{};
  data.mask = TVIF_PARAM | TVIF_HANDLE;
  data.hItem = f.span;
  ASSERT_TRUE(SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&data)));
  EXPECT_EQ(data.lParam, 6);
  data.lParam = 60;
  SendMessageW(tree, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&data));
  // Cleared so that the 60 read next can only have come from the tree.
  data.lParam = 0;
  SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&data));
  EXPECT_EQ(data.lParam, 60);
}

TEST(TreeView, SelectionIsToldSynchronouslyAndFollowsDeletion) {
  Fixture f;
  HWND tree = f.tree;
  std::vector<std::pair<HTREEITEM, HTREEITEM>> changes;  // old, new
  f.host.answer = [&](NMHDR* h) -> LRESULT {
    if (h->code == TVN_SELCHANGEDW) {
      auto* nm = reinterpret_cast<NMTREEVIEWW*>(h);
      changes.emplace_back(nm->itemOld.hItem, nm->itemNew.hItem);
    }
    return 0;
  };
  EXPECT_TRUE(SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(f.span)));
  // Nothing is pumped in between: the notification must have arrived before the select message
  // returned.
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].second, f.span);
  EXPECT_TRUE(SendMessageW(tree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(f.body), TVIS_EXPANDED));  // opened to show it

  // Deleting the selected item hands the selection to the one after it, then before it,
  // then to the parent.
  struct Case {
    HTREEITEM deleted;
    HTREEITEM selected;
  } cases[] = {{f.span, f.p}, {f.p, f.div}, {f.div, f.body}};
  for (const Case& c : cases) {
    // Emptied each time, so every deletion must report exactly one change. The children start as
    // div, span, p: without span the next is p, without p only div is left before it, and without
    // div the parent body takes over.
    changes.clear();
    EXPECT_TRUE(SendMessageW(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(c.deleted)));
    EXPECT_EQ(Caret(tree), c.selected);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].second, c.selected);
  }
  // The old handle is used on purpose: the tree must recognise that it no longer names an item.
  EXPECT_FALSE(SendMessageW(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(f.div)));  // gone already
  EXPECT_EQ(TreeViewText(tree, f.div), u"<none>");

  // A parent may refuse a change; selecting nothing clears the selection.
  f.host.answer = [](NMHDR* h) -> LRESULT { return h->code == TVN_SELCHANGINGW; };
  EXPECT_FALSE(SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(f.head)));
  EXPECT_EQ(Caret(tree), f.body);
  f.host.answer = nullptr;
  SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, 0);
  EXPECT_EQ(Caret(tree), nullptr);

  // Forgets the three deletions above, so only those caused by clearing the tree are counted.
  f.host.notes.clear();
  EXPECT_TRUE(SendMessageW(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT)));
  EXPECT_EQ(SendMessageW(tree, TVM_GETCOUNT, 0, 0), 0);
  EXPECT_EQ(f.host.Only({TVN_DELETEITEMW}).size(), 3u);  // html, head, body
}

TEST(TreeView, KeysAndClicksExpandCollapseAndMove) {
  Fixture f;
  HWND tree = f.tree;
  auto expanded = [&](HTREEITEM i) { return SendMessageW(tree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(i), TVIS_EXPANDED) != 0; };
  RECT html = LabelOf(tree, f.html);
  f.host.Click(tree, html.left + 5, (html.top + html.bottom) / 2);
  EXPECT_EQ(Caret(tree), f.html);
  // A single click on the label selects the item but leaves the branch closed.
  EXPECT_FALSE(expanded(f.html));

  struct Step {
    UINT key;
    HTREEITEM caret;
    bool htmlOpen;
  } steps[] = {
      {VK_RIGHT, f.html, true},   // opens
      {VK_RIGHT, f.head, true},   // into the first child
      {VK_DOWN, f.body, true},
      {VK_LEFT, f.html, true},    // body is closed: up to the parent
      {VK_LEFT, f.html, false},   // closes
      {VK_DOWN, f.html, false},   // nothing below
  };
  // Each step starts from the state the one before it left, so the order of the table matters.
  for (const Step& s : steps) {
    f.host.Key(s.key);
    EXPECT_EQ(Caret(tree), s.caret) << s.key;
    EXPECT_EQ(expanded(f.html), s.htmlOpen) << s.key;
  }
  std::vector<UINT> codes = f.host.Only({TVN_ITEMEXPANDINGW, TVN_ITEMEXPANDEDW});
  // Of the six keys only the first opens and the fifth closes html; each sends an "expanding" and
  // an "expanded" notification, which makes 4.
  EXPECT_EQ(codes.size(), 4u);

  // The button beside an item opens and closes it; a parent may refuse.
  html = LabelOf(tree, f.html);
  LONG indent = static_cast<LONG>(SendMessageW(tree, TVM_GETINDENT, 0, 0));
  TVHITTESTINFO hit{};
  // The button stands in the indent to the left of the label. With an indent of 19, for example,
  // the point is 9 + 2 = 11 pixels left of the text.
  hit.pt = POINT{html.left - indent / 2 - 2, (html.top + html.bottom) / 2};
  EXPECT_EQ(reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit))), f.html);
  EXPECT_EQ(hit.flags, TVHT_ONITEMBUTTON);
  f.host.Click(tree, hit.pt.x, hit.pt.y);
  EXPECT_TRUE(expanded(f.html));
  f.host.answer = [](NMHDR* h) -> LRESULT { return h->code == TVN_ITEMEXPANDINGW; };
  f.host.Click(tree, hit.pt.x, hit.pt.y);
  // The same click that opened html would now close it, but the non-zero answer to
  // TVN_ITEMEXPANDINGW keeps it open.
  EXPECT_TRUE(expanded(f.html));
  f.host.answer = nullptr;

  // Collapsing the branch holding the caret brings the caret up to it.
  SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(f.p));
  SendMessageW(tree, TVM_EXPAND, TVE_COLLAPSE, reinterpret_cast<LPARAM>(f.body));
  EXPECT_EQ(Caret(tree), f.body);
  hit.pt = POINT{5, 250};
  SendMessageW(tree, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
  // hItem still held html from the hit test above, so null shows that the tree wrote the miss into
  // it.
  EXPECT_EQ(hit.hItem, nullptr);
}

TEST(TreeView, F2EditsTheLabelAndTheParentAcceptsIt) {
  Fixture f;
  HWND tree = f.tree;
  SetFocus(tree);
  SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(f.head));
  f.host.Key(VK_F2);
  // Must be fetched while the edit box is open; the handle is kept to check at the end that the
  // box is gone.
  HWND edit = reinterpret_cast<HWND>(SendMessageW(tree, TVM_GETEDITCONTROL, 0, 0));
  ASSERT_NE(edit, nullptr);
  // The result is "title" and not a mix with "head", so the typing must replace the old label.
  f.host.Type(u"title");
  std::u16string told;
  f.host.answer = [&](NMHDR* h) -> LRESULT {
    if (h->code != TVN_ENDLABELEDITW) return 0;
    auto* info = reinterpret_cast<NMTVDISPINFOW*>(h);
    // pszText is null when editing is cancelled, so that case would be told as an empty string.
    told = info->item.pszText ? info->item.pszText : u"";
    // TRUE accepts the text and the tree stores it itself; the test never sets the label.
    return TRUE;
  };
  f.host.Key(VK_RETURN, u'\r');
  EXPECT_EQ(told, u"title");
  EXPECT_EQ(TreeViewText(tree, f.head), u"title");
  EXPECT_FALSE(IsWindow(edit));
}

TEST(TreeView, PressingAndMovingAnItemBeginsADrag) {
  Fixture f;
  HWND tree = f.tree;
  RECT html = LabelOf(tree, f.html);
  f.host.Press(tree, html.left + 5, html.top + 3);
  // With the button still down, the pointer goes 25 pixels right and 27 down, well past the few
  // pixels that still count as a click.
  f.host.Move(tree, html.left + 30, html.top + 30);
  f.host.Release(tree, html.left + 30, html.top + 30);
  EXPECT_EQ(f.host.Only({TVN_BEGINDRAGW}).size(), 1u);
}

TEST(TreeView, InfoTipsShowWhatTheParentSaysOfTheItemUnderThePointer) {
  CommonHost host;
  HWND tree = host.Make(WC_TREEVIEWW, TVS_HASBUTTONS | TVS_INFOTIP | WS_BORDER, 81, RECT{10, 10, 200, 200});
  HTREEITEM a = Add(tree, TVI_ROOT, u"a", 7);
  HTREEITEM b = Add(tree, TVI_ROOT, u"b", 8);
  // The test makes no tip of its own: the one checked here is the tree's, there because of
  // TVS_INFOTIP.
  HWND tip = reinterpret_cast<HWND>(SendMessageW(tree, TVM_GETTOOLTIPS, 0, 0));
  ASSERT_NE(tip, nullptr);
  host.answer = [](NMHDR* h) -> LRESULT {
    if (h->code == TVN_GETINFOTIPW) {
      auto* info = reinterpret_cast<NMTVGETINFOTIPW*>(h);
      // The 5 is four characters and the terminating null. lParam is the item's own data, 7 for a
      // and 8 for b.
      if (info->lParam == 7) std::copy_n(u"要素 a", 5, info->pszText);  // b has no tip
    }
    return 0;
  };
  RECT r = LabelOf(tree, a);
  host.Move(tree, r.left + 2, r.top + 2);
  // No time is allowed to pass after the move: this tip is expected at once, without a delay.
  EXPECT_TRUE(IsWindowVisible(tip));
  r = LabelOf(tree, b);
  host.Move(tree, r.left + 2, r.top + 2);
  EXPECT_FALSE(IsWindowVisible(tip));
  r = LabelOf(tree, a);
  host.Move(tree, r.left + 2, r.top + 2);
  EXPECT_TRUE(IsWindowVisible(tip));
  // Takes the item away while its tip is showing; after the next move, over empty space, the tip
  // must be gone.
  SendMessageW(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
  host.Move(tree, 150, 150);
  EXPECT_FALSE(IsWindowVisible(tip));
}

}  // namespace
