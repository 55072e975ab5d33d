// The own selection and the drop caret in a design view showing a real page: the highlight and
// the caret drawn where the selection is (pixels of the captured page window), typing, HTML and
// deletion at the selection, the sync requests, and the drop caret placed at pointer positions.
#include <cairo.h>

#include <fstream>
#include <sstream>

#include "design/DragCaret.h"
#include "document/MarkupPtr.h"
#include "platform/display/WindowCapture.h"
#include "tests/design/DesignInputFixture.h"

using namespace designtest;

namespace {

// The controller's part the selection sees: the view, and counts of what was asked of the frame.
class Owner : public ISelOwner {
 public:
  explicit Owner(CHtmlView* view) : view(view) {}
  CHtmlView* GetSelView() override { return view; }
  void RequestDesignToSource() override { ++syncs; }
  void RecordDesignLocation(IHTMLDOMRange*) override { ++locations; }
  CHtmlView* view;
  int syncs = 0;
  int locations = 0;
};

constexpr uint32_t kSelGreen = 0x008000, kSelBlue = 0x0000FF, kYellow = 0xFFFF00;

struct SelPixels {
  explicit SelPixels(HWND window) : surface((PumpPending(), CaptureWindow(window))) {}
  ~SelPixels() {
    if (surface) cairo_surface_destroy(surface);
  }
  SelPixels(const SelPixels&) = delete;
  SelPixels& operator=(const SelPixels&) = delete;
  uint32_t at(int x, int y) const {
    auto* row = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface) +
                                                  y * cairo_image_surface_get_stride(surface));
    return row[x] & 0xFFFFFF;
  }
  // SelPixels of the colour in the rows [top, bottom), with the leftmost and rightmost column.
  int Count(uint32_t colour, int top, int bottom, int* left = nullptr, int* right = nullptr) const {
    cairo_surface_flush(surface);
    const int width = cairo_image_surface_get_width(surface);
    int n = 0, lo = width, hi = -1;
    for (int y = top; y < bottom; ++y)
      for (int x = 0; x < width; ++x)
        if (at(x, y) == colour) ++n, lo = std::min(lo, x), hi = std::max(hi, x);
    if (left) *left = lo;
    if (right) *right = hi;
    return n;
  }
  cairo_surface_t* surface;
};

