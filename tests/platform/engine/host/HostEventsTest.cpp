// Input on the engine's view becomes the page's events: handler properties called
// with the current event, bubbling, cancelling the engine's drag, edit designers
// first, mouse capture, and scrolling through the window object.
#include <gtest/gtest.h>

#include "platform/com/ConnectionPoints.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/host/DocumentEventPoint.h"
#include "platform/engine/layout/LayoutView.h"
#include "platform/engine/positions/MarkupInterfaces.h"
#include "platform/engine/positions/EditServices.h"
#include "platform/com/ComBSTR.h"
#include "platform/mfc/String.h"
#include "tests/platform/engine/HostTestUtil.h"

using namespace hosttest;

namespace {

// A page with two boxes at known places: #a at (20,30) 100x50 with a 5-px border, #b below it.
constexpr const char* kBoxes =
    "<body style='margin:0'>"
    "<div id=a style='position:absolute;left:20px;top:30px;width:100px;height:50px;border:5px solid red'>"
    "<span id=inner style='display:block;width:20px;height:20px'></span></div>"
    "<div id=b style='position:absolute;left:20px;top:150px;width:100px;height:50px'></div>"
    "<div style='height:2000px'></div></body>";

// What one handler call saw of the current event.
struct Seen {
  // The strings stay empty and the coordinates stay -1 when a handler runs with no current event,
  // which sets that apart from an event at (0,0).
  std::string who, type, src;
  LONG clientX = -1, clientY = -1, offsetX = -1, offsetY = -1;
};

class HostEvents : public ::testing::Test {
 protected:
  void SetUp() override {
    doc = page.Open(FileUrl(WritePage("host_events.html", kBoxes)));
    ASSERT_NE(doc, nullptr);
    doc->get_parentWindow(&window);
    ASSERT_TRUE(window);
  }

  IHTMLElement* El(const char16_t* id) { return doc->elementById(id); }

  // A handler recording the current event as seen through the window object.
  CComVariant Recorder(std::string who, std::function<void(IHTMLEventObj*)> also = nullptr) {
    // who and also are captured by value because the handler outlives this call. this is captured
    // as a plain pointer, so the handler may run only while the fixture lives.
    return Handler::Of([this, who, also] {
      CComPtr<IHTMLEventObj> event;
      window->get_event(&event);
      Seen s;
      s.who = who;
      // Without a current event the call is still recorded, but with who alone, and also is not
      // run.
      if (event) {
        CComBSTR type;
        event->get_type(&type);
        s.type = Utf16ToUtf8(CString(type).str());
        CComPtr<IHTMLElement> src;
        event->get_srcElement(&src);
        CComBSTR id;
        if (src) src->get_id(&id);
        s.src = Utf16ToUtf8(CString(id).str());
        event->get_clientX(&s.clientX);
        event->get_clientY(&s.clientY);
        event->get_offsetX(&s.offsetX);
        event->get_offsetY(&s.offsetY);
        // Called after the fields are copied and while the event is still current, so it can
        // cancel bubbling or set a return value without changing what was recorded.
        if (also) also(event);
      }
      seen.push_back(s);
    });
  }

  // Joins handler and event type in call order, for example "a:click" followed by "doc:click", so
  // one comparison checks who ran, for what and in which order.
  std::vector<std::string> Who() const {
    std::vector<std::string> out;
    for (const Seen& s : seen) out.push_back(s.who + ":" + s.type);
    return out;
  }

