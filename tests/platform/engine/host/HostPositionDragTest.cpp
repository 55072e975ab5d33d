// A drag with 2D-Position on moves the nearest absolutely positioned element: its border box
// follows the pointer, and a behaviour of that element answering IHTMLEditHost decides the
// rectangle it ends in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/com/ComBSTR.h"
#include "platform/com/ComVariant.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/layout/LayoutView.h"
#include "platform/engine/paint/BehaviorInterfaces.h"
#include "platform/engine/style/StyleInterfaces.h"
#include "platform/mfc/String.h"
#include "tests/platform/engine/HostTestUtil.h"

using namespace hosttest;

namespace {

// #a: border box at (20,30), 110 x 60. #m: left 20, top 150 with a 10-px margin, so its
// border box stands at (30,160).
constexpr const char* kHostPositionDragPage =
    "<body style='margin:0'>"
    "<div id=a style='position:absolute;left:20px;top:30px;width:100px;height:50px;border:5px solid red'>"
    "<span id=inner style='display:block;width:20px;height:20px'></span></div>"
    "<div id=m style='position:absolute;left:20px;top:150px;width:50px;height:20px;margin:10px'></div>"
    "<div id=b style='position:absolute;left:200px;top:30px;width:50px;height:50px'></div></body>";

// Reads what the drag wrote into the style attribute, as opposed to where layout put the box. A
// missing style or a value that is not a string gives an empty string, which then fails the
// comparison with a px value.
std::string InlineValue(IHTMLElement* element, const char16_t* property) {
  CComPtr<IHTMLStyle> style;
  element->get_style(&style);
  CComVariant value;
  if (style) style->getAttribute(CComBSTR(property), 0, &value);
  return value.vt == VT_BSTR && value.bstrVal ? Utf16ToUtf8(CString(value.bstrVal).str()) : "";
}

// A behaviour that snaps the dragged rectangle to a grid, or refuses, and records what it saw.
class SnapBehavior final : public IElementBehaviorFactory, public IElementBehavior, public IHTMLEditHost {
 public:
  enum class Mode { Grid, Fail };
  explicit SnapBehavior(Mode mode) : m_mode(mode) {}

  // One request as it arrived: the rectangle is a copy taken before SnapRect changes it, so the
  // tests can check the engine's proposal.
  struct Call {
    std::string id;
    RECT rect;
    ELEMENT_CORNER handle;
  };
  std::vector<Call> calls;

  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    // Three bases each bring their own IUnknown, so one of them has to be picked. Answering with
    // the factory's pointer each time keeps the object's COM identity the same whichever interface
    // was asked.
    if (riid == IID_IUnknown || riid == IID_IElementBehaviorFactory) *ppv = static_cast<IElementBehaviorFactory*>(this);
    else if (riid == IID_IElementBehavior) *ppv = static_cast<IElementBehavior*>(this);
    else if (riid == IID_IHTMLEditHost) *ppv = static_cast<IHTMLEditHost*>(this);
    else {
      *ppv = nullptr;
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++m_refs; }
  ULONG Release() override {
    // The count is copied out first because m_refs is gone once the object has deleted itself.
    const ULONG left = --m_refs;
    if (!left) delete this;
    return left;
  }
  HRESULT FindBehavior(BSTR, BSTR, IElementBehaviorSite*, IElementBehavior** out) override {
    // The factory hands out itself as the behaviour, so the calls land in the very object the test
    // holds. QueryInterface adds the reference the caller receives.
    return QueryInterface(IID_IElementBehavior, reinterpret_cast<void**>(out));
  }
  HRESULT Init(IElementBehaviorSite*) override { return S_OK; }
  HRESULT Notify(LONG, VARIANT*) override { return S_OK; }
  HRESULT Detach() override { return S_OK; }

  // Records the proposal before touching it, then either refuses with a useless rectangle or moves
  // the corner to the grid and returns a wrong width on purpose.
  HRESULT SnapRect(IHTMLElement* element, RECT* rect, ELEMENT_CORNER handle) override {
    CComBSTR id;
    if (element) element->get_id(&id);
    calls.push_back({Utf16ToUtf8(CString(id).str()), *rect, handle});
    if (m_mode == Mode::Fail) {
      // What a refusing behaviour left in the rectangle does not count.
      *rect = RECT{0, 0, 1, 1};
      return E_FAIL;
    }
    // Rounds to the nearest ten by integer division: 37 gives 42 / 10 * 10 = 40, and 53 gives 50.
    // This holds for values from zero up, as in the cases here.
    const auto snap = [](LONG v) { return (v + 5) / 10 * 10; };
    // Measured before left and top are snapped; afterwards the differences would include the
    // shift.
    const LONG width = rect->right - rect->left, height = rect->bottom - rect->top;
    rect->left = snap(rect->left);
    rect->top = snap(rect->top);
    // The size a behaviour gives is not the engine's business in a move.
    rect->right = rect->left + width + 7;
    rect->bottom = rect->top + height;
    return S_OK;
  }

