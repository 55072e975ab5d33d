// List views: items, columns and their data; selection, activation and check boxes under the
// mouse and keys; scrolling; owner data; custom draw; label editing; drag; the header.
#include <gtest/gtest.h>

#include <string>

#include "CommonHost.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/Input.h"
#include "platform/win/Keys.h"

namespace {

// Makes a report list with two columns of 150 and 100 pixels. The default rectangle is 300 x 240,
// so both columns fit and no horizontal bar is needed; the scrolling tests count on these sizes.
HWND MakeReport(CommonHost& host, DWORD style = 0, RECT r = RECT{10, 10, 310, 250}) {
  HWND list = host.Make(WC_LISTVIEWW, LVS_REPORT | WS_BORDER | style, 70, r);
  const char16_t* titles[] = {u"ボタン", u"値"};
  int widths[] = {150, 100};
  for (int c = 0; c < 2; ++c) {
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.pszText = const_cast<LPWSTR>(titles[c]);
    column.cx = widths[c];
    SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&column));
  }
  return list;
}

// Returns the index at which the row really landed, which can be lower than `at` when that lies
// past the end.
int Insert(HWND list, int at, const char16_t* text, LPARAM data = 0) {
  LVITEMW item{};
  item.mask = LVIF_TEXT | LVIF_PARAM;
  item.iItem = at;
  item.pszText = const_cast<LPWSTR>(text);
  item.lParam = data;
  return static_cast<int>(SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
}

// The message takes the row in wParam and the column from the structure, so neither iItem nor a
// mask is set.
void SetSubText(HWND list, int item, int sub, const char16_t* text) {
  LVITEMW it{};
  it.iSubItem = sub;
  it.pszText = const_cast<LPWSTR>(text);
  SendMessageW(list, LVM_SETITEMTEXTW, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&it));
}

// cchTextMax tells the list how much it may write. The zeroed buffer reads as an empty string if
// nothing is written.
std::u16string ListViewText(HWND list, int item, int sub = 0) {
  char16_t buffer[128] = {};
  LVITEMW it{};
  it.iSubItem = sub;
  it.pszText = buffer;
  it.cchTextMax = 128;
  SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&it));
  return buffer;
}

// LVM_GETNEXTITEM looks after the index given, so the walk starts at -1 and feeds each hit back in
// until -1 comes out. The indices are therefore in ascending order.
std::vector<int> ListViewSelected(HWND list) {
  std::vector<int> out;
  for (int i = -1; (i = static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(i), LVNI_SELECTED))) >= 0;)
    out.push_back(i);
  return out;
}

// The `left` field works both ways: it carries the wanted part of the row in, and the rectangle's
// left edge out.
RECT ItemRect(HWND list, int item, int code = LVIR_BOUNDS) {
  RECT r{};
  r.left = code;
  SendMessageW(list, LVM_GETITEMRECT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&r));
  return r;
}

// A point 10 pixels into the label and halfway down the row, in the list's client coordinates.
POINT LabelPoint(HWND list, int item) {
  RECT r = ItemRect(list, item, LVIR_LABEL);
  return POINT{r.left + 10, (r.top + r.bottom) / 2};
}

// The row has to be on screen already: the point is taken from where the row lies now, and nothing
// scrolls it into view.
void ClickItem(CommonHost& host, HWND list, int item) {
  POINT p = LabelPoint(list, item);
  host.Click(list, p.x, p.y);
}

TEST(ListView, ItemsKeepTheirTextsAndDataAsRowsComeAndGo) {
  CommonHost host;
  HWND list = MakeReport(host);
  EXPECT_EQ(Insert(list, 0, u"b", 20), 0);
  EXPECT_EQ(Insert(list, 0, u"a", 10), 0);  // later rows move down
  EXPECT_EQ(Insert(list, 99, u"c", 30), 2);  // past the end: appended
  SetSubText(list, 1, 1, u"two");
  EXPECT_EQ(ListViewText(list, 1), u"b");
  EXPECT_EQ(ListViewText(list, 1, 1), u"two");
  HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
  EXPECT_EQ(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0), 2);

  // Sorting by data, here descending; the texts move with their data.
  auto descending = [](LPARAM a, LPARAM b, LPARAM) { return static_cast<int>(b - a); };
  // The unary plus turns the lambda into a plain function pointer that can travel in an LPARAM.
  // With data 10, 20 and 30 the comparison b - a puts c first, then b, then a.
  ASSERT_TRUE(SendMessageW(list, LVM_SORTITEMS, 0, reinterpret_cast<LPARAM>(+descending)));
  EXPECT_EQ(ListViewText(list, 0), u"c");
  EXPECT_EQ(ListViewText(list, 1), u"b");
  EXPECT_EQ(ListViewText(list, 1, 1), u"two");

  host.notes.clear();
  // Removes c, so b with its data 20 becomes row 0. Two rows remain, which is why deleting index 5
  // and reading index 9 fail.
  EXPECT_TRUE(SendMessageW(list, LVM_DELETEITEM, 0, 0));
  ASSERT_EQ(host.Only({LVN_DELETEITEM}).size(), 1u);
  LVITEMW data{};
  data.mask = LVIF_PARAM;
  data.iItem = 0;
  SendMessageW(list, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&data));
  EXPECT_EQ(data.lParam, 20);
  EXPECT_FALSE(SendMessageW(list, LVM_DELETEITEM, 5, 0));
  data.iItem = 9;
  EXPECT_FALSE(SendMessageW(list, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&data)));

  // The parent may keep per-item deletions quiet by answering the notice of deleting all.
  host.notes.clear();
  // A nonzero answer to LVN_DELETEALLITEMS suppresses the notice per row, so that single code is
  // the whole record.
  host.answer = [](NMHDR* h) -> LRESULT { return h->code == LVN_DELETEALLITEMS; };
  SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
  EXPECT_EQ(host.Only({LVN_DELETEALLITEMS, LVN_DELETEITEM}), (std::vector<UINT>{LVN_DELETEALLITEMS}));
  EXPECT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 0);
}