  // page is declared first and so destroyed last, after the document and window references are
  // released.
  ShownPage page;
  CComPtr<engine::Document> doc;
  CComPtr<IHTMLWindow2> window;
  std::vector<Seen> seen;
};

TEST_F(HostEvents, AClickReachesTheElementsHandlerWithItsPointThenBubbles) {
  // The same recorder sits on the element and on the document. The loop below expects equal values
  // from both, so source and offsets must stay those of #a while the event bubbles.
  ASSERT_EQ(El(u"a")->put_onclick(Recorder("a")), S_OK);
  ASSERT_EQ(doc->put_onclick(Recorder("doc")), S_OK);
  page.Press({100, 70});
  page.Release({100, 70});
  ASSERT_EQ(Who(), (std::vector<std::string>{"a:click", "doc:click"}));
  for (const Seen& s : seen) {
    EXPECT_EQ(s.src, "a");
    EXPECT_EQ(s.clientX, 100);
    EXPECT_EQ(s.clientY, 70);
    // #a starts at x 20 and its border takes 5, so client x 100 is offset 75; in the same way
    // client y 70 is offset 35.
    EXPECT_EQ(s.offsetX, 100 - 20 - 5);  // from the padding box, inside the border
    EXPECT_EQ(s.offsetY, 70 - 30 - 5);
  }
  // No event is current once the handlers have run.
  CComPtr<IHTMLEventObj> after;
  // after starts out null and must stay null: the call has no event to hand out here.
  window->get_event(&after);
  EXPECT_FALSE(after);
  // The property reads back the handler; a null value clears it.
  CComVariant held;
  El(u"a")->get_onclick(&held);
  EXPECT_EQ(held.vt, VT_DISPATCH);
  CComVariant none;
  none.vt = VT_NULL;
  El(u"a")->put_onclick(none);
  seen.clear();
  page.Press({100, 70});
  page.Release({100, 70});
  EXPECT_EQ(Who(), (std::vector<std::string>{"doc:click"}));
  // Only an object or nothing is a handler.
  EXPECT_EQ(El(u"a")->put_onclick(CComVariant(u"alert(1)")), E_INVALIDARG);
}

TEST_F(HostEvents, ClicksNeedPressAndReleaseOnOneElementAndCancelBubbleStopsTheWayUp) {
  // The recorder notes the click before the callback cancels bubbling, so inner:click is seen
  // while the handler on #a is not reached.
  El(u"inner")->put_onclick(Recorder("inner", [](IHTMLEventObj* e) { e->put_cancelBubble(VARIANT_TRUE); }));
  El(u"a")->put_onclick(Recorder("a"));
  page.Press({30, 40});  // on #inner
  page.Release({30, 40});
  EXPECT_EQ(Who(), (std::vector<std::string>{"inner:click"}));
  seen.clear();
  page.Press({40, 50});  // on #a, released on #b
  // y 170 lies in #b, which spans 150 to 200. Press and release have different targets, so no
  // click is made for either.
  page.Release({40, 170});
  EXPECT_TRUE(seen.empty());
}

TEST_F(HostEvents, ReturnValueFalseInDragStartCancelsTheEnginesDrag) {
  struct Case {
    const char* name;
    bool cancel;
    std::vector<std::string> expected;
  } cases[] = {
      {"allowed", false, {"a:dragstart", "doc:dragstart", "a:drag", "a:drag"}},
      {"cancelled", true, {"a:dragstart", "doc:dragstart"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    seen.clear();
    El(u"a")->put_ondragstart(Recorder("a"));
    doc->put_ondragstart(Recorder("doc", [&c](IHTMLEventObj* e) {
      // The zero is passed as VT_I2 instead of VT_BOOL, which checks that a numeric zero counts as
      // false. The document's handler runs last, after bubbling, and can still cancel the drag.
      if (c.cancel) e->put_returnValue(CComVariant(0L, VT_I2));
    }));
    El(u"a")->put_ondrag(Recorder("a"));
    El(u"a")->put_onclick(Recorder("a"));
    page.Press({40, 50});
    // One pixel from the press point must not start a drag; the next move is 20 pixels away on
    // both axes and does.
    page.Move({41, 50}, true);  // within the drag threshold: nothing yet
    page.Move({60, 70}, true);
    page.Move({70, 80}, true);
    page.Move({80, 90}, true);
    page.Release({80, 90});
    EXPECT_EQ(Who(), c.expected);
  }
}

// An edit designer that takes the events of one kind.
class Designer final : public CRefCounted, public IHTMLEditDesigner {
 public:
  QV_IUNKNOWN_MEMBERS
  explicit Designer(DISPID takes) : m_takes(takes) {}
  // S_OK takes the event and keeps it from the page's handlers, while S_FALSE lets it go on. seen
  // counts the events that carry a source element, including the ones taken.
  HRESULT PreHandleEvent(DISPID event, IHTMLEventObj* object) override {
    CComPtr<IHTMLElement> src;
    if (object) object->get_srcElement(&src);
    if (src) ++seen;
    return event == m_takes ? S_OK : S_FALSE;
  }
  // The remaining designer calls decline with S_FALSE, so PreHandleEvent alone decides what is
  // taken.
  HRESULT PostHandleEvent(DISPID, IHTMLEventObj*) override { return S_FALSE; }
  HRESULT TranslateAccelerator(DISPID, IHTMLEventObj*) override { return S_FALSE; }
  HRESULT PostEditorEventNotify(DISPID, IHTMLEventObj*) override { return S_FALSE; }
  int seen = 0;

 private:
  HRESULT QueryInterfaceImpl(REFIID riid, void** ppv) {
    if (riid != IID_IUnknown && riid != IID_IHTMLEditDesigner) return E_NOINTERFACE;
    *ppv = static_cast<IHTMLEditDesigner*>(this);
    AddRef();
    return S_OK;
  }
  DISPID m_takes;
};

TEST_F(HostEvents, EditDesignersSeeEventsFirstAndMayTakeThem) {
  CComPtr<engine::EditServices> services(new engine::EditServices(doc));
  CComPtr<Designer> designer(new Designer(DISPID_EVMETH_ONCLICK));
  services->AddDesigner(designer);
  El(u"a")->put_onclick(Recorder("a"));
  El(u"a")->put_onmousedown(Recorder("a"));
  page.Press({40, 50});
  page.Release({40, 50});
  // The mousedown passes the designer and reaches #a, while the click is taken before #a's handler
  // can run.
  EXPECT_EQ(Who(), (std::vector<std::string>{"a:mousedown"}));
  EXPECT_EQ(designer->seen, 3);  // mousedown, mouseup, click
  services->RemoveDesigner(designer);
}

TEST_F(HostEvents, CaptureSendsMouseEventsToTheCapturingElement) {
  doc->put_onmousemove(Recorder("doc"));
  ASSERT_EQ(El(u"a")->setCapture(VARIANT_TRUE), S_OK);
  // The view's window holds the system's mouse capture as well, which keeps moves coming to it
  // when the pointer is elsewhere.
  EXPECT_EQ(GetCapture(), page.view->window());
  page.Move({300, 250}, false);  // over nothing of #a
  ASSERT_EQ(seen.size(), 1u);
  // The recorder is on the document, so the source shows that the move was sent to #a, although
  // the point is far outside it, and then bubbled.
  EXPECT_EQ(seen[0].src, "a");
  ASSERT_EQ(doc->releaseCapture(), S_OK);
  EXPECT_EQ(GetCapture(), nullptr);
  page.Move({40, 170}, false);
  ASSERT_EQ(seen.size(), 2u);
  // With capture released the target comes from the hit test again, and (40,170) is on #b.
  EXPECT_EQ(seen[1].src, "b");
}

TEST_F(HostEvents, LeavingAnElementTellsItsMouseOutWhichBubbles) {
  El(u"a")->put_onmouseout(Recorder("a"));
  page.Move({100, 70}, false);
  // A move that stays within #a leaves nothing, so no mouseout is expected yet.
  page.Move({105, 75}, false);
  EXPECT_TRUE(seen.empty());
  page.Move({30, 40}, false);   // into #inner: the pointer leaves #a for its child
  page.Move({40, 170}, false);  // out of #inner, bubbling to #a
  // Both calls come from the one handler on #a; the source checked below tells which element the
  // pointer left.
  ASSERT_EQ(Who(), (std::vector<std::string>{"a:mouseout", "a:mouseout"}));
  EXPECT_EQ(seen[0].src, "a");
  EXPECT_EQ(seen[1].src, "inner");
}

TEST_F(HostEvents, TheWindowObjectScrollsTheViewAndHitTestingFollows) {
  CComPtr<IHTMLElement> hit;
  // Not scrolled yet, so client and page coordinates agree and y 170 falls in #b, which spans 150
  // to 200.
  doc->elementFromPoint(40, 170, &hit);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.p, El(u"b"));
  ASSERT_EQ(window->scrollTo(0, 120), S_OK);
  EXPECT_EQ(doc->layout().documentScroll().y, 120);
  hit.Release();
  // Client y 50 with a scroll of 120 is page y 170, the same spot on #b that the first hit test
  // found.
  doc->elementFromPoint(40, 50, &hit);
  EXPECT_EQ(hit.p, El(u"b"));  // #b now shows at 150 - 120 = 30
  window->scrollBy(0, -100);
  // scrollBy is relative: 120 - 100 = 20.
  EXPECT_EQ(doc->layout().documentScroll().y, 20);
  window->scrollTo(0, -50);  // clamped to the page
  EXPECT_EQ(doc->layout().documentScroll().y, 0);
  // The wheel scrolls too.
  SendMessageW(page.view->window(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-240)), MAKELPARAM(10, 10));
  // A negative wheel delta scrolls down, and -240 is two notches of 120. Just the direction is
  // checked, not the distance.
  EXPECT_GT(doc->layout().documentScroll().y, 0);
}

TEST_F(HostEvents, KeysReachTheBodyWithTheirCode) {
  std::vector<LONG> codes;
  // The handler sits on the document, so a key sent to the body arrives by bubbling.
  doc->put_onkeydown(Handler::Of([&] {
    CComPtr<IHTMLEventObj> e;
    window->get_event(&e);
    LONG code = 0;
    e->get_keyCode(&code);
    codes.push_back(code);
  }));
  SendMessageW(page.view->window(), WM_KEYDOWN, 'A', 0);
  SendMessageW(page.view->window(), WM_KEYDOWN, VK_F1, 0);
  // Both sends return after the window has handled the message, so the codes are there without
  // pumping the queue. They are virtual-key codes, so 'A' stands for the key itself.
  EXPECT_EQ(codes, (std::vector<LONG>{'A', VK_F1}));
}

}  // namespace