class SelTest : public DesignViewPage {
 protected:
  void SetUp() override {
    DesignViewPage::SetUp();
    std::ifstream in(std::string(QV_FIXTURES) + "/design/highlight-page.html", std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    Show(bytes.str());
    owner = std::make_unique<Owner>(view);
  }
  void TearDown() override {
    owner.reset();
    DesignViewPage::TearDown();
  }
  DRange Chars(const char16_t* id, int from, int to) {
    DRange range;
    range.CreateForNode(TextOf(id));
    range.SetStart(DPoint(TextOf(id), from));
    range.SetEnd(DPoint(TextOf(id), to));
    return range;
  }
  // Where the element's first line lies in the page window: its top and bottom.
  std::pair<int, int> Rows(const char16_t* id) {
    LONG top = 0, height = 0;
    El(id)->get_offsetTop(&top);
    El(id)->get_offsetHeight(&height);
    return {top, top + std::min<LONG>(height, 18)};
  }
  std::unique_ptr<Owner> owner;
};

TEST_F(SelTest, TextShowsGreenWhereItIsAndACaretIsTheBarAtTheActiveEnd) {
  CSel sel(owner.get());
  sel.SetRange(Chars(u"p1", 6, 10), 1);  // "bold"
  EXPECT_EQ(1, owner->syncs);
  EXPECT_EQ(1, owner->locations);
  const auto [top, bottom] = Rows(u"p1");
  int left = 0, right = 0;
  {
    SelPixels picture(PageWindow());
    ASSERT_NE(nullptr, picture.surface);
    cairo_surface_write_to_png(picture.surface, "own-selection.png");
    EXPECT_GT(picture.Count(kSelGreen, top, bottom, &left, &right), 0);
    EXPECT_EQ(0, picture.Count(kSelBlue, 0, 100));
    EXPECT_EQ(0, picture.Count(kSelGreen, bottom, 100)) << "the second line is not selected";
  }
  // "Hello " stands before the highlight: the same span placed as a caret at its start is the
  // engine's bar where the green began, and at its end (the active end) where the green ended.
  CComQIPtr<IDisplayServices> services(static_cast<IHTMLDocument2*>(Page()));
  ASSERT_TRUE(services);
  CComPtr<IHTMLCaret> bar;
  services->GetCaret(&bar);
  ASSERT_TRUE(bar);
  auto barAt = [&bar](POINT& at) {
    BOOL visible = FALSE;
    bar->IsVisible(&visible);
    bar->GetLocation(&at, FALSE);
    return visible != FALSE;
  };
  sel.SetRange(Chars(u"p1", 6, 6), 0);
  EXPECT_EQ(1, owner->syncs) << "no notify, no sync";
  {
    SelPixels picture(PageWindow());
    cairo_surface_write_to_png(picture.surface, "own-caret.png");
    EXPECT_EQ(0, picture.Count(kSelGreen, 0, 100));
    EXPECT_EQ(0, picture.Count(kSelBlue, 0, 100)) << "no character highlighted as if selected";
    POINT at{};
    ASSERT_TRUE(barAt(at));
    EXPECT_NEAR(left, at.x, 2);
  }
  sel.SetRange(Chars(u"p1", 6, 10), 0);
  sel.SetStartActive(0);
  sel.HideHighlight();
  sel.ShowCaret();
  {
    POINT at{};
    ASSERT_TRUE(barAt(at));
    EXPECT_NEAR(right + 1, at.x, 2) << "the caret stands behind the end";
  }
  sel.HideAll();
  SelPixels picture(PageWindow());
  EXPECT_EQ(0, picture.Count(kSelBlue, 0, 100) + picture.Count(kSelGreen, 0, 100));
  POINT at{};
  EXPECT_FALSE(barAt(at));
}

TEST_F(SelTest, ASelectionOfControlCharactersOnlyShowsAsACaret) {
  El(u"p2")->put_innerHTML(CComBSTR(u"ab\tcd"));
  CSel sel(owner.get());
  sel.SetRange(Chars(u"p2", 2, 3), 0);
  EXPECT_EQ(0, sel.HasText());
  EXPECT_FALSE(sel.highlight.HasSegment());
  EXPECT_EQ(1, sel.caret.barShown) << "the caret's bar";
  sel.SetRange(Chars(u"p2", 1, 3), 0);  // "b\t": a letter counts
  EXPECT_EQ(1, sel.HasText());
  EXPECT_TRUE(sel.highlight.HasSegment());
  EXPECT_EQ(0, sel.caret.barShown);
  EXPECT_FALSE(sel.caret.HasSegment());
}

TEST_F(SelTest, TypingOverASelectionInsertsBeforeItAndKeepsIt) {
  CSel sel(owner.get());
  sel.SetRange(Chars(u"p1", 6, 10), 0);
  sel.InsertChar(u'X');
  EXPECT_EQ("Hello Xbold world", InnerUtf8(u"p1"));
  DPoint start, end;
  sel.range.GetStart(start);
  sel.range.GetEnd(end);
  EXPECT_TRUE(start.Equals(end)) << "a caret";
  EXPECT_EQ(7, start.offset) << "behind the new character";
  // Control characters never reach the page.
  for (WCHAR c : {WCHAR(0x1B), WCHAR(u'\t'), WCHAR(0x01), WCHAR(0x7F)}) sel.InsertChar(c);
  EXPECT_EQ("Hello Xbold world", InnerUtf8(u"p1"));
  EXPECT_EQ(0, owner->syncs) << "the callers re-show and notify";
}

TEST_F(SelTest, DeletingAlwaysAsksForTheSyncAndInsertedHtmlLeavesNoMarker) {
  CSel sel(owner.get());
  sel.SetRange(Chars(u"p1", 5, 5), 0);
  sel.DeleteContents(0);
  EXPECT_EQ("Hello bold world", InnerUtf8(u"p1"));
  EXPECT_EQ(1, owner->syncs);
  sel.SetRange(Chars(u"p1", 5, 10), 0);
  sel.DeleteContents(1);
  EXPECT_EQ("Hello world", InnerUtf8(u"p1"));
  EXPECT_EQ(2, owner->syncs);

  sel.SetRange(Chars(u"p1", 5, 5), 0);
  sel.InsertHtml(u"<b id=\"new\">big</b>");
  EXPECT_EQ("Hello<b id=\"new\">big</b> world", InnerUtf8(u"p1"));
  EXPECT_EQ(nullptr, El(u"InsertHtmlJustLeft_Owning_Pointer"));
  // The caret stands just behind the inserted element.
  CComPtr<IHTMLDOMNode> after;
  sel.range.GetNodeAfterStart(&after);
  CMarkupPtr caret;
  sel.GetActivePointer(caret);
  CElementPtr left;
  caret.GetElementLeft(&left.m_element);
  ASSERT_FALSE(left.IsEmpty());
  EXPECT_EQ(CString(u"new"), left.GetId());
}

TEST_F(SelTest, TheDropCaretFollowsThePointerAndIsFoundInTheSelection) {
  CSel sel(owner.get());
  CDragCaret drop(owner.get());
  // Opened without a range: only the flag changes; the next move shows it.
  drop.Open();
  EXPECT_EQ(1, drop.IsOpen());
  EXPECT_FALSE(drop.highlight.HasSegment());

  const auto [top, bottom] = Rows(u"p1");
  int lastOffset = -1;
  for (int x : {3, 30, 60, 90}) {
    SCOPED_TRACE(x);
    drop.MoveToPoint(x, top + 5);
    ASSERT_TRUE(drop.highlight.HasSegment());
    DPoint at;
    drop.range.GetStart(at);
    EXPECT_GT(at.offset, lastOffset) << "further right, further on in the text";
    lastOffset = at.offset;
    SelPixels picture(PageWindow());
    if (x == 60) cairo_surface_write_to_png(picture.surface, "drop-caret.png");
    int left = 0, right = 0;
    ASSERT_GT(picture.Count(kYellow, top, bottom, &left, &right), 0);
    // The pointer goes to the character boundary nearest the point; the caret covers the
    // character after it.
    EXPECT_NEAR(left, x, 8);
    EXPECT_LT(right - left, 16) << "one character";
  }
  EXPECT_EQ(0, owner->locations) << "the drop caret records no location";

  // The drop point inside the selection, at either end of it, and outside.
  sel.SetRange(Chars(u"p1", 6, 10), 0);
  struct {
    int offset;
    int inside;
  } const cases[] = {{5, 0}, {6, 1}, {8, 1}, {10, 1}, {11, 0}};
  for (const auto& c : cases) {
    drop.SetRange(Chars(u"p1", c.offset, c.offset), 0);
    EXPECT_EQ(c.inside, DropCaretInSelection(sel, drop)) << c.offset;
  }
  drop.Close();
  EXPECT_EQ(0, drop.IsOpen());
  EXPECT_FALSE(drop.highlight.HasSegment());
  SelPixels picture(PageWindow());
  EXPECT_EQ(0, picture.Count(kYellow, 0, 100));
}

}  // namespace