TEST(ListView, RowsTakeTheHeightOfEachFontSet) {
  CommonHost host;
  HWND list = MakeReport(host);
  Insert(list, 0, u"a");
  Insert(list, 1, u"b");
  // Row 1 is measured instead of row 0 because its top also depends on the height of the row above
  // it.
  const RECT before = ItemRect(list, 1);
  LOGFONTW big{};
  // A negative height asks for characters 24 pixels tall, which should make rows more than 8
  // pixels higher than with the default font.
  big.lfHeight = -24;
  HFONT font = CreateFontIndirectW(&big);
  SendMessageW(list, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  const RECT after = ItemRect(list, 1);
  EXPECT_GT(after.bottom - after.top, before.bottom - before.top + 8);
  // The distance between the tops of two rows must equal the height of one, so that rows neither
  // overlap nor leave gaps.
  EXPECT_EQ(after.top - ItemRect(list, 0).top, after.bottom - after.top);
  // Back to the default font, back to the first height.
  SendMessageW(list, WM_SETFONT, 0, TRUE);
  const RECT again = ItemRect(list, 1);
  EXPECT_EQ(again.bottom - again.top, before.bottom - before.top);
  // The font is deleted after the window that was using it has gone.
  DestroyWindow(list);
  DeleteObject(font);
}

TEST(ListView, ClicksAndKeysSelectAndTellTheParent) {
  CommonHost host;
  HWND list = MakeReport(host, 0);
  for (int i = 0; i < 6; ++i) Insert(list, i, u"row");
  host.notes.clear();
  ClickItem(host, list, 1);
  EXPECT_EQ(ListViewSelected(list), (std::vector<int>{1}));
  EXPECT_EQ(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED), 1);
  ASSERT_FALSE(host.notes.empty());
  bool changedRow1 = false;
  // One click can change several rows, so the notices are searched for the one about row 1 instead
  // of expecting an exact list.
  for (const Note& n : host.notes) changedRow1 |= n.code == LVN_ITEMCHANGED && n.item == 1;
  EXPECT_TRUE(changedRow1);
  EXPECT_EQ(host.Only({NM_CLICK}).size(), 1u);

  // The steps run in order, each starting from the selection the last one left. From row 1, Down
  // selects 2 and sets the mark; Shift+Down and Shift+End stretch from 2 to 3 and then to 5; Home
  // starts anew at 0. Ctrl+Down moves the focus to 1, where Ctrl+Space adds that row to the
  // selection.
  struct Step {
    UINT key;
    UINT modifier;  // held while the key is pressed (0: none)
    std::vector<int> selected;
  } steps[] = {
      {VK_DOWN, 0, {2}},
      {VK_DOWN, VK_SHIFT, {2, 3}},
      {VK_END, VK_SHIFT, {2, 3, 4, 5}},
      {VK_HOME, 0, {0}},
      {VK_DOWN, VK_CONTROL, {0}},   // the focus moves alone
      {VK_SPACE, VK_CONTROL, {0, 1}},
  };
  for (const Step& step : steps) {
    if (step.modifier) host.Hold(step.modifier, true);
    host.Key(step.key, step.key == VK_SPACE ? u' ' : 0);
    // Released after each key, or the modifier would still be held in the next step.
    if (step.modifier) host.Hold(step.modifier, false);
    EXPECT_EQ(ListViewSelected(list), step.selected) << "key " << step.key;
  }

  // Ctrl+click adds and removes single rows; shift+click selects a range from the mark.
  host.Hold(VK_CONTROL, true);
  // Adding row 4 also moves the mark there, so the shift click on 2 selects 2 to 4 and drops 0 and
  // 1.
  ClickItem(host, list, 4);
  host.Hold(VK_CONTROL, false);
  EXPECT_EQ(ListViewSelected(list), (std::vector<int>{0, 1, 4}));
  host.Hold(VK_SHIFT, true);
  ClickItem(host, list, 2);
  host.Hold(VK_SHIFT, false);
  EXPECT_EQ(ListViewSelected(list), (std::vector<int>{2, 3, 4}));

  // A parent that refuses a change keeps the selection as it is.
  host.answer = [](NMHDR* h) -> LRESULT { return h->code == LVN_ITEMCHANGING; };
  ClickItem(host, list, 5);
  EXPECT_EQ(ListViewSelected(list), (std::vector<int>{2, 3, 4}));
  // Without this reset the double click below would have its selection changes refused too.
  host.answer = nullptr;

  host.notes.clear();
  POINT p = LabelPoint(list, 3);
  host.DoubleClick(list, p.x, p.y);
  ASSERT_FALSE(host.Only({LVN_ITEMACTIVATE}).empty());
  for (const Note& n : host.notes) {
    if (n.code == LVN_ITEMACTIVATE) {
      EXPECT_EQ(n.item, 3);
    }
  }
  EXPECT_EQ(host.Only({NM_DBLCLK}).size(), 1u);

  host.notes.clear();
  // The double click left row 3 focused. Return activates it first and is reported as NM_RETURN
  // afterwards.
  host.Key(VK_RETURN, u'\r');
  EXPECT_EQ(host.Only({LVN_ITEMACTIVATE, NM_RETURN}), (std::vector<UINT>{LVN_ITEMACTIVATE, NM_RETURN}));
}