namespace {

TEST_F(HostEvents, TwoDPositionDragsAbsolutelyPositionedElementsAndOtherCommandsAnswer) {
  // Starts as true so that the false expected below must have been written by the query.
  VARIANT_BOOL state = VARIANT_TRUE;
  ASSERT_EQ(doc->queryCommandState(CComBSTR(u"2D-Position"), &state), S_OK);
  EXPECT_EQ(state, VARIANT_FALSE);
  // Without the command a drag moves nothing.
  page.Press({100, 70});
  page.Move({130, 90}, true);
  page.Release({130, 90});
  EXPECT_EQ(doc->layout().offsetRect(doc->elementById(u"a")).left, 20);

  VARIANT_BOOL done = VARIANT_FALSE;
  ASSERT_EQ(doc->execCommand(CComBSTR(u"2D-Position"), VARIANT_FALSE, CComVariant(true), &done), S_OK);
  EXPECT_EQ(done, VARIANT_TRUE);
  // Spelled with a small d on purpose: command names are matched without regard to case.
  doc->queryCommandState(CComBSTR(u"2d-position"), &state);
  EXPECT_EQ(state, VARIANT_TRUE);
  page.Press({30, 40});  // on #inner: its positioned container moves
  page.Move({40, 45}, true);
  page.Move({60, 100}, true);
  page.Release({60, 100});
  RECT moved = doc->layout().offsetRect(doc->elementById(u"a"));
  // The distance is counted from the press, not from the move that started the drag: 60 - 30 = 30
  // across and 100 - 40 = 60 down.
  EXPECT_EQ(moved.left, 20 + 30);
  EXPECT_EQ(moved.top, 30 + 60);
  // A drag the page cancels moves nothing.
  doc->put_ondragstart(Handler::Of([&] {
    CComPtr<IHTMLEventObj> e;
    window->get_event(&e);
    e->put_returnValue(CComVariant(false));
  }));
  // #a now starts at (50,90), so this point is on it and the drag would move it if the page did
  // not cancel.
  page.Press({100, 120});
  page.Move({150, 150}, true);
  page.Release({150, 150});
  // Still the 20 + 30 of the earlier drag.
  EXPECT_EQ(doc->layout().offsetRect(doc->elementById(u"a")).left, 50);

  EXPECT_EQ(doc->execCommand(CComBSTR(u"LiveResize"), VARIANT_FALSE, CComVariant(true), &done), S_OK);
  doc->queryCommandState(CComBSTR(u"LiveResize"), &state);
  EXPECT_EQ(state, VARIANT_TRUE);
  // The switch takes a boolean; a string is refused with E_INVALIDARG instead of being converted.
  EXPECT_EQ(doc->execCommand(CComBSTR(u"2D-Position"), VARIANT_FALSE, CComVariant(u"yes"), &done), E_INVALIDARG);
  // A command that is known but fails answers E_FAIL, which callers can tell from the
  // OLECMDERR_E_NOTSUPPORTED given for Bold below.
  EXPECT_EQ(doc->execCommand(CComBSTR(u"Print"), VARIANT_TRUE, CComVariant(), &done), E_FAIL);
  EXPECT_EQ(done, VARIANT_FALSE);
  EXPECT_EQ(doc->execCommand(CComBSTR(u"Bold"), VARIANT_FALSE, CComVariant(), &done), OLECMDERR_E_NOTSUPPORTED);
  EXPECT_EQ(doc->queryCommandState(CComBSTR(u"Bold"), &state), OLECMDERR_E_NOTSUPPORTED);
}

}  // namespace

