// Notifications to the parent, the container's callback, copying and drag detection.
#include "RichEditFixture.h"

#include <atomic>

namespace {

// A fresh control's event mask is 0, so the insertion below moves the caret and alters the text
// without a notice. Once a mask is set, the fixture's notices list records what the parent
// receives, and it is cleared before each step so that Codes() covers that step alone.
TEST_F(RichEditTest, ChangesAndSelectionChangesAreSentOnlyWhenAskedFor) {
  ASSERT_TRUE(Make());
  SetText(u"abc");
  Select(1, 1);
  Send(EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(u"x"));
  EXPECT_TRUE(notices.empty());

  // Setting the mask answers the previous one, so 0 here also shows that nothing had been asked
  // for until now.
  EXPECT_EQ(Send(EM_SETEVENTMASK, 0, 0x04080095), 0);
  EXPECT_EQ(Send(EM_GETEVENTMASK), 0x04080095);
  notices.clear();
  Select(0, 2);
  Select(0, 2);  // no change, no notice
  ASSERT_EQ(Codes(), std::vector<UINT>{EN_SELCHANGE});
  EXPECT_EQ(notices[0].range.cpMin, 0);
  EXPECT_EQ(notices[0].range.cpMax, 2);

  notices.clear();
  // The text is "axbc" with 0 to 2 selected, so "Q" leaves "Qbc" and the selection shrinks to a
  // caret. That is why a selection notice comes too, ahead of the change notice.
  Send(EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(u"Q"));
  EXPECT_EQ(Codes(), (std::vector<UINT>{EN_SELCHANGE, EN_CHANGE}));
  notices.clear();
  SetText(u"new");
  EXPECT_EQ(Codes(), std::vector<UINT>{EN_CHANGE});
  // A committed input-method character is inserted by the control and announced.
  notices.clear();
  Select(3, 3);
  Send(WM_IME_CHAR, u'字');
  EXPECT_EQ(Range(0, 4), u"new字");
  // Only the last code is checked, because the insertion also moves the caret and may announce
  // that first.
  EXPECT_EQ(Codes().back(), static_cast<UINT>(EN_CHANGE));
}

// Formats set at a caret put the selection back: the parent hears of it only when the
// selection comes back different (the anchor after the caret comes back before it).
TEST_F(RichEditTest, FormatsAtACaretNotifyASelectionChangeOnlyWhenTheSelectionEndsDifferent) {
  ASSERT_TRUE(Make());
  SetText(u"abcdef");
  Send(EM_SETEVENTMASK, 0, ENM_SELCHANGE);
  CHARFORMAT2W red{};
  red.cbSize = sizeof red;
  red.dwMask = CFM_COLOR;
  red.crTextColor = RGB(255, 0, 0);
  const RICHFORMATSTEP step{CHARRANGE{4, 6}, &red, nullptr};
  const RICHFORMATSATCARET at{4, 1, &step};
  struct Case {
    LONG anchor, caret;
    std::vector<UINT> codes;
  };
  // Only {3, 1} has its anchor after its caret. It comes back as anchor 1, caret 3, which counts
  // as a different selection although it covers the same characters.
  const Case cases[] = {{1, 1, {}}, {0, 2, {}}, {4, 4, {}}, {3, 1, {EN_SELCHANGE}}};
  for (const Case& c : cases) {
    // EM_SETSEL takes anchor and caret separately, so a backward selection can be made. It may
    // send a notice itself, hence the clearing after it.
    Send(EM_SETSEL, c.anchor, c.caret);
    notices.clear();
    EXPECT_EQ(Send(EM_SETRANGEFORMATSATCARET, 0, reinterpret_cast<LPARAM>(&at)), 1);
    EXPECT_EQ(Codes(), c.codes) << c.anchor << "," << c.caret;
    // EM_EXGETSEL answers the ends in ascending order, so this proves the range was kept but
    // cannot show a swapped anchor; only the notice reveals that.
    CHARRANGE sel{};
    Send(EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&sel));
    EXPECT_EQ(sel.cpMin, std::min(c.anchor, c.caret));
    EXPECT_EQ(sel.cpMax, std::max(c.anchor, c.caret));
  }
}

TEST_F(RichEditTest, MessageFilterSeesKeysAndMouseAndMayEatThem) {
  ASSERT_TRUE(Make());
  SetText(u"abc");
  Send(EM_SETEVENTMASK, 0, ENM_KEYEVENTS | ENM_MOUSEEVENTS);
  // The parent eats just this one message, so the key press further down still reaches the
  // control.
  eatMessage = WM_CHAR;
  notices.clear();
  Send(WM_CHAR, u'z');
  EXPECT_EQ(Range(0, 3), u"abc");
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].code, EN_MSGFILTER);
  EXPECT_EQ(notices[0].filtered, static_cast<UINT>(WM_CHAR));
  // A message the parent lets through is handled.
  Select(0, 0);
  Send(WM_KEYDOWN, VK_RIGHT);
  EXPECT_EQ(Selection().cpMin, 1);
  EXPECT_EQ(notices.back().filtered, static_cast<UINT>(WM_KEYDOWN));
}

