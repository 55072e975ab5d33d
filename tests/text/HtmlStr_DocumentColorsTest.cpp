/*
 * Checks how CollectDocumentColors takes over the colours of a page. It asks the source in
 * g_documentColorSource, here a FakePage set by the fixture, for colour texts and turns them into
 * a sorted array. If the source returns FALSE or there is none, the array keeps what it had.
 */
#include <gtest/gtest.h>

#include <vector>

#include "text/IDocumentColorSource.h"
#include "text/HtmlStr.h"
#include "text/StrArray.h"

namespace {

class FakePage : public IDocumentColorSource {
 public:
  BOOL CollectPageColors(const CHtmlStr& names, CStrArray& colors) override {
    // Noted before the hasHtml check, so it is recorded even when the page reports no HTML.
    namesHeld = names.Colors().GetSize();
    if (!hasHtml) return FALSE;
    for (const char16_t* c : texts) colors.AddStr(c);
    return TRUE;
  }
  bool hasHtml = true;
  std::vector<const char16_t*> texts;
  INT_PTR namesHeld = -1;
};

class DocumentColors : public ::testing::Test {
 protected:
  FakePage page;
  ScopedServiceOverride<IDocumentColorSource*> shown{g_documentColorSource, &page};
};

TEST_F(DocumentColors, PageColoursReplaceTheArraySortedByValue) {
  // The two blank texts are dropped. Values hold red in the lowest byte, so red (0xFF) sorts
  // before green (0x8000) and blue (0xFF0000).
  page.texts = {u" #00f ", u"red", u"", u"  ", u"rgb(0,128,0)", u"White"};
  CHtmlStr buffer;
  buffer.EnsureColorNames();
  buffer.CollectDocumentColors();
  EXPECT_EQ(page.namesHeld, 147);  // recognised with a buffer whose names are built
  const CHtmlStr::CColAr& colors = buffer.Colors();
  ASSERT_EQ(colors.GetSize(), 4);
  EXPECT_EQ(colors[0].name, CString(u"red"));
  EXPECT_EQ(colors[0].value, 0x000000FFu);
  EXPECT_EQ(colors[1].name, CString(u"rgb(0,128,0)"));
  EXPECT_EQ(colors[2].name, CString(u"#00f"));
  EXPECT_EQ(colors[3].name, CString(u"White"));
  EXPECT_EQ(colors[3].value, 0x00FFFFFFu);
}

TEST_F(DocumentColors, APageWithoutColoursGivesAnEmptyArray) {
  CHtmlStr buffer;
  // Filling the array first makes the zero below prove that old colours were removed.
  buffer.MakeWebSafePalette();
  buffer.CollectDocumentColors();
  EXPECT_EQ(buffer.Colors().GetSize(), 0);
}

TEST_F(DocumentColors, NoHtmlElementLeavesTheArrayAsItWas) {
  page.hasHtml = false;
  page.texts = {u"red"};
  CHtmlStr buffer;
  buffer.MakeWebSafePalette();
  buffer.CollectDocumentColors();
  EXPECT_EQ(buffer.Colors().GetSize(), 216);
}

TEST(DocumentColorsWithoutPage, NothingChanges) {
  CHtmlStr buffer;
  buffer.MakeWebSafePalette();
  buffer.CollectDocumentColors();
  EXPECT_EQ(buffer.Colors().GetSize(), 216);
}

}  // namespace