namespace {

// A sink of the document's events recording the numbers it is invoked with.
class EventSink final : public CRefCounted, public IDispatch {
 public:
  QV_IUNKNOWN_MEMBERS
  HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    ids.push_back(id);
    // An error is returned after recording, as a sink does for events it does not implement. The
    // three events expected below show that this neither ends the connection nor stops later
    // events.
    return DISP_E_MEMBERNOTFOUND;
  }
  std::vector<DISPID> ids;

 private:
  HRESULT QueryInterfaceImpl(REFIID riid, void** ppv) {
    if (riid != IID_IUnknown && riid != IID_IDispatch) return E_NOINTERFACE;
    *ppv = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
  }
};

TEST_F(HostEvents, SinksAdvisedToTheDocumentsEventsHearEventsUntilUnadvised) {
  CComPtr<EventSink> sink(new EventSink);
  IUnknown* document = static_cast<IHTMLDocument2*>(doc.p);
  DWORD cookie = 0;
  ASSERT_EQ(AtlAdvise(document, sink, engine::DIID_HTMLDocumentEvents, &cookie), S_OK);
  EXPECT_NE(cookie, 0u);
  El(u"a")->put_onclick(Recorder("a"));
  page.Press({100, 70});
  page.Release({100, 70});
  // The sink hears mousedown and mouseup although the page has no handlers for them: events are
  // sent to it whether or not a handler property is set.
  EXPECT_EQ(sink->ids, (std::vector<DISPID>{DISPID_EVMETH_ONMOUSEDOWN, DISPID_EVMETH_ONMOUSEUP, DISPID_EVMETH_ONCLICK}));
  EXPECT_EQ(Who(), (std::vector<std::string>{"a:click"}));  // handlers run as before
  // A click whose bubbling was cancelled never reaches the document.
  sink->ids.clear();
  // Replaces the recorder on #a. Only the click is cancelled, so mousedown and mouseup still
  // bubble up to the document's sink.
  El(u"a")->put_onclick(Handler::Of([&] {
    CComPtr<IHTMLEventObj> e;
    window->get_event(&e);
    e->put_cancelBubble(VARIANT_TRUE);
  }));
  page.Press({100, 70});
  page.Release({100, 70});
  EXPECT_EQ(sink->ids, (std::vector<DISPID>{DISPID_EVMETH_ONMOUSEDOWN, DISPID_EVMETH_ONMOUSEUP}));

  ASSERT_EQ(AtlUnadvise(document, engine::DIID_HTMLDocumentEvents, cookie), S_OK);
  EXPECT_EQ(AtlUnadvise(document, engine::DIID_HTMLDocumentEvents, cookie), CONNECT_E_NOCONNECTION);
  sink->ids.clear();
  // A press alone is enough here, since it would have recorded a mousedown if the sink were still
  // connected.
  page.Press({100, 70});
  EXPECT_TRUE(sink->ids.empty());
  // Other event interfaces and sinks without IDispatch are refused.
  EXPECT_EQ(AtlAdvise(document, sink, IID_IHTMLEventObj, &cookie), CONNECT_E_NOCONNECTION);
  CComPtr<IConnectionPoint> point;
  CComQIPtr<IConnectionPointContainer> container(document);
  ASSERT_EQ(container->FindConnectionPoint(engine::DIID_HTMLDocumentEvents, &point), S_OK);
  // The interface is right this time, so the refusal comes from the sink: the point passed as its
  // own sink has no IDispatch to invoke.
  EXPECT_EQ(point->Advise(point, &cookie), CONNECT_E_CANNOTCONNECT);  // no IDispatch
}

}  // namespace