 private:
  Mode m_mode;
  // Starts at one, the creator's own reference, which has to be adopted and not added to.
  ULONG m_refs = 1;
};

// Each case loads the page anew and drags from press to the end point. The box moves by the
// pointer's way: (30,40) to (47,63) is 17 right and 23 down, so #a goes from (20,30) to (37,53),
// and its 110 x 60 box makes the proposal 37,53,147,113. The grid then turns the corner into
// (40,50).
TEST(HostPositionDrag, TheBorderBoxFollowsThePointerWhereTheElementsBehaviourLetsIt) {
  // OnOther puts a grid behaviour on #b while another element is dragged.
  enum class Hook { None, Grid, Fail, OnOther };
  struct Case {
    const char* what;
    Hook hook;
    const char16_t* dragged;
    POINT press, to;
    POINT offset;           // the border box's offsetLeft and offsetTop afterwards
    // These differ from offset by the margin: #m with its border box at 47 gets left 37, since the
    // 10px margin lies between the two.
    const char* left;       // the inline left and top written
    const char* top;
    // Left empty, its right edge is 0, and the checks below read that as a hook that must not have
    // been asked.
    RECT proposed;          // what the hook saw last (when it was asked)
  };
  const Case cases[] = {
      {"no behaviour: the pointer's way", Hook::None, u"a", {30, 40}, {47, 63}, {37, 53}, "37px", "53px", {}},
      {"a grid behaviour snaps the place, not the size", Hook::Grid, u"a", {30, 40}, {47, 63}, {40, 50}, "40px", "50px",
       {37, 53, 147, 113}},
      {"a refusing behaviour leaves the proposal", Hook::Fail, u"a", {30, 40}, {47, 63}, {37, 53}, "37px", "53px",
       {37, 53, 147, 113}},
      {"a behaviour of another element is not asked", Hook::OnOther, u"a", {30, 40}, {47, 63}, {37, 53}, "37px", "53px",
       {}},
      {"a press inside moves the positioned container", Hook::Grid, u"a", {30, 40}, {93, 19}, {80, 10}, "80px", "10px",
       {83, 9, 193, 69}},
      {"the margin stays outside the border box", Hook::None, u"m", {40, 170}, {57, 193}, {47, 183}, "37px", "173px", {}},
      {"a snapped element with a margin", Hook::Grid, u"m", {40, 170}, {57, 193}, {50, 180}, "40px", "170px",
       {47, 183, 97, 203}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ShownPage page;
    CComPtr<engine::Document> doc = page.Open(FileUrl(WritePage("position_drag.html", kHostPositionDragPage)));
    ASSERT_NE(doc, nullptr);
    VARIANT_BOOL done = VARIANT_FALSE;
    // The mode is switched on before the press, so the whole drag runs under it.
    ASSERT_EQ(doc->execCommand(CComBSTR(u"2D-Position"), VARIANT_FALSE, CComVariant(true), &done), S_OK);

    SnapBehavior* behavior = nullptr;
    CComPtr<IUnknown> keep;
    if (c.hook != Hook::None) {
      behavior = new SnapBehavior(c.hook == Hook::Fail ? SnapBehavior::Mode::Fail : SnapBehavior::Mode::Grid);
      // Attach takes over the reference the object was born with. It keeps the raw behavior
      // pointer valid for the checks at the end, whatever the engine releases.
      keep.Attach(static_cast<IElementBehaviorFactory*>(behavior));
      CComPtr<IHTMLElement2> carrier;
      doc->elementById(c.hook == Hook::OnOther ? u"b" : c.dragged)->QueryInterface(IID_IHTMLElement2,
                                                                                    reinterpret_cast<void**>(&carrier));
      // The cast goes through the factory base because a direct one to IUnknown would be
      // ambiguous.
      CComVariant factory(static_cast<IUnknown*>(static_cast<IElementBehaviorFactory*>(behavior)));
      LONG cookie = 0;
      ASSERT_EQ(carrier->addBehavior(CComBSTR(u"snap"), &factory, &cookie), S_OK);
    }

    page.Press(c.press);
    // A short first step, then the rest of the way. With a hook in place these two moves account
    // for the two calls expected below; press and release add none.
    page.Move({c.press.x + 5, c.press.y + 5}, true);
    page.Move(c.to, true);
    page.Release(c.to);

    engine::Element* dragged = doc->elementById(c.dragged);
    const RECT now = doc->layout().offsetRect(dragged);
    EXPECT_EQ(now.left, c.offset.x);
    EXPECT_EQ(now.top, c.offset.y);
    EXPECT_EQ(InlineValue(dragged, u"left"), c.left);
    EXPECT_EQ(InlineValue(dragged, u"top"), c.top);
    if (!behavior) continue;
    if (c.proposed.right == 0) {
      EXPECT_TRUE(behavior->calls.empty());
      continue;
    }
    // Asked at each step of the drag, about the dragged element, for a move.
    ASSERT_EQ(behavior->calls.size(), 2u);
    EXPECT_EQ(behavior->calls.back().id, Utf16ToUtf8(c.dragged));
    EXPECT_EQ(behavior->calls.back().handle, ELEMENT_CORNER_NONE);
    // The last call holds the proposal for the end point. It is the unsnapped place, which shows
    // that the second step starts from the pointer's way and not from the first snapped result.
    const RECT& seen = behavior->calls.back().rect;
    EXPECT_EQ(seen.left, c.proposed.left);
    EXPECT_EQ(seen.top, c.proposed.top);
    EXPECT_EQ(seen.right, c.proposed.right);
    EXPECT_EQ(seen.bottom, c.proposed.bottom);
    // The grid behaviour answered a width 7 larger and the refusing one a width of 1, yet the box
    // must keep the width it was proposed with.
    EXPECT_EQ(now.right - now.left, seen.right - seen.left);
  }
}

}  // namespace
