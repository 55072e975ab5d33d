// Sinks advised to an element's events (what element behaviours connect to) hear the events
// that pass the element, with the current event object, until they are unadvised.
#include <gtest/gtest.h>

#include "platform/com/ConnectionPoints.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/host/ElementEventPoint.h"
#include "tests/platform/engine/HostTestUtil.h"

using namespace hosttest;

namespace {

// #inner fills the top left 50x50 of #outer, so a press at (10,10) hits #inner and passes #outer
// as it bubbles. #other starts at y 150 outside #outer, so a press at (10,160) misses #outer
// entirely.
constexpr const char* kHostElementEventsPage =
    "<body style='margin:0'>"
    "<div id=outer style='position:absolute;left:0;top:0;width:200px;height:100px'>"
    "<div id=inner style='width:50px;height:50px'></div></div>"
    "<div id=other style='position:absolute;left:0;top:150px;width:200px;height:50px'></div></body>";

// Records the numbers it is invoked with and whether an event object came along.
class ElementSink final : public CRefCounted, public IDispatch {
 public:
  QV_IUNKNOWN_MEMBERS
  HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  // An event object counts only when it comes as the single argument, typed VT_DISPATCH, and
  // answers IHTMLEventObj. Anything else still records the number, with false beside it, so the
  // two vectors stay the same length.
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) override {
    ids.push_back(id);
    CComQIPtr<IHTMLEventObj> event(params && params->cArgs == 1 && params->rgvarg[0].vt == VT_DISPATCH
                                       ? params->rgvarg[0].pdispVal
                                       : nullptr);
    withEvent.push_back(event != nullptr);
    // Runs after both records are made, so a callback that unadvises the sink cannot lose the call
    // that triggered it.
    if (onInvoke) onInvoke();
    return S_OK;
  }
  std::vector<DISPID> ids;
  std::vector<bool> withEvent;
  std::function<void()> onInvoke;

 private:
  // The events interface itself is refused here, so a connection point has to accept this sink on
  // IDispatch alone and call it through Invoke.
  HRESULT QueryInterfaceImpl(REFIID riid, void** ppv) {
    if (riid != IID_IUnknown && riid != IID_IDispatch) return E_NOINTERFACE;
    *ppv = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
  }
};

// The interface number element behaviours advise with.
const IID kElementEvents = {0x3050f25b, 0x98b5, 0x11cf, {0xbb, 0x82, 0x00, 0xaa, 0x00, 0xbd, 0xce, 0x0b}};

class HostElementEvents : public ::testing::Test {
 protected:
  void SetUp() override {
    doc = page.Open(FileUrl(WritePage("host_element_events.html", kHostElementEventsPage)));
    ASSERT_NE(doc, nullptr);
  }
  IUnknown* El(const char16_t* id) { return static_cast<IHTMLElement*>(doc->elementById(id)); }

  // Declared before doc and so destroyed after it: the document reference is dropped while the
  // page still exists.
  ShownPage page;
  CComPtr<engine::Document> doc;
};

TEST_F(HostElementEvents, SinkOfAnAncestorHearsBubblingEventsWithTheEventObjectUntilUnadvised) {
  CComPtr<ElementSink> sink(new ElementSink);
  DWORD cookie = 0;
  ASSERT_EQ(AtlAdvise(El(u"outer"), sink, kElementEvents, &cookie), S_OK);
  EXPECT_NE(cookie, 0u);
  page.Press({10, 10});  // on #inner, inside #outer
  page.Release({10, 10});
  // The press gives mousedown; the release on the same element gives mouseup and then click. The
  // target of all three is #inner, so #outer's sink hears them through bubbling.
  EXPECT_EQ(sink->ids, (std::vector<DISPID>{DISPID_EVMETH_ONMOUSEDOWN, DISPID_EVMETH_ONMOUSEUP, DISPID_EVMETH_ONCLICK}));
  EXPECT_EQ(sink->withEvent, (std::vector<bool>{true, true, true}));
  // Events of another element do not reach it.
  sink->ids.clear();
  page.Press({10, 160});
  EXPECT_TRUE(sink->ids.empty());

  ASSERT_EQ(AtlUnadvise(El(u"outer"), kElementEvents, cookie), S_OK);
  // The first call used up the cookie, so repeating it finds no connection.
  EXPECT_EQ(AtlUnadvise(El(u"outer"), kElementEvents, cookie), CONNECT_E_NOCONNECTION);
  page.Press({10, 10});
  EXPECT_TRUE(sink->ids.empty());
}

TEST_F(HostElementEvents, ContainerKeepsTheElementsIdentityAndRefusesOtherInterfaces) {
  CComQIPtr<IConnectionPointContainer> container(El(u"outer"));
  ASSERT_TRUE(container);
  CComPtr<IUnknown> a, b;
  // COM identity is defined on the pointer that QueryInterface returns for IID_IUnknown, so both
  // sides are asked for it instead of comparing interface pointers directly.
  container->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&a));
  El(u"outer")->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&b));
  EXPECT_EQ(a.p, b.p);
  CComPtr<IConnectionPoint> point;
  EXPECT_EQ(container->FindConnectionPoint(IID_IHTMLEventObj, &point), CONNECT_E_NOCONNECTION);
  ASSERT_EQ(container->FindConnectionPoint(engine::DIID_HTMLElementEvents2, &point), S_OK);
  DWORD cookie = 0;
  // The connection point is passed as its own sink because it is an object at hand that lacks
  // IDispatch.
  EXPECT_EQ(point->Advise(point, &cookie), CONNECT_E_CANNOTCONNECT);  // no IDispatch
}

TEST_F(HostElementEvents, SinkThatUnadvisesItselfWhileInvokedIsSafe) {
  CComPtr<ElementSink> sink(new ElementSink);
  DWORD cookie = 0;
  ASSERT_EQ(AtlAdvise(El(u"inner"), sink, kElementEvents, &cookie), S_OK);
  // The connection is dropped in the middle of its own Invoke. The test's CComPtr still holds a
  // reference, so the sink outlives the call and its records can be read afterwards.
  sink->onInvoke = [&] { AtlUnadvise(El(u"inner"), kElementEvents, cookie); };
  page.Press({10, 10});
  page.Release({10, 10});
  // The mouseup and click that the release brings are missing because the connection ended during
  // mousedown.
  EXPECT_EQ(sink->ids, (std::vector<DISPID>{DISPID_EVMETH_ONMOUSEDOWN}));
}

}  // namespace