TEST(ListView, SingleSelectionKeepsOneRowWhateverTheModifiers) {
  CommonHost host;
  HWND list = MakeReport(host, LVS_SINGLESEL);
  for (int i = 0; i < 4; ++i) Insert(list, i, u"row");
  ClickItem(host, list, 0);
  host.Hold(VK_SHIFT, true);
  // In a list with multiple selection this would select rows 0 to 2; here it just moves the
  // selection to 2.
  ClickItem(host, list, 2);
  host.Hold(VK_SHIFT, false);
  EXPECT_EQ(ListViewSelected(list), (std::vector<int>{2}));
  EXPECT_EQ(SendMessageW(list, LVM_GETSELECTEDCOUNT, 0, 0), 1);
}

TEST(ListView, CheckBoxesToggleByClickAndSpace) {
  CommonHost host;
  HWND list = MakeReport(host);
  // The first value is a mask of the styles to touch and the second their new bits, so other
  // extended styles stay as they are.
  SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_CHECKBOXES, LVS_EX_CHECKBOXES);
  for (int i = 0; i < 3; ++i) Insert(list, i, u"row");
  LVITEMW state{};
  state.stateMask = LVIS_STATEIMAGEMASK;
  // State image 1 is the empty box and 2 the ticked one. The index is kept from bit 12 up, which
  // is why `checked` shifts by 12 and compares with 2.
  state.state = INDEXTOSTATEIMAGEMASK(1);
  // Item -1 applies the state to every row.
  SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&state));
  auto checked = [&](int i) { return (SendMessageW(list, LVM_GETITEMSTATE, static_cast<WPARAM>(i), LVIS_STATEIMAGEMASK) >> 12) == 2; };
  RECT row = ItemRect(list, 1);
  // Eight pixels from the row's left edge falls on the box, whereas ClickItem aims at the label
  // beside it.
  host.Click(list, row.left + 8, (row.top + row.bottom) / 2);
  EXPECT_TRUE(checked(1));
  EXPECT_TRUE(ListViewSelected(list).empty());  // the box alone, not the row
  // A click on the label selects and focuses row 2 without ticking it; Space then toggles the box
  // of the focused row.
  ClickItem(host, list, 2);
  host.Key(VK_SPACE, u' ');
  EXPECT_TRUE(checked(2));
  host.Key(VK_SPACE, u' ');
  EXPECT_FALSE(checked(2));
  EXPECT_TRUE(checked(1));
}

TEST(ListView, ScrollsByWheelKeysAndMessagesAndHitTestsWhatShows) {
  CommonHost host;
  HWND list = MakeReport(host);
  for (int i = 0; i < 100; ++i) Insert(list, i, (u"row " + std::u16string(1, static_cast<char16_t>(u'0' + i % 10))).c_str(), i);
  const int page = static_cast<int>(SendMessageW(list, LVM_GETCOUNTPERPAGE, 0, 0));
  // The arithmetic below needs a page longer than one wheel step of three rows and shorter than
  // the whole list.
  ASSERT_GT(page, 3);
  ASSERT_LT(page, 100);
  auto top = [&] { return static_cast<int>(SendMessageW(list, LVM_GETTOPINDEX, 0, 0)); };
  ClickItem(host, list, 0);  // the wheel goes to the focus

  host.Wheel(list, 50, 50, -120);
  EXPECT_EQ(top(), 3);
  // Two notches up ask for six rows, but the list stands at 3 and stops at 0.
  host.Wheel(list, 50, 50, 240);
  EXPECT_EQ(top(), 0);
  host.Key(VK_END);
  EXPECT_EQ(top(), 100 - page);
  EXPECT_EQ(ListViewSelected(list), (std::vector<int>{99}));
  host.Key(VK_HOME);
  EXPECT_EQ(top(), 0);
  EXPECT_TRUE(SendMessageW(list, LVM_ENSUREVISIBLE, 50, FALSE));
  // Scrolling goes just far enough to bring row 50 in as the last whole row: with a page of 10 the
  // top would be 50 - 10 + 1 = 41.
  EXPECT_EQ(top(), 50 - page + 1);
  const int rowHeight = ItemRect(list, 1).top - ItemRect(list, 0).top;
  // LVM_SCROLL takes pixels in report view, so two rows are given as twice the row height.
  SendMessageW(list, LVM_SCROLL, 0, 2 * rowHeight);
  EXPECT_EQ(top(), 50 - page + 3);

  // The row under a point of the rows area is the one on screen there.
  LVHITTESTINFO hit{};
  RECT shown = ItemRect(list, top() + 2);
  hit.pt = POINT{40, (shown.top + shown.bottom) / 2};
  EXPECT_EQ(SendMessageW(list, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), top() + 2);
  EXPECT_TRUE(hit.flags & LVHT_ONITEM);
  // Column 0 is 150 wide, so x = 200 lies in the second column. LVM_SUBITEMHITTEST returns the row
  // and puts the column in iSubItem.
  hit.pt = POINT{200, (shown.top + shown.bottom) / 2};
  EXPECT_EQ(SendMessageW(list, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit)), top() + 2);
  EXPECT_EQ(hit.iSubItem, 1);
  hit.pt = POINT{40, 2};  // over the header
  EXPECT_EQ(SendMessageW(list, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), -1);
  EXPECT_EQ(hit.flags, LVHT_ABOVE);

  // Dragging the scroll bar's thumb to the bottom shows the last page.
  SendMessageW(list, WM_VSCROLL, SB_TOP, 0);
  EXPECT_EQ(top(), 0);
  RECT client;
  GetClientRect(list, &client);
  // With the list scrolled to the top, row 0 starts right below the header, at the level where the
  // bar's track begins.
  const int thumbTop = ItemRect(list, 0).top;
  // Six pixels in from the right edge is on the bar, and at the top position the thumb lies under
  // this point. The move goes far past the end to show that the thumb stops at the last page.
  host.Press(list, client.right - 6, thumbTop + 2);
  host.Move(list, client.right - 6, client.bottom + 200);
  host.Release(list, client.right - 6, client.bottom + 200);
  EXPECT_EQ(top(), 100 - page);
  host.Click(list, client.right - 6, thumbTop + 2);  // the track above the thumb: a page up
  EXPECT_EQ(top(), 100 - 2 * page);
}

