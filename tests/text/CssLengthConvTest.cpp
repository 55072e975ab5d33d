/*
 * Checks the conversion of CSS lengths to pixels and of pixels back to percentages. The fixture
 * links three fake elements, root, parent and element, which answer the converter through services
 * registered for the fixture's life. Tests change the fakes between calls and expect the next
 * conversion to follow. The last argument of a conversion is a kind that selects what a percentage
 * or a grid fraction is measured against. Viewport units are tested with a real window.
 */
#include <gtest/gtest.h>

#include "platform/win/Styles.h"
#include "platform/win/Window.h"
#include "tests/text/FakePageElements.h"
#include "text/CssLengthConv.h"

namespace {

// A window standing for the design view's document window.
class DocumentWindow {
 public:
  DocumentWindow(int width, int height) {
    // A window class name can be registered only once per process, so the static makes later
    // windows reuse the first registration.
    static const bool registered = [] {
      WNDCLASSW wc{};
      wc.lpfnWndProc = DefWindowProcW;
      wc.lpszClassName = u"QvLengthTestDocument";
      return RegisterClassW(&wc) != 0;
    }();
    (void)registered;
    // A plain popup has no border or caption, so its client area is the full width and height that
    // the viewport tests count on.
    hwnd = CreateWindowExW(0, u"QvLengthTestDocument", u"", WS_POPUP, 0, 0, width, height, nullptr, nullptr,
                           nullptr, nullptr);
  }
  ~DocumentWindow() { DestroyWindow(hwnd); }
  HWND hwnd;
};

TEST(CssLengthConv, AbsoluteUnitsAtNinetySixDotsPerInch) {
  // The pixel figures below hold at 96 dots per inch only, for example 72 pt as 96 px.
  ASSERT_EQ(GetScreenDpiX(), 96);
  const struct {
    float value;
    const char16_t* unit;
    float pixels;
  } cases[] = {
      {1, u"in", 96},   {2.54f, u"cm", 96}, {25.4f, u"mm", 96}, {72, u"pt", 96},  {6, u"pc", 96},
      {10, u"px", 10},  {10, u" PX ", 10},  {1, u"\u00a0In", 96}, {5, u"q", 5},   {5, u"", 5},
      {5, nullptr, 5},  {-3, u"px", -3},
  };
  // Units match in any case and with blanks around them. An unknown, empty or null unit leaves the
  // number as it is.
  CCssLengthConv converter;
  for (const auto& c : cases)
    EXPECT_NEAR(converter.CssLengthToPixels(c.value, c.unit, 1), c.pixels, 1e-4) << CString(c.unit).ToUtf8();
  EXPECT_FLOAT_EQ(PointsFromPixels(96), 72);
}

TEST(CssLengthConv, ElementUnitsWithoutAnElementAnswerZero) {
  CCssLengthConv converter;
  for (const char16_t* unit : {u"%", u"em", u"ex", u"rem", u"vw", u"vh", u"vm", u"ch"})
    EXPECT_EQ(converter.CssLengthToPixels(50, unit, 1), 0) << CString(unit).ToUtf8();
  EXPECT_EQ(converter.CssLengthToPixels(2, u"fr", 1), 0);
  EXPECT_EQ(converter.CssLengthToPixels(2, u"fr", 3), 2);  // no fr reference: unchanged
  EXPECT_EQ(GetElementFontPixelSize(nullptr), 0);
}

class CssLengthConvWithElements : public ::testing::Test {
 protected:
  CssLengthConvWithElements() {
    root.points = 15;  // 20 px
    parent.parent = &root;
    parent.root = &root;
    parent.points = 9;  // 12 px
    parent.SetOffsetSize(400, 300);
    element.parent = &parent;
    element.root = &root;
    element.points = 24;  // 32 px
    element.SetOffsetSize(200, 100);
    converter.SetElement(&element);
  }
  // Members are destroyed in reverse order, so the converter lets go of its elements while the
  // fakes and services still exist.
  FakePageElementServices services;
  FakeElement root, parent, element;
  CCssLengthConv converter;
};

// Half of the element's own 200 by 100 box gives 100 for kind 1 and 50 for kind 2, and half its
// diagonal 111.8 for kind 3. Kind 5 takes the parent's 12 px font, kinds 6 and 7 the parent's 400
// by 300 box.
TEST_F(CssLengthConvWithElements, PercentagesTakeTheReferenceOfTheirKind) {
  const struct {
    int kind;
    float pixels;  // of 50%
  } cases[] = {
      {1, 100}, {2, 50}, {3, 111.80340f}, {4, 0.5f}, {5, 6}, {6, 200}, {7, 150}, {8, 50}, {0, 50},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(converter.CssLengthToPixels(50, u"%", c.kind), c.pixels, 1e-3) << "kind " << c.kind;

  // A size set in the style goes before the laid-out box: 50% is now 40 of 80, not 100 of 200.
  element.styleWidth = 80;
  parent.styleHeight = 60;
  EXPECT_FLOAT_EQ(converter.CssLengthToPixels(50, u"%", 1), 40);
  EXPECT_FLOAT_EQ(converter.CssLengthToPixels(50, u"%", 7), 30);
  EXPECT_FLOAT_EQ(converter.PixelsToPercent(20, 1), 25);
  // Kind 4 is measured against the scale, so 50 of 200 is 25 percent.
  converter.SetScale(200);
  EXPECT_FLOAT_EQ(converter.PixelsToPercent(50, 4), 25);
}

TEST_F(CssLengthConvWithElements, PercentagesWithoutParentOrStyleObject) {
  element.hasStyle = false;
  EXPECT_FLOAT_EQ(converter.CssLengthToPixels(50, u"%", 1), 50);  // unchanged
  element.hasStyle = true;
  // Kind 1 measures the element itself, yet without a parent the answer is 0.
  element.parent = nullptr;
  EXPECT_FLOAT_EQ(converter.CssLengthToPixels(50, u"%", 1), 0);
  EXPECT_FLOAT_EQ(converter.PixelsToPercent(50, 1), 0);
}

TEST_F(CssLengthConvWithElements, FontRelativeUnits) {
  EXPECT_FLOAT_EQ(converter.CssLengthToPixels(1.5f, u"em", 1), 48);
  // rem is the root element's font size, on any element.
  EXPECT_FLOAT_EQ(converter.CssLengthToPixels(2, u"rem", 1), 40);
  converter.SetElement(&root);
  // Set after SetElement, so the root has to be looked up during the conversion.
  root.root = &root;
  EXPECT_FLOAT_EQ(converter.CssLengthToPixels(1, u"rem", 1), 20);
  element.root = nullptr;
  converter.SetElement(&element);
  EXPECT_FLOAT_EQ(converter.CssLengthToPixels(1, u"rem", 1), 0);  // detached

  const float x = converter.GetXHeight();
  const float zero = converter.GetZeroWidth();
  // The exact widths depend on the font, so only loose bounds around the 32 px size are checked.
  EXPECT_GT(x, 5);
  EXPECT_LT(x, 32);
  EXPECT_GT(zero, 5);
  EXPECT_LT(zero, 32);
  EXPECT_FLOAT_EQ(converter.CssLengthToPixels(2, u"ex", 1), 2 * x);
  EXPECT_FLOAT_EQ(converter.CssLengthToPixels(2, u"ch", 1), 2 * zero);

  element.points = 48;
  EXPECT_GT(converter.GetXHeight(), x * 1.5f);
  element.hasFont = false;
  EXPECT_EQ(converter.GetXHeight(), 0);
}

TEST_F(CssLengthConvWithElements, ViewportUnitsUseTheDocumentWindow) {
  EXPECT_EQ(converter.CssLengthToPixels(10, u"vw", 1), 0);  // no document window
  DocumentWindow window(800, 600);
  ASSERT_NE(window.hwnd, nullptr);
  element.window = window.hwnd;
  EXPECT_FLOAT_EQ(converter.CssLengthToPixels(10, u"vw", 1), 80);
  EXPECT_FLOAT_EQ(converter.CssLengthToPixels(10, u"vh", 1), 60);
  // Takes the smaller side of the window: 10 percent of 600, not of 800.
  EXPECT_FLOAT_EQ(converter.CssLengthToPixels(10, u"vm", 1), 60);
  RECT view{};
  converter.GetViewRect(view);
  EXPECT_EQ(view.right, 800);
  EXPECT_FLOAT_EQ(GetElementFontPixelSize(&element), 32);
}

TEST_F(CssLengthConvWithElements, FractionsOfTheGrid) {
  // Kind 1 multiplies by the column fraction (2 x 120) and kind 2 by the row fraction (2 x 40);
  // kind 4 has none and leaves the number alone.
  element.isGrid = true;
  element.columnFr = 120;
  element.rowFr = 40;
  EXPECT_FLOAT_EQ(converter.CssLengthToPixels(2, u"fr", 1), 240);
  EXPECT_FLOAT_EQ(converter.CssLengthToPixels(2, u"FR", 2), 80);
  EXPECT_FLOAT_EQ(converter.CssLengthToPixels(2, u"fr", 4), 2);
}

TEST_F(CssLengthConvWithElements, HeldElementsAreReleased) {
  {
    CCssLengthConv other;
    other.SetElement(&element);
    // The percentage needs the parent and rem needs the root, so these two calls make the
    // converter fetch both, and leaving the block must give them back.
    other.CssLengthToPixels(50, u"%", 6);
    other.CssLengthToPixels(1, u"rem", 6);
  }
  // The fixture's own converter holds the element too, so the counts can reach zero only after
  // this.
  converter.SetElement(nullptr);
  EXPECT_EQ(element.references, 0);
  EXPECT_EQ(parent.references, 0);
  EXPECT_EQ(root.references, 0);
}

}  // namespace
