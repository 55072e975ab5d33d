/*
 * Checks the Win32 window calls from creation to destruction: message order, parent and owner
 * relations, z-order, coordinates, visibility, stored data, hit testing and window classes. Each
 * test builds its own TestWindows, creates windows through it or through CreateWindowExW, calls
 * the API, and compares return values or the messages received. The message log keeps growing, so
 * a test that cares about one step calls Clear() just before it. Messages() and Only() give
 * message numbers, while Log() also keeps the window and parameters.
 */
#include <gtest/gtest.h>

#include "TestWindow.h"

namespace {

TEST(Windows, CreationSendsItsMessagesInOrder) {
  TestWindows windows;
  HWND hwnd = windows.Top(10, 20, 200, 100, WS_POPUP);
  // The whole list is compared, so an extra, missing or swapped message fails. The window is
  // created without WS_VISIBLE, and no WM_SHOWWINDOW is expected.
  EXPECT_EQ(windows.Messages(hwnd),
            (std::vector<UINT>{WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE,
                               WM_MOVE}));
  wchar_t unused;
  (void)unused;
  char16_t text[16];
  // The count leaves out the terminating null: 3 for "top".
  EXPECT_EQ(GetWindowTextW(hwnd, text, 16), 3);
  EXPECT_EQ(std::u16string(text), u"top");
}

TEST(Windows, CreationFailsWhenCreateAnswersMinusOne) {
  TestWindows windows;
  // Returning true makes r the answer to the message. An answer of -1 to WM_CREATE makes creation
  // destroy the window and return null.
  windows.On(WM_CREATE, [](HWND, UINT, WPARAM, LPARAM, LRESULT& r) {
    r = -1;
    return true;
  });
  HWND hwnd = windows.Top();
  EXPECT_EQ(hwnd, nullptr);
  // The half-made window got its WM_DESTROY and WM_NCDESTROY.
  EXPECT_EQ(windows.Only({WM_DESTROY, WM_NCDESTROY}),
            (std::vector<UINT>{WM_DESTROY, WM_NCDESTROY}));
}

TEST(Windows, DestroyReachesParentThenChildrenAndNcDestroyTheOtherWayRound) {
  TestWindows windows;
  HWND top = windows.Top();
  HWND a = windows.Child(top, 1, 0, 0, 10, 10);
  HWND a1 = windows.Child(a, 11, 0, 0, 5, 5);
  HWND b = windows.Child(top, 2, 20, 0, 10, 10);
  windows.Clear();
  EXPECT_TRUE(DestroyWindow(top));
  // Window and message are kept together because the order under test runs across four windows,
  // not within one.
  std::vector<std::pair<UINT, HWND>> order;
  for (const Received& r : windows.Log())
    if (r.message == WM_DESTROY || r.message == WM_NCDESTROY) order.emplace_back(r.message, r.hwnd);
  // Children are kept topmost-first, and a new child goes below its siblings: a comes first.
  std::vector<std::pair<UINT, HWND>> expected{
      {WM_DESTROY, top},   {WM_DESTROY, a},    {WM_DESTROY, a1}, {WM_DESTROY, b},
      {WM_NCDESTROY, b},   {WM_NCDESTROY, a1}, {WM_NCDESTROY, a}, {WM_NCDESTROY, top}};
  // WM_DESTROY goes down the tree, parent before child, and here WM_NCDESTROY comes in exactly the
  // reverse order, so a parent outlives its children.
  EXPECT_EQ(order, expected);
  for (HWND h : {top, a, a1, b}) EXPECT_FALSE(IsWindow(h));
  EXPECT_FALSE(DestroyWindow(top));
}

TEST(Windows, StaleHandlesAreUnknownEverywhere) {
  TestWindows windows;
  HWND hwnd = windows.Top();
  DestroyWindow(hwnd);
  RECT r;
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_FALSE(GetWindowRect(hwnd, &r));
  EXPECT_EQ(GetWindowLongPtrW(hwnd, GWLP_USERDATA), 0);
  EXPECT_FALSE(ShowWindow(hwnd, SW_SHOW));
  EXPECT_EQ(GetParent(hwnd), nullptr);
  // A new window never reuses the old handle.
  HWND next = windows.Top();
  EXPECT_NE(next, hwnd);
}

TEST(Windows, RelationsAndZOrder) {
  TestWindows windows;
  HWND top = windows.Top();
  HWND first = windows.Child(top, 1, 0, 0, 10, 10);
  HWND second = windows.Child(top, 2, 0, 0, 10, 10);
  HWND inner = windows.Child(second, 3, 0, 0, 5, 5);
  EXPECT_EQ(GetParent(inner), second);
  // GA_ROOT climbs the parents until a top-level window: inner, second, then top.
  EXPECT_EQ(GetAncestor(inner, GA_ROOT), top);
  EXPECT_TRUE(IsChild(top, inner));
  EXPECT_FALSE(IsChild(first, inner));
  EXPECT_EQ(GetDlgItem(top, 2), second);
  EXPECT_EQ(GetDlgCtrlID(inner), 3);
  // Children keep their creation order: the first created is the topmost.
  EXPECT_EQ(GetWindow(top, GW_CHILD), first);
  EXPECT_EQ(GetWindow(first, GW_HWNDNEXT), second);
  // The two flags make the call ignore the four zeros, so only the z-order changes.
  SetWindowPos(second, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(GetTopWindow(top), second);
  SetWindowPos(second, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(GetWindow(top, GW_CHILD), first);

  std::vector<HWND> all;
  EnumChildWindows(
      top,
      [](HWND h, LPARAM p) {
        // A lambda that captures nothing can serve as the callback, so the vector travels through
        // the LPARAM. Returning TRUE continues the enumeration.
        reinterpret_cast<std::vector<HWND>*>(p)->push_back(h);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&all));
  // Grandchildren are enumerated too. first leads because second was sent back to the bottom
  // above.
  EXPECT_EQ(all, (std::vector<HWND>{first, second, inner}));

  // An owned popup: GetParent answers the owner.
  HWND popup = CreateWindowExW(0, TestWindows::ClassName(), u"", WS_POPUP, 0, 0, 10, 10, inner,
                               nullptr, nullptr, nullptr);
  // A child window cannot be an owner, so the inner passed at creation is replaced by its
  // top-level window, top.
  EXPECT_EQ(GetParent(popup), top);
  EXPECT_EQ(GetWindow(popup, GW_OWNER), top);
  // Raising the owner, or lowering the owned window, keeps the owned window above its owner;
  // a window it owns in turn stays above both.
  HWND ownedByPopup = CreateWindowExW(0, TestWindows::ClassName(), u"", WS_POPUP, 0, 0, 10, 10, popup, nullptr,
                                      nullptr, nullptr);
  HWND stranger = CreateWindowExW(0, TestWindows::ClassName(), u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                  nullptr, nullptr);
  // Walks down the z-order from upper, since GW_HWNDNEXT gives the window below. Reaching the end
  // without meeting lower means it is not beneath.
  auto above = [](HWND upper, HWND lower) {
    for (HWND h = GetWindow(upper, GW_HWNDNEXT); h; h = GetWindow(h, GW_HWNDNEXT))
      if (h == lower) return true;
    return false;
  };
  // Raising top must carry popup and ownedByPopup along, which leaves stranger under all three.
  SetWindowPos(top, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_TRUE(above(popup, top));
  EXPECT_TRUE(above(ownedByPopup, popup));
  EXPECT_TRUE(above(top, stranger));
  SetWindowPos(popup, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_TRUE(above(popup, top));
  EXPECT_TRUE(above(ownedByPopup, popup));
  // stranger has no owner and owns nothing here, so it may rise above the whole group.
  SetWindowPos(stranger, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_TRUE(above(stranger, ownedByPopup));
  DestroyWindow(stranger);
  DestroyWindow(top);
  EXPECT_FALSE(IsWindow(popup));  // owned windows go with their owner
}

TEST(Windows, CoordinatesAcrossNestedChildren) {
  TestWindows windows;
  HWND top = windows.Top(100, 50, 400, 300, WS_POPUP);
  HWND child = windows.Child(top, 1, 10, 20, 200, 100, WS_CHILD | WS_VISIBLE | WS_BORDER);
  HWND inner = windows.Child(child, 2, 5, 5, 50, 50);
  RECT r;
  GetWindowRect(child, &r);
  // Window rectangles are in screen coordinates and include the border: 100 + 10 across and 50 +
  // 20 down.
  EXPECT_EQ(r.left, 110);
  EXPECT_EQ(r.top, 70);
  GetClientRect(child, &r);
  EXPECT_EQ(r.right, 198);  // one-pixel border on each side
  EXPECT_EQ(r.bottom, 98);
  POINT p{0, 0};
  ClientToScreen(inner, &p);
  // The 1 is the child's border: inner is placed from the child's client corner, not its window
  // corner.
  EXPECT_EQ(p.x, 100 + 10 + 1 + 5);
  EXPECT_EQ(p.y, 50 + 20 + 1 + 5);
  // p still holds the screen point from above, so x becomes 116 - 100 = 16.
  ScreenToClient(top, &p);
  EXPECT_EQ(p.x, 16);
  POINT q{3, 4};
  MapWindowPoints(inner, top, &q, 1);
  // Going up from inner to top adds both offsets and the border: 3 + 5 + 1 + 10 = 19 and 4 + 5 + 1
  // + 20 = 30.
  EXPECT_EQ(q.x, 19);
  EXPECT_EQ(q.y, 30);
  RECT adjusted{0, 0, 100, 100};
  AdjustWindowRectEx(&adjusted, WS_CHILD | WS_BORDER, FALSE, WS_EX_CLIENTEDGE);
  // The border takes 1 pixel and the client edge 2, so each side moves out by 3.
  EXPECT_EQ(adjusted.left, -3);
  EXPECT_EQ(adjusted.right, 103);
}

TEST(Windows, MoveSendsSizeAndMoveWithClientValues) {
  TestWindows windows;
  HWND top = windows.Top();
  HWND child = windows.Child(top, 1, 0, 0, 10, 10);
  windows.Clear();
  MoveWindow(child, 5, 6, 70, 80, TRUE);
  std::vector<Received> sizes;
  for (const Received& r : windows.Log())
    if (r.hwnd == child && (r.message == WM_SIZE || r.message == WM_MOVE)) sizes.push_back(r);
  // Stops the test here on a wrong count, since the lines below index both entries.
  ASSERT_EQ(sizes.size(), 2u);
  EXPECT_EQ(sizes[0].message, WM_MOVE);
  // x sits in the low word and y in the high word, relative to the parent's client area.
  EXPECT_EQ(sizes[0].lParam, MAKELPARAM(5, 6));
  EXPECT_EQ(sizes[1].message, WM_SIZE);
  EXPECT_EQ(sizes[1].lParam, MAKELPARAM(70, 80));
  windows.Clear();
  MoveWindow(child, 5, 6, 70, 80, TRUE);  // nothing changes: nothing reported
  EXPECT_TRUE(windows.Only({WM_SIZE, WM_MOVE}, child).empty());
}

TEST(Windows, ShowHideAndVisibilityFollowAncestors) {
  TestWindows windows;
  HWND top = windows.Top();
  HWND child = windows.Child(top, 1, 0, 0, 10, 10);
  EXPECT_FALSE(IsWindowVisible(child));  // its parent is hidden
  // ShowWindow returns whether the window was visible before, not whether the call worked, so
  // FALSE is right for a hidden window.
  EXPECT_FALSE(ShowWindow(top, SW_SHOWNA));
  EXPECT_TRUE(IsWindowVisible(child));
  EXPECT_TRUE(ShowWindow(top, SW_HIDE));
  EXPECT_FALSE(IsWindowVisible(child));
  // Hiding a hidden window sends nothing, which is why only two WM_SHOWWINDOW messages are
  // expected below.
  EXPECT_FALSE(ShowWindow(top, SW_HIDE));
  EXPECT_EQ(windows.Only({WM_SHOWWINDOW}, top), (std::vector<UINT>{WM_SHOWWINDOW, WM_SHOWWINDOW}));
}

TEST(Windows, TextPropertiesUserDataAndExtraBytes) {
  TestWindows windows;
  HWND hwnd = windows.Top();
  EXPECT_TRUE(SetWindowTextW(hwnd, u"Quorvane - a.html"));
  EXPECT_EQ(GetWindowTextLengthW(hwnd), 17);
  char16_t small[6];
  // Six units of room hold five characters and the terminating null, so the text is cut to
  // "Quorv".
  EXPECT_EQ(GetWindowTextW(hwnd, small, 6), 5);
  EXPECT_EQ(std::u16string(small), u"Quorv");

  int marker = 0;
  EXPECT_TRUE(SetPropW(hwnd, u"Owner", &marker));
  // Property names match without regard to case.
  EXPECT_EQ(GetPropW(hwnd, u"OWNER"), &marker);
  // A name is the whole name: neither its beginning nor a longer one finds the property.
  EXPECT_EQ(GetPropW(hwnd, u"Own"), nullptr);
  EXPECT_EQ(GetPropW(hwnd, u"Owners"), nullptr);
  EXPECT_EQ(RemovePropW(hwnd, u"Owne"), nullptr);
  EXPECT_EQ(RemovePropW(hwnd, u"owner"), &marker);
  EXPECT_EQ(GetPropW(hwnd, u"Owner"), nullptr);

  SetWindowLongPtrW(hwnd, GWLP_USERDATA, 1234);
  EXPECT_EQ(GetWindowLongPtrW(hwnd, GWLP_USERDATA), 1234);
  // Offset 8 is the second 8-byte value and fills bytes 8 to 15, the last that fit.
  SetWindowLongPtrW(hwnd, 8, 99);  // the class asked for 16 extra bytes
  EXPECT_EQ(GetWindowLongPtrW(hwnd, 8), 99);
  EXPECT_EQ(GetWindowLongPtrW(hwnd, 16), 0);  // past the end: refused
}

TEST(Windows, SubclassingReplacesTheProcedure) {
  TestWindows windows;
  HWND hwnd = windows.Top();
  // The replacement procedure must convert to a plain function pointer and so cannot capture;
  // statics let it reach these values. They outlive the test body, so seen is reset for repeated
  // runs.
  static WNDPROC previous = nullptr;
  static int seen = 0;
  seen = 0;
  previous = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
      hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(+[](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        if (m == WM_APP) ++seen;
        // Passing the message on to the replaced procedure is what keeps the window's own
        // handling, and its logging, working.
        return CallWindowProcW(previous, h, m, w, l);
      })));
  SendMessageW(hwnd, WM_APP, 0, 0);
  EXPECT_EQ(seen, 1);
  EXPECT_EQ(windows.Only({WM_APP}, hwnd).size(), 1u);  // and the original still ran
}

TEST(Windows, WindowFromPointFindsTheDeepestVisibleEnabledChild) {
  TestWindows windows;
  HWND top = windows.Top(0, 0, 300, 300, WS_POPUP | WS_VISIBLE);
  HWND left = windows.Child(top, 1, 0, 0, 100, 100);
  HWND deep = windows.Child(left, 2, 10, 10, 20, 20);
  HWND hidden = windows.Child(top, 3, 200, 0, 50, 50, WS_CHILD);
  HWND disabled = windows.Child(top, 4, 0, 200, 50, 50, WS_CHILD | WS_VISIBLE | WS_DISABLED);
  (void)hidden;
  (void)disabled;
  // In order: inside deep; inside left but outside deep; over the hidden child; over the disabled
  // child; outside top. Hidden and disabled children are passed over, so the point falls to top.
  struct Case {
    POINT p;
    HWND expected;
  } cases[] = {
      {{15, 15}, deep}, {{50, 50}, left}, {{210, 10}, top}, {{10, 210}, top}, {{500, 500}, nullptr}};
  for (const Case& c : cases) EXPECT_EQ(WindowFromPoint(c.p), c.expected) << c.p.x << "," << c.p.y;
  EXPECT_EQ(ChildWindowFromPointEx(top, POINT{210, 10}, CWP_ALL), hidden);
  // With the hidden child skipped, no child holds the point, and the parent itself is the answer.
  EXPECT_EQ(ChildWindowFromPointEx(top, POINT{210, 10}, CWP_SKIPINVISIBLE), top);
}

TEST(Windows, ClassesAreFoundWithoutCaseAndMustBeUnique) {
  TestWindows windows;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = DefWindowProcW;
  wc.lpszClassName = u"qvtestwindow";
  EXPECT_EQ(RegisterClassExW(&wc), 0);  // same name in another case
  EXPECT_EQ(CreateWindowExW(0, u"NoSuchClass", u"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                            nullptr, nullptr),
            nullptr);
  HWND hwnd = CreateWindowExW(0, u"QVTESTWINDOW", u"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                              nullptr, nullptr);
  ASSERT_NE(hwnd, nullptr);
  char16_t name[32];
  GetClassNameW(hwnd, name, 32);
  // The name comes back as it was registered, not as spelled in the creation call.
  EXPECT_EQ(std::u16string(name), u"QvTestWindow");
  EXPECT_FALSE(UnregisterClassW(TestWindows::ClassName(), nullptr));  // windows still use it
  DestroyWindow(hwnd);
}

}  // namespace