TEST(ListView, ColumnsWiderThanTheListGetAHorizontalBarThatScrollsTheHeaderWithTheRows) {
  CommonHost host;
  HWND list = MakeReport(host);  // 300 wide, columns of 150 and 100
  for (int i = 0; i < 3; ++i) Insert(list, i, u"row", i);
  HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
  RECT client;
  GetClientRect(list, &client);
  // Starts from -1, so that a message left unanswered cannot pass for an origin of 0.
  auto originX = [&] {
    POINT origin{-1, -1};
    SendMessageW(list, LVM_GETORIGIN, 0, reinterpret_cast<LPARAM>(&origin));
    return origin.x;
  };
  auto headerLeft = [&] {  // in the list's client coordinates
    RECT h;
    // Window rectangles are in screen coordinates, so the screen position of the list's client
    // corner is taken off.
    GetWindowRect(header, &h);
    POINT origin{0, 0};
    ClientToScreen(list, &origin);
    return h.left - origin.x;
  };
  // Columns that fit: the bottom strip is rows area, no bar there.
  LVHITTESTINFO hit{};
  hit.pt = POINT{40, client.bottom - 6};
  SendMessageW(list, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
  EXPECT_EQ(hit.flags, LVHT_NOWHERE);

  // Wider columns: the strip is the bar, and dragging its thumb to the right end shows the
  // last columns, header and rows alike.
  SendMessageW(list, LVM_SETCOLUMNWIDTH, 1, 550);  // 700 in all
  // The same point as before: widening the column alone must turn LVHT_NOWHERE into LVHT_BELOW.
  hit.pt = POINT{40, client.bottom - 6};
  SendMessageW(list, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
  EXPECT_EQ(hit.flags, LVHT_BELOW);
  // If the client is 300 wide, 298 pixels show between the borders. The furthest origin is then
  // 700 - 298 = 402, and the header and rows start at 1 - 402 = -401.
  const int shown = client.right - 2;  // inside the border
  host.Press(list, 8, client.bottom - 6);
  host.Move(list, client.right + 400, client.bottom - 6);
  host.Release(list, client.right + 400, client.bottom - 6);
  EXPECT_EQ(originX(), 700 - shown);
  EXPECT_EQ(headerLeft(), 1 - (700 - shown));
  EXPECT_EQ(ItemRect(list, 0).left, 1 - (700 - shown));
  host.Click(list, 8, client.bottom - 6);  // the track left of the thumb: a page to the left
  // One page to the left takes off the shown width once more: 402 - 298 = 104 in the same example.
  EXPECT_EQ(originX(), 700 - 2 * shown);
  SendMessageW(list, WM_HSCROLL, SB_RIGHT, 0);
  EXPECT_EQ(originX(), 700 - shown);

  // A window wide enough for every column brings the rows and the header back to the left.
  SetWindowPos(list, nullptr, 0, 0, 800, 240, SWP_NOMOVE | SWP_NOZORDER);
  // At 800 pixels the 700 of columns fit, so the old offset must not remain and leave a gap on the
  // right.
  EXPECT_EQ(originX(), 0);
  EXPECT_EQ(headerLeft(), 1);

  // Many rows and wide columns: both bars, the vertical one stopping above the horizontal.
  SetWindowPos(list, nullptr, 0, 0, 300, 240, SWP_NOMOVE | SWP_NOZORDER);
  // Brings the list to 60 rows, more than fit in its height, so the vertical bar appears beside
  // the horizontal one.
  for (int i = 3; i < 60; ++i) Insert(list, i, u"row", i);
  // Asked for again at this point, because the horizontal bar takes height away from the rows.
  const int page = static_cast<int>(SendMessageW(list, LVM_GETCOUNTPERPAGE, 0, 0));
  // `client` is still right here, since the window is back at its first size of 300 x 240.
  host.Press(list, client.right - 6, ItemRect(list, 0).top + 2);
  host.Move(list, client.right - 6, client.bottom + 200);
  host.Release(list, client.right - 6, client.bottom + 200);
  EXPECT_EQ(SendMessageW(list, LVM_GETTOPINDEX, 0, 0), 60 - page);
  // The limit takes the border and the horizontal bar's strip off the client height.
  EXPECT_LE(ItemRect(list, 59).bottom, client.bottom - 1 - 12) << "the last row shows above the horizontal bar";
  EXPECT_EQ(originX(), 0);
}

TEST(ListView, ARefillKeepsTheScrolledPlaceThroughTheFirstRowsPosition) {
  CommonHost host;
  HWND list = MakeReport(host);
  for (int i = 0; i < 50; ++i) Insert(list, i, u"row");
  // Each SB_LINEDOWN scrolls one row.
  for (int i = 0; i < 10; ++i) SendMessageW(list, WM_VSCROLL, SB_LINEDOWN, 0);
  ASSERT_EQ(SendMessageW(list, LVM_GETTOPINDEX, 0, 0), 10);
  POINT before{};
  // Row 0 now lies ten rows above the visible area, so its y records how far the list is scrolled.
  SendMessageW(list, LVM_GETITEMPOSITION, 0, reinterpret_cast<LPARAM>(&before));
  SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
  for (int i = 0; i < 50; ++i) Insert(list, i, u"again");
  POINT after{};
  SendMessageW(list, LVM_GETITEMPOSITION, 0, reinterpret_cast<LPARAM>(&after));
  // Deleting the rows has reset the scroll position, and refilling does not bring it back by
  // itself.
  EXPECT_EQ(SendMessageW(list, LVM_GETTOPINDEX, 0, 0), 0);
  // The difference is the lost scroll distance in pixels: with rows 18 high, row 0 went from 180
  // above its resting place back to it, so 180 is scrolled.
  SendMessageW(list, LVM_SCROLL, 0, after.y - before.y);
  EXPECT_EQ(SendMessageW(list, LVM_GETTOPINDEX, 0, 0), 10);
}

// The owner-data parent: counts what it is asked for and answers texts from the index.
struct OwnerData {
  // Counts requests, not rows: a row with two columns can ask twice in one repaint.
  int asked = 0;
  int hints = 0;
  LRESULT Answer(NMHDR* h) {
    if (h->code == LVN_GETDISPINFOW) {
      auto* info = reinterpret_cast<NMLVDISPINFOW*>(h);
      ++asked;
      if (info->item.mask & LVIF_TEXT) {
        // Column 0 gets "r" and the others "v", followed by the last digit of the row number: row
        // 1234, column 1 gives "v4".
        std::u16string text = (info->item.iSubItem ? u"v" : u"r") + std::u16string(1, static_cast<char16_t>(u'0' + info->item.iItem % 10));
        // The text goes into the buffer that came with the request, two characters and then the
        // terminator.
        std::copy(text.begin(), text.end(), info->item.pszText);
        info->item.pszText[text.size()] = 0;
      }
    } else if (h->code == LVN_ODCACHEHINT) {
      // LVN_ODCACHEHINT announces a range of rows about to be needed; the test expects one for
      // each repaint.
      ++hints;
    }
    return 0;
  }
};

TEST(ListView, OwnerDataAsksOnlyForTheRowsOnScreen) {
  CommonHost host;
  HWND list = MakeReport(host, LVS_OWNERDATA);
  OwnerData parent;
  host.answer = [&](NMHDR* h) { return parent.Answer(h); };
  // With owner data the list is told just a count. No rows are inserted, and texts are requested
  // when needed.
  SendMessageW(list, LVM_SETITEMCOUNT, 10000, 0);
  EXPECT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 10000);
  const int page = static_cast<int>(SendMessageW(list, LVM_GETCOUNTPERPAGE, 0, 0));
  // Asked per row and column on screen, once per repaint: the same after a jump to the end.
  for (int target : {0, 5000, 9999}) {
    SendMessageW(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(target), FALSE);
    InvalidateRect(list, nullptr, TRUE);
    // Reset after the scroll and right before UpdateWindow, so that requests made by the scroll
    // itself are not counted.
    parent.asked = parent.hints = 0;
    UpdateWindow(list);
    // Two columns for a page of rows, plus one row that may show in part at the bottom.
    EXPECT_LE(parent.asked, 2 * (page + 1)) << target;
    EXPECT_GT(parent.asked, 0);
    EXPECT_EQ(parent.hints, 1);
  }
  EXPECT_EQ(ListViewText(list, 1234, 1), u"v4");

  // The selection is the list's own, kept sparsely; the user's clicks work on it.
  host.Key(VK_END);
  EXPECT_EQ(SendMessageW(list, LVM_GETTOPINDEX, 0, 0), 10000 - page);
  // The click makes 9998 the mark, from which Shift+Down extends to the last row.
  ClickItem(host, list, 9998);
  host.Hold(VK_SHIFT, true);
  host.Key(VK_DOWN);
  host.Hold(VK_SHIFT, false);
  EXPECT_EQ(ListViewSelected(list), (std::vector<int>{9998, 9999}));
  LVITEMW clear{};
  // The mask names the selected bit while `state` stays 0, so sending this to item -1 deselects
  // everything.
  clear.stateMask = LVIS_SELECTED;
  SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&clear));
  EXPECT_TRUE(ListViewSelected(list).empty());
  // Shrinking the count drops what lay beyond it.
  clear.state = LVIS_SELECTED;
  // Row 9000 need not be on screen to be selected, as its state is kept by the list and not by the
  // parent.
  SendMessageW(list, LVM_SETITEMSTATE, 9000, reinterpret_cast<LPARAM>(&clear));
  EXPECT_EQ(ListViewSelected(list), (std::vector<int>{9000}));
  SendMessageW(list, LVM_SETITEMCOUNT, 100, 0);
  EXPECT_TRUE(ListViewSelected(list).empty());
  // The old top lay past the new end, so it is pulled back to the last full page of 100 rows.
  EXPECT_EQ(SendMessageW(list, LVM_GETTOPINDEX, 0, 0), 100 - page);
}