// Stands in for the container: it records what the control asks of it and counts references. It
// lives on the test's stack, so Release only counts and never deletes, and refs starts at 1 for
// the test's own hold.
class Callback final : public IRichEditOleCallback {
 public:
  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    if (riid == IID_IUnknown || riid == IID_IRichEditOleCallback) {
      *ppv = this;
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++refs; }
  ULONG Release() override { return --refs; }
  HRESULT GetNewStorage(IStorage**) override { return E_NOTIMPL; }
  HRESULT GetInPlaceContext(IOleInPlaceFrame**, IOleInPlaceUIWindow**, OLEINPLACEFRAMEINFO*) override { return E_NOTIMPL; }
  HRESULT ShowContainerUI(BOOL) override { return E_NOTIMPL; }
  HRESULT QueryInsertObject(CLSID*, IStorage*, LONG) override { return E_NOTIMPL; }
  HRESULT DeleteObject(IOleObject*) override { return E_NOTIMPL; }
  HRESULT QueryAcceptData(IDataObject*, CLIPFORMAT*, DWORD, BOOL, HGLOBAL) override { return E_NOTIMPL; }
  HRESULT ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
  HRESULT GetClipboardData(CHARRANGE* range, DWORD reco, IDataObject** data) override {
    copied = *range;
    copyKind = reco;
    *data = reinterpret_cast<IDataObject*>(this);  // an out-pointer carries one reference
    ++refs;
    return S_OK;
  }
  HRESULT GetDragDropEffect(BOOL drag, DWORD, DWORD* effect) override {
    if (drag) ++drags;
    // The effect is read as it comes in, before anything is written back, so it holds what the
    // control offers.
    offered = *effect;
    return E_ABORT;
  }
  HRESULT GetContextMenu(WORD, IOleObject*, CHARRANGE*, HMENU*) override { return E_NOTIMPL; }

  ULONG refs = 1;
  CHARRANGE copied{-1, -1};
  // A starting value that no request in these tests passes, so finding 99 means GetClipboardData
  // was not called.
  DWORD copyKind = 99;
  int drags = 0;
  DWORD offered = 0;
};

// The sink is a plain function with no context argument, so what it receives is kept in a global.
std::atomic<IDataObject*> g_placed{nullptr};
HRESULT PlaceOnClipboard(IDataObject* data) {
  g_placed = data;
  return S_OK;
}

TEST_F(RichEditTest, CopyAsksTheCallbackForTheDataAndPlacesIt) {
  ASSERT_TRUE(Make());
  Callback callback;
  ASSERT_TRUE(Send(EM_SETOLECALLBACK, 0, reinterpret_cast<LPARAM>(&callback)));
  // One reference is the test's own and the other is the control's.
  EXPECT_EQ(callback.refs, 2u);
  ScopedServiceOverride<RichEditClipboardSink> sink(g_richEditClipboard, &PlaceOnClipboard);
  g_placed = nullptr;
  SetText(u"copy me");
  Select(0, 0);
  Send(WM_COPY);
  EXPECT_EQ(callback.copyKind, 99u);  // nothing selected, nothing asked
  Select(5, 7);
  Send(WM_COPY);
  EXPECT_EQ(callback.copyKind, RECO_COPY);
  EXPECT_EQ(callback.copied.cpMin, 5);
  EXPECT_EQ(callback.copied.cpMax, 7);
  EXPECT_EQ(g_placed.load(), reinterpret_cast<IDataObject*>(&callback));
  EXPECT_EQ(Range(0, 7), u"copy me");
  DestroyWindow(edit);
  // Both the control's hold on the callback and the reference handed out as the data object have
  // been given back by now.
  EXPECT_EQ(callback.refs, 1u);
}

TEST_F(RichEditTest, PressingOnSelectedTextAndMovingStartsTheCallbacksDrag) {
  ASSERT_TRUE(Make());
  Callback callback;
  Send(EM_SETOLECALLBACK, 0, reinterpret_cast<LPARAM>(&callback));
  SetText(u"drag this text");
  Select(5, 9);
  POINT inside = PosFromChar(6);
  inside.y += 4;
  // A press and release without moving puts the caret there.
  Click(inside, true);
  Click(inside, false);
  EXPECT_EQ(callback.drags, 0);
  EXPECT_EQ(Selection().cpMin, Selection().cpMax);
  // The click above collapsed the selection, so it is made again before the drag.
  Select(5, 9);
  POINT other = PosFromChar(7);
  other.y += 4;
  Click(other, true);
  MoveTo(POINT{other.x + 1, other.y});  // inside the drag threshold
  EXPECT_EQ(callback.drags, 0);
  MoveTo(POINT{other.x + 30, other.y + 10});
  EXPECT_EQ(callback.drags, 1);
  EXPECT_EQ(callback.offered, 3u);  // copy or move
  Click(POINT{other.x + 30, other.y + 10}, false);
  // The callback ran the drag; the control moved nothing and kept the selection.
  EXPECT_EQ(Range(0, 14), u"drag this text");
  EXPECT_EQ(Selection().cpMin, 5);
  EXPECT_EQ(Selection().cpMax, 9);
  // The callback is a local and dies before the fixture does, so the window has to go first, while
  // releasing the callback is still valid.
  DestroyWindow(edit);
}

}  // namespace
