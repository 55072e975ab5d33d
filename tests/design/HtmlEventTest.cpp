// The event sinks: the automation object's one dispatch member and identity, and sinks
// attached to a design view's real page, where an engine event (drag start, mouse move, drag,
// selection change) reaches the window or hook the sink names while the event is current.
#include "design/HtmlEvent.h"

#include "foundation/AppNotify.h"
#include "document/DocHelper.h"
#include "platform/engine/positions/MarkupInterfaces.h"
#include "tests/design/DesignInputFixture.h"
#include "tests/platform/engine/HostTestUtil.h"

using namespace designtest;

namespace {

// A window that records the notification codes it receives and whether the engine's event
// was current while it handled them.
struct Received {
  // The code comes from wParam of WM_APP_NOTIFY, the value the tests compare with the number a
  // sink is expected to send.
  UINT code;
  bool eventCurrent;
};
// Points at the running fixture's vector and is null between page tests. While it is null,
// RecorderProc hands WM_APP_NOTIFY to DefWindowProcW and records nothing.
std::vector<Received>* s_received = nullptr;   // the test thread only
// While this is null, every notification is recorded with eventCurrent false.
IHTMLDocument2* s_receiverDocument = nullptr;  // likewise; not owned

// Runs inside the sender's SendMessage call when the sink sends its notification. That timing is
// what lets it look at the engine's event at all.
LRESULT RecorderProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_APP_NOTIFY && s_received) {
    bool current = false;
    if (s_receiverDocument) {
      CDocHelper helper;
      // The global holds no reference of its own, so one is added here for the helper to take
      // over. Without it, the fixture's own reference would be the one handed to Attach.
      s_receiverDocument->AddRef();
      helper.Attach(s_receiverDocument);
      CComPtr<IHTMLEventObj> event;
      helper.GetEvent(&event);
      // The engine has an event object only while it is dispatching an event. A posted
      // notification would be handled after that dispatch and find null here.
      current = event != nullptr;
    }
    s_received->push_back({static_cast<UINT>(wParam), current});
    return 0;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

// Counts the calls that get through Invoke to OnEvent, so a rejected call shows up as an unchanged
// count.
class CountingEvent final : public CHtmlEvent {
 public:
  void OnEvent() override { ++events; }
  int events = 0;
};

TEST(HtmlEvent, OneDispatchMemberAndOneIdentity) {
  CountingEvent sink;
  EXPECT_EQ(sink.GetRefCount(), 1u);
  // FALSE asks for the interface without adding a reference, so nothing has to be released for
  // this pointer and the count is still 1 further down.
  IDispatch* dispatch = sink.GetIDispatch(FALSE);
  for (const IID* iid : {&IID_IUnknown, &IID_IDispatch, &IID_IHtmlEvent}) {
    void* got = nullptr;
    // Each successful query adds a reference, which the Release below gives back. All three
    // interfaces must yield the same pointer, since COM compares objects by their IUnknown.
    ASSERT_EQ(sink.QueryInterface(*iid, &got), S_OK);
    EXPECT_EQ(got, dispatch);
    sink.Release();
  }
  // Starts as a non-null value so that the null check below proves the failed query cleared the
  // output itself.
  void* none = reinterpret_cast<void*>(0x1);
  EXPECT_EQ(sink.QueryInterface(IID_IHTMLElement, &none), E_NOINTERFACE);
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(sink.GetRefCount(), 1u);

  // Names match without regard to case, and a name other than onselectionchange is refused.
  struct NameCase {
    const char16_t* name;
    HRESULT expected;
  } names[] = {{u"onselectionchange", S_OK}, {u"OnSelectionChange", S_OK}, {u"OnClick", DISP_E_UNKNOWNNAME}};
  for (const NameCase& c : names) {
    LPOLESTR name = const_cast<LPOLESTR>(c.name);
    // 99 is neither DISPID_VALUE (0) nor DISPID_UNKNOWN (-1), so both outcomes show that the call
    // wrote the id.
    DISPID id = 99;
    EXPECT_EQ(dispatch->GetIDsOfNames(IID_NULL, &name, 1, 0, &id), c.expected) << Utf16ToUtf8(c.name);
    EXPECT_EQ(id, c.expected == S_OK ? DISPID_VALUE : DISPID_UNKNOWN);
  }

  DISPPARAMS none0{nullptr, nullptr, 0, 0};
  CComVariant argument(1);
  DISPPARAMS oneArg{&argument, nullptr, 1, 0};
  struct InvokeCase {
    DISPID id;
    DISPPARAMS* params;
    HRESULT expected;
    // A running total over the rows, not a count per call: two accepted calls bring it to 2, and
    // the two rejected ones leave it there. The order of the rows therefore matters.
    int events;
  } invokes[] = {
      {DISPID_VALUE, &none0, S_OK, 1},
      {DISPID_VALUE, nullptr, S_OK, 2},
      {DISPID_VALUE, &oneArg, DISP_E_BADPARAMCOUNT, 2},
      {1, &none0, DISP_E_MEMBERNOTFOUND, 2},
  };
  for (const InvokeCase& c : invokes) {
    EXPECT_EQ(dispatch->Invoke(c.id, IID_NULL, 0, DISPATCH_METHOD, c.params, nullptr, nullptr, nullptr), c.expected);
    EXPECT_EQ(sink.events, c.events);
  }

  // The engine's references never destroy the sink, and a surplus release cannot wrap the count.
  dispatch->AddRef();
  dispatch->Release();
  // The count has gone 1, 2, 1, and this call would take it to 0. It must stay at 1, because the
  // sink lives on the stack and must not be deleted.
  dispatch->Release();
  EXPECT_EQ(sink.GetRefCount(), 1u);

  COnDragStart dragStart;
  CDesignEvent designEvent;
  // The derived sinks report the base's runtime class, so GetRuntimeClass cannot tell one kind of
  // sink from another.
  EXPECT_STREQ(dragStart.GetRuntimeClass()->m_lpszClassName, "CHtmlEvent");
  EXPECT_STREQ(designEvent.GetRuntimeClass()->m_lpszClassName, "CHtmlEvent");
  EXPECT_TRUE(designEvent.IsKindOf(RUNTIME_CLASS(CCmdTarget)));
}

// Shows two separate boxes and creates a recorder window, then sends real mouse messages to the
// page so that the engine raises the events itself.
class HtmlEventPage : public DesignViewPage {
 protected:
  void SetUp() override {
    DesignViewPage::SetUp();
    Show("<div id=a style='position:absolute;left:20px;top:20px;width:200px;height:60px'>drag me</div>"
         "<div id=b style='position:absolute;left:20px;top:120px;width:200px;height:60px'>other</div>");
    // SetUp runs for every test, but a window class name can be registered only once in a process.
    // The static keeps the first result for later tests.
    static const bool registered = [] {
      WNDCLASSW wc{};
      wc.lpfnWndProc = RecorderProc;
      wc.lpszClassName = u"QvSinkRecorder";
      return RegisterClassW(&wc) != 0;
    }();
    ASSERT_TRUE(registered);
    recorder = CreateWindowExW(0, u"QvSinkRecorder", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    s_received = &received;
    view->GetDocument2(&document);
    s_receiverDocument = document;
  }
  void TearDown() override {
    // The globals are cleared before the window and the page go, so a late notification cannot
    // write to a fixture that is being taken down.
    s_received = nullptr;
    s_receiverDocument = nullptr;
    DestroyWindow(recorder);
    document.Release();
    DesignViewPage::TearDown();
  }
  // SendMessageW returns only after the page has handled the message, so the steps of a gesture
  // reach the engine in order.
  void Press(POINT at) { SendMessageW(PageWindow(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y)); }
  void Move(POINT at, bool pressed) {
    SendMessageW(PageWindow(), WM_MOUSEMOVE, pressed ? MK_LBUTTON : 0, MAKELPARAM(at.x, at.y));
  }
  void Release(POINT at) { SendMessageW(PageWindow(), WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y)); }
  // Press in the first box and drag it by two steps.
  void DragGesture() {
    // The point (40,40) is inside box a, which spans 20 to 220 across and 20 to 80 down. The moves
    // that follow carry the button flag, which makes them a drag.
    Press({40, 40});
    Move({60, 60}, true);
    Move({80, 80}, true);
    Release({80, 80});
    PumpPending();
  }
  // An ondrag handler on the first box counts the moves of the engine's own drag.
  int* CountEngineDrags() {
    // The handler and m_counts share ownership, so the returned raw pointer stays valid until the
    // fixture is destroyed, even if the page has dropped its handler.
    auto count = std::make_shared<int>(0);
    m_counts.push_back(count);
    El(u"a")->put_ondrag(hosttest::Handler::Of([count] { ++*count; }));
    return count.get();
  }
  std::vector<UINT> Codes() const {
    std::vector<UINT> codes;
    for (const Received& r : received) codes.push_back(r.code);
    return codes;
  }

  // Sinks outlive the page that holds them: declared before it goes in TearDown.
  COnDragStart dragStart;
  COnDragEvent dragEvent;
  COnMouseMove mouseMove;
  COnMouseOut mouseOut;
  CDesignEvent designEvent;
  CDesignEvent hookedEvent;
  HWND recorder = nullptr;
  CComPtr<IHTMLDocument2> document;
  std::vector<Received> received;

 private:
  std::vector<std::shared_ptr<int>> m_counts;
};

// The first gesture proves that the engine drags unaided. Only then does a zero after attaching
// show that the sink cancelled the drag.
TEST_F(HtmlEventPage, DragStartReachesTheDesignViewWhichCancelsTheEnginesDrag) {
  int* engineDrags = CountEngineDrags();
  DragGesture();
  ASSERT_GT(*engineDrags, 0) << "without the sink the engine drags the element itself";
  *engineDrags = 0;
  dragStart.Attach(document, view->GetSafeHwnd());
  DragGesture();
  EXPECT_EQ(*engineDrags, 0) << "the design view set the event's return value to 0";
}

TEST_F(HtmlEventPage, EachSinkNotifiesItsCodeWhileTheEventIsCurrent) {
  struct Case {
    const char* what;
    std::function<void()> attach;
    std::function<void()> gesture;
    UINT code;
  } cases[] = {
      {"drag start", [&] { dragStart.Attach(document, recorder); }, [&] { DragGesture(); }, APN_DESIGN_DRAG_START},
      {"element drag", [&] { dragEvent.Attach(El(u"a"), recorder); }, [&] { DragGesture(); }, 6},
      {"mouse move", [&] { mouseMove.Attach(document, recorder); }, [&] { Move({50, 50}, false); }, 9},
      {"mouse out", [&] { mouseOut.Attach(document, recorder); },
       [&] {
         // The first move puts the mouse in box a and the second in box b, so the pointer leaves
         // an element.
         Move({50, 50}, false);
         Move({50, 150}, false);
       },
       13},
  };
  for (const Case& c : cases) {
    // A new page for each case leaves the sinks of earlier cases behind. Otherwise the drag start
    // sink would also answer the next case's gesture and break the check that nothing arrives
    // before attaching.
    Show("<div id=a style='position:absolute;left:20px;top:20px;width:200px;height:60px'>drag me</div>"
         "<div id=b style='position:absolute;left:20px;top:120px;width:200px;height:60px'>other</div>");
    // The held document belongs to the previous page. It is released before its pointer is filled
    // again, and the uncounted global is then pointed at the new document.
    document.Release();
    view->GetDocument2(&document);
    s_receiverDocument = document;
    received.clear();
    c.gesture();
    EXPECT_TRUE(received.empty()) << c.what << ": nothing before the sink is attached";
    c.attach();
    c.gesture();
    ASSERT_FALSE(received.empty()) << c.what;
    // A gesture may raise its event several times, so the number of notifications is left open,
    // but each one must carry the right code.
    for (const Received& r : received) {
      EXPECT_EQ(r.code, c.code) << c.what;
      EXPECT_TRUE(r.eventCurrent) << c.what << ": sent, not posted";
    }
  }
}

TEST_F(HtmlEventPage, MissingDocumentElementOrWindowSetsAndSendsNothing) {
  dragStart.Attach(nullptr, recorder);
  mouseMove.Attach(nullptr, recorder);
  mouseOut.Attach(nullptr, recorder);
  dragEvent.Attach(nullptr, recorder);
  designEvent.AttachToDocumentSelectionChange(nullptr);
  // The drag covers drag start, drag and mouse move. The move to (50,150) then leaves box a for
  // box b, which covers mouse out.
  DragGesture();
  Move({50, 150}, false);
  EXPECT_TRUE(received.empty());
  // Attached with no target window: the event fires and goes nowhere.
  dragStart.Attach(document, nullptr);
  int* engineDrags = CountEngineDrags();
  DragGesture();
  EXPECT_TRUE(received.empty());
  EXPECT_GT(*engineDrags, 0) << "nobody cancelled the engine's drag";
  // One reference is the sink's own and one is the document's. The earlier Attach with a null
  // document added none.
  EXPECT_EQ(dragStart.GetRefCount(), 2u) << "the document holds the one handler reference";
}

// An HTML view whose selection-change hook counts its calls.
class HookedView : public CHtmlView, public IDocumentSelectionHook {
 public:
  void OnDocumentSelectionChange() override { ++changes; }
  int changes = 0;
};

TEST_F(HtmlEventPage, SelectionChangeReachesTheOwnersHookAndTheDesignViewIgnoresIt) {
  // An MFC view deletes itself when its window is destroyed, so it is made with new and has no
  // delete here.
  auto* hooked = new HookedView;
  ASSERT_TRUE(hooked->Create(nullptr, u"", WS_CHILD | WS_VISIBLE, RECT{0, 0, 300, 200}, frame, 2));
  const std::filesystem::path page = folder / "hooked.html";
  std::ofstream(page) << "<html><body><p>some text</p></body></html>";
  hooked->Navigate2((u"file://" + Utf8ToUtf16(page.string())).c_str());
  // Navigation finishes through window messages, so the document is fetched only after they have
  // been pumped.
  PumpPending();
  CComPtr<IDispatch> hookedPage;
  // GetHtmlDocument returns a reference the caller owns. Writing it straight to p takes that
  // reference over without adding a second one that nobody would release.
  hookedPage.p = hooked->GetHtmlDocument();
  CComQIPtr<IHTMLDocument2> hookedDocument(hookedPage.p);
  ASSERT_NE(hookedDocument, nullptr);
  hookedEvent.AttachToDocumentSelectionChange(hooked);
  EXPECT_EQ(hookedEvent.GetOwnerWindow(), hooked);
  auto selectAll = [](IHTMLDocument2* doc) {
    CComPtr<IHTMLElement> body;
    doc->get_body(&body);
    CComQIPtr<IHTMLBodyElement> bodyElement(body.p);
    CComPtr<IHTMLTxtRange> range;
    // A text range made from BODY spans all of its text, so select() changes the selection and
    // raises the document's event.
    bodyElement->createTextRange(&range);
    range->select();
  };
  selectAll(hookedDocument);
  // No messages are pumped after the selection, so the hook must have been called during select()
  // itself.
  EXPECT_EQ(hooked->changes, 1);

  // The design view as owner: its engine's selection changes and the program takes no notice.
  designEvent.AttachToDocumentSelectionChange(view);
  selectAll(document);
  // Still 1: selecting in the design view's document must not reach the hook of the other view.
  EXPECT_EQ(hooked->changes, 1);
  EXPECT_EQ(designEvent.GetRefCount(), 2u);
}

}  // namespace