TEST(ListView, CustomDrawAsksPerItemAndSubItemAndUsesTheColoursGiven) {
  CommonHost host;
  HWND list = MakeReport(host);
  // Solid block characters give areas of pure text colour, so an exact pixel match is enough to
  // recognise the red.
  for (int i = 0; i < 3; ++i) Insert(list, i, u"███");
  std::vector<std::pair<DWORD, int>> stages;
  host.answer = [&](NMHDR* h) -> LRESULT {
    if (h->code != NM_CUSTOMDRAW || h->hwndFrom != list) return 0;  // not the header's
    auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(h);
    stages.emplace_back(draw->nmcd.dwDrawStage, static_cast<int>(draw->nmcd.dwItemSpec));
    // Each level has to be asked for: without this answer no notices per row would follow.
    if (draw->nmcd.dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
    // The colour is set for row 1 alone, and that row alone asks for notices per column.
    if (draw->nmcd.dwDrawStage == CDDS_ITEMPREPAINT && draw->nmcd.dwItemSpec == 1) {
      draw->clrText = RGB(255, 0, 0);
      return CDRF_NOTIFYSUBITEMDRAW;
    }
    return CDRF_DODEFAULT;
  };
  InvalidateRect(list, nullptr, TRUE);
  UpdateWindow(list);
  // Row 1 appears three times: once for the row itself and once for each of its two columns,
  // before row 2 begins. Comparing the whole vector also shows that there was exactly one paint.
  std::vector<std::pair<DWORD, int>> expected{{CDDS_PREPAINT, 0},
                                              {CDDS_ITEMPREPAINT, 0},
                                              {CDDS_ITEMPREPAINT, 1},
                                              {CDDS_ITEMPREPAINT | CDDS_SUBITEM, 1},
                                              {CDDS_ITEMPREPAINT | CDDS_SUBITEM, 1},
                                              {CDDS_ITEMPREPAINT, 2}};
  EXPECT_EQ(stages, expected);
  // Row 1's text is red, row 0's is not.
  HDC dc = GetDC(list);
  // Searches the first 40 pixels of the label over the row's full height for the exact colour
  // given to row 1.
  auto redIn = [&](int item) {
    RECT r = ItemRect(list, item, LVIR_LABEL);
    for (int x = r.left; x < r.left + 40; ++x)
      for (int y = r.top; y < r.bottom; ++y)
        if (GetPixel(dc, x, y) == RGB(255, 0, 0)) return true;
    return false;
  };
  EXPECT_TRUE(redIn(1));
  EXPECT_FALSE(redIn(0));
  ReleaseDC(list, dc);
}

TEST(ListView, LabelsAreEditedInPlaceAndTheParentDecides) {
  // Advance moves the time by hand, so the test need not really wait for the double-click time to
  // pass.
  ManualClock clock;
  CommonHost host;
  HWND list = MakeReport(host, LVS_EDITLABELS);
  Insert(list, 0, u"old");
  Insert(list, 1, u"other");
  ClickItem(host, list, 0);
  clock.Advance(GetDoubleClickTime() + 10);  // not a double click
  ClickItem(host, list, 0);  // a second click on the focused row starts editing after a pause
  // The editor must not open at once, because the click could still turn out to be the first half
  // of a double click.
  EXPECT_EQ(SendMessageW(list, LVM_GETEDITCONTROL, 0, 0), 0);
  clock.Advance(GetDoubleClickTime() + 10);
  // The pause is over on the clock, but the list acts on it when messages are pumped.
  host.windows.Pump();
  HWND edit = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETEDITCONTROL, 0, 0));
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(GetFocus(), edit);
  EXPECT_EQ(host.Only({LVN_BEGINLABELEDITW}).size(), 1u);

  // The cases share row 0 and run in order. "new" replaces "old" and is accepted; "bad" is refused
  // and "zzz" is cancelled, so the label reads "new" after each.
  struct Case {
    UINT key;
    // What the parent answers to LVN_ENDLABELEDITW: nonzero takes the new text, 0 rejects it.
    LRESULT accept;
    const char16_t* result;
    bool textGiven;
  } cases[] = {
      {VK_RETURN, 1, u"new", true},
      {VK_RETURN, 0, u"new", true},   // refused: the label stays
      {VK_ESCAPE, 1, u"new", false},  // cancelled: the parent gets no text
  };
  for (const Case& c : cases) {
    // The first case uses the editor the clicks opened; the later ones find none and open it by
    // message.
    if (!SendMessageW(list, LVM_GETEDITCONTROL, 0, 0)) SendMessageW(list, LVM_EDITLABELW, 0, 0);
    edit = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETEDITCONTROL, 0, 0));
    ASSERT_NE(edit, nullptr);
    // The typed text replaces the old label instead of being added to it, so the first case ends
    // with "new".
    host.Type(c.key == VK_ESCAPE ? u"zzz" : c.accept ? u"new" : u"bad");
    bool gaveText = false;
    host.answer = [&](NMHDR* h) -> LRESULT {
      if (h->code != LVN_ENDLABELEDITW) return 0;
      // A null text pointer is how the parent learns that editing was cancelled.
      gaveText = reinterpret_cast<NMLVDISPINFOW*>(h)->item.pszText != nullptr;
      return c.accept;
    };
    host.Key(c.key, c.key == VK_RETURN ? u'\r' : 27);
    host.answer = nullptr;
    // Editing ends the same way in each case: the edit window is destroyed and the focus returns
    // to the list.
    EXPECT_FALSE(IsWindow(edit));
    EXPECT_EQ(gaveText, c.textGiven);
    EXPECT_EQ(ListViewText(list, 0), c.result);
    EXPECT_EQ(GetFocus(), list);
  }

  // A parent that refuses to begin leaves no editor.
  host.answer = [](NMHDR* h) -> LRESULT { return h->code == LVN_BEGINLABELEDITW; };
  // A nonzero answer to LVN_BEGINLABELEDITW forbids editing, and the message then returns no
  // window.
  EXPECT_EQ(SendMessageW(list, LVM_EDITLABELW, 1, 0), 0);
}

TEST(ListView, PressingAndMovingARowBeginsADragOfIt) {
  CommonHost host;
  HWND list = MakeReport(host);
  for (int i = 0; i < 4; ++i) Insert(list, i, u"row", 100 + i);
  POINT p = LabelPoint(list, 2);
  host.Press(list, p.x, p.y);
  host.Move(list, p.x + 2, p.y + 1);  // within the threshold: still a click
  EXPECT_TRUE(host.Only({LVN_BEGINDRAG}).empty());
  // Now the pointer is well away from the press, and the drag is reported once, with the row that
  // was pressed.
  host.Move(list, p.x + 20, p.y + 15);
  host.Release(list, p.x + 20, p.y + 15);
  ASSERT_EQ(host.Only({LVN_BEGINDRAG}).size(), 1u);
  for (const Note& n : host.notes) {
    if (n.code == LVN_BEGINDRAG) {
      EXPECT_EQ(n.item, 2);
    }
  }
  // A press that became a drag must not count as a click when the button is released.
  EXPECT_TRUE(host.Only({NM_CLICK}).empty());
  EXPECT_EQ(ListViewSelected(list), (std::vector<int>{2}));
}

TEST(ListView, HeaderClicksAndDividerDragsReachTheParent) {
  CommonHost host;
  HWND list = MakeReport(host);
  Insert(list, 0, u"row");
  HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
  ASSERT_NE(header, nullptr);
  RECT item{};
  SendMessageW(header, HDM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&item));
  // Twenty pixels in is clear of the divider, so this is a click on the item and not the start of
  // a resize.
  host.Click(header, item.left + 20, 5);
  // The header's own notice comes first; the list then reports the same click as LVN_COLUMNCLICK.
  EXPECT_EQ(host.Only({HDN_ITEMCLICKW, LVN_COLUMNCLICK}), (std::vector<UINT>{HDN_ITEMCLICKW, LVN_COLUMNCLICK}));

  // Dragging the first divider 30 pixels widens the column; the parent sees the drag.
  host.notes.clear();
  SendMessageW(header, HDM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item));
  // The right edge of item 0 is its divider. Moving it by 30 takes the column from 150 to 180.
  host.Press(header, item.right, 5);
  host.Move(header, item.right + 30, 5);
  host.Release(header, item.right + 30, 5);
  EXPECT_EQ(SendMessageW(list, LVM_GETCOLUMNWIDTH, 0, 0), 180);
  std::vector<UINT> drag = host.Only({HDN_BEGINTRACKW, HDN_TRACKW, HDN_ENDTRACKW});
  // At least one HDN_TRACKW must lie between begin and end; how many there are is left open. The
  // check also keeps front() and back() off an empty vector.
  ASSERT_GE(drag.size(), 3u);
  EXPECT_EQ(drag.front(), HDN_BEGINTRACKW);
  EXPECT_EQ(drag.back(), HDN_ENDTRACKW);

  // Refusing the change keeps the width.
  host.answer = [](NMHDR* h) -> LRESULT { return h->code == HDN_ITEMCHANGINGW; };
  // A nonzero answer to HDN_ITEMCHANGINGW vetoes the change, even when the width is set by message
  // and not by the mouse.
  EXPECT_FALSE(SendMessageW(list, LVM_SETCOLUMNWIDTH, 0, 50));
  EXPECT_EQ(SendMessageW(list, LVM_GETCOLUMNWIDTH, 0, 0), 180);
  host.answer = nullptr;
  EXPECT_TRUE(SendMessageW(list, LVM_SETCOLUMNWIDTH, 1, 40));
  EXPECT_EQ(SendMessageW(list, LVM_GETCOLUMNWIDTH, 1, 0), 40);
}

TEST(ListView, HeaderItemsDraggedToAnotherPlaceReorderTheColumns) {
  CommonHost host;
  HWND list = MakeReport(host);
  // Header items can be dragged to a new place only with this style.
  SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_HEADERDRAGDROP, LVS_EX_HEADERDRAGDROP);
  Insert(list, 0, u"first");
  SetSubText(list, 0, 1, u"second");
  HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
  RECT second{};
  SendMessageW(header, HDM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&second));
  host.Press(header, second.left + 30, 5);
  host.Move(header, second.left - 60, 5);
  // Dropped 10 pixels from the left edge, so the second column goes in front of the first.
  host.Release(header, 10, 5);
  EXPECT_EQ(host.Only({HDN_BEGINDRAG, HDN_ENDDRAG, HDN_ITEMCLICKW}), (std::vector<UINT>{HDN_BEGINDRAG, HDN_ENDDRAG}));
  int order[2] = {};
  // The array lists column indices from left to right, so {1, 0} means that column 1 comes first.
  // The indices themselves do not change.
  ASSERT_TRUE(SendMessageW(header, HDM_GETORDERARRAY, 2, reinterpret_cast<LPARAM>(order)));
  EXPECT_EQ(order[0], 1);
  EXPECT_EQ(order[1], 0);
  // The second column's cell is now at the left of the row, and hit testing follows.
  LVHITTESTINFO hit{};
  RECT row = ItemRect(list, 0);
  // Column 1 is 100 wide and now starts at the left, so x = 20 falls inside it.
  hit.pt = POINT{20, (row.top + row.bottom) / 2};
  SendMessageW(list, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit));
  EXPECT_EQ(hit.iSubItem, 1);

  // A parent may refuse the drop.
  host.answer = [](NMHDR* h) -> LRESULT { return h->code == HDN_ENDDRAG; };
  // Column 0 is now the right-hand one. It is dragged back to the left, but the nonzero answer to
  // HDN_ENDDRAG cancels the move and column 1 stays first.
  SendMessageW(header, HDM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&second));
  host.Press(header, second.left + 30, 5);
  host.Move(header, 5, 5);
  host.Release(header, 5, 5);
  SendMessageW(header, HDM_GETORDERARRAY, 2, reinterpret_cast<LPARAM>(order));
  EXPECT_EQ(order[0], 1);
}

TEST(ListView, LabelsThatDoNotFitShowWholeInATipAndTheParentMayGiveItsOwn) {
  CommonHost host;
  HWND list = MakeReport(host);
  SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_LABELTIP, LVS_EX_LABELTIP);
  // At 60 pixels "a" still fits and the long label does not, which gives one row for each outcome.
  SendMessageW(list, LVM_SETCOLUMNWIDTH, 0, 60);
  Insert(list, 0, u"a");
  Insert(list, 1, u"a label far too long for its column");
  HWND tip = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETTOOLTIPS, 0, 0));
  ASSERT_NE(tip, nullptr);
  // Returns the tip's text, or an empty string while the tip is hidden, so one comparison covers
  // both whether it shows and what it says.
  auto shown = [&]() -> std::u16string {
    if (!IsWindowVisible(tip)) return u"";
    char16_t buffer[80] = {};
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = list;
    tool.lpszText = buffer;
    SendMessageW(tip, TTM_GETTEXTW, 80, reinterpret_cast<LPARAM>(&tool));
    return buffer;
  };
  POINT p = LabelPoint(list, 0);
  host.Move(list, p.x, p.y);
  EXPECT_EQ(shown(), u"");  // fits
  p = LabelPoint(list, 1);
  host.Move(list, p.x, p.y);
  EXPECT_EQ(shown(), u"a label far too long for its column");

  // The mask touches just this bit, so LVS_EX_LABELTIP stays on beside it.
  SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_INFOTIP, LVS_EX_INFOTIP);
  host.answer = [](NMHDR* h) -> LRESULT {
    if (h->code == LVN_GETINFOTIPW) {
      auto* info = reinterpret_cast<NMLVGETINFOTIPW*>(h);
      std::u16string text = u"行 " + std::u16string(1, static_cast<char16_t>(u'0' + info->iItem));
      // The parent writes its text into the buffer supplied with the notice, and the tip shows it
      // even though the label "a" fits.
      std::copy(text.begin(), text.end(), info->pszText);
      info->pszText[text.size()] = 0;
    }
    return 0;
  };
  p = LabelPoint(list, 0);
  host.Move(list, p.x, p.y);
  EXPECT_EQ(shown(), u"行 0");
  // The list is 240 pixels tall, so y = 280 is below it and the tip must disappear.
  host.Move(list, p.x, 280);  // off the rows
  EXPECT_FALSE(IsWindowVisible(tip));
}

}  // namespace
