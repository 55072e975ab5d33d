// Attribute lists whose formats are worked out once: for any mix of attributes, what they add
// to a batch (after a format of the same range, which they may combine with) sets the text as
// the attributes added one by one do, for the list itself and for a list that borrows from it;
// a list changed after its formats were worked out adds what it holds.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "RichSViewFixture.h"
#include "source/PasteAttr.h"
#include "source/RichAttr.h"

namespace {

using Declarations = std::vector<std::pair<const char16_t*, const char16_t*>>;

class RichAttrsPreparedTest : public RichSViewTest {
 protected:
  // The text's formats after a blue range and `add`'s formats of [2, 8), character by
  // character, and the line spacing of the paragraphs.
  std::vector<std::string> FormatsAfter(const std::function<void(CRichFormatBatch&)>& add, size_t* steps) {
    SetText(u"0123456789\r\nabcdefghij");
    CRichFormatBatch batch;
    CHARFORMAT2 blue{};
    blue.cbSize = sizeof blue;
    blue.dwMask = CFM_COLOR;
    blue.crTextColor = RGB(0, 0, 255);
    batch.AddChar(2, 8, blue);
    add(batch);
    *steps = batch.StepCount();
    batch.Send(&view);
    std::vector<std::string> out;
    for (LONG i = 0; i < 21; ++i) {
      const CHARFORMAT2 f = FormatAt(i, i + 1);
      out.push_back(std::to_string(f.crTextColor) + "/" + std::to_string(f.crBackColor) + "/" +
                    std::to_string(f.dwEffects & (CFE_BOLD | CFE_ITALIC | CFE_UNDERLINE | CFE_AUTOBACKCOLOR)) + "/" +
                    std::to_string(f.yHeight) + "/" + std::to_string(f.bUnderlineType) + "/" + U8(f.szFaceName));
    }
    for (LONG at : {0, 15}) {
      Select(at, at);
      PARAFORMAT2 pf{};
      pf.cbSize = sizeof pf;
      view.GetParaFormat(pf);
      out.push_back("para " + std::to_string(pf.bLineSpacingRule) + "/" + std::to_string(pf.dyLineSpacing));
    }
    return out;
  }

  static std::string U8(const char16_t* s) {
    std::string out;
    for (; *s; ++s) out += *s < 0x80 ? static_cast<char>(*s) : '?';
    return out;
  }
};

TEST_F(RichAttrsPreparedTest, PreparedFormatsSetTheTextAsTheAttributesOneByOne) {
  const Declarations lists[] = {
      {{u"color", u"#ff0000"}, {u"font-weight", u"bold"}, {u"font-size", u"14pt"}},
      {{u"color", u"green"}, {u"line-height", u"20pt"}, {u"font-style", u"italic"}, {u"background-color", u"yellow"}},
      {{u"text-decoration", u"underline wavy red"}, {u"font-family", u"Arial"}, {u"text-decoration", u"none"}},
      {{u"line-height", u"18pt"}},
      {},
  };
  for (const Declarations& list : lists) {
    SCOPED_TRACE(list.size());
    CPasteAttr range;
    for (const auto& [property, value] : list) range.AddDeclaration(property, value);
    CRichAttrs prepared;
    prepared.BorrowFrom(range.attrs);
    prepared.PrepareFormats();
    CRichAttrs borrower;
    borrower.BorrowFrom(prepared);
    size_t oneByOneSteps = 0, preparedSteps = 0, borrowerSteps = 0;
    const auto oneByOne =
        FormatsAfter([&](CRichFormatBatch& batch) { range.attrs.AddAllTo(batch, 2, 8); }, &oneByOneSteps);
    EXPECT_EQ(FormatsAfter([&](CRichFormatBatch& batch) { prepared.AddAllTo(batch, 2, 8); }, &preparedSteps), oneByOne);
    EXPECT_EQ(FormatsAfter([&](CRichFormatBatch& batch) { borrower.AddAllTo(batch, 2, 8); }, &borrowerSteps), oneByOne);
    EXPECT_EQ(preparedSteps, oneByOneSteps);
    EXPECT_EQ(borrowerSteps, oneByOneSteps);

    // An attribute added after the formats were worked out counts as well.
    CRichAttrColor purple(RGB(128, 0, 128));
    prepared.Add(CMyPtr<CRichAttrBase>(&purple, 0));
    CRichAttrs plain;
    plain.BorrowFrom(prepared);
    size_t ignored = 0;
    EXPECT_EQ(FormatsAfter([&](CRichFormatBatch& batch) { prepared.AddAllTo(batch, 2, 8); }, &ignored),
              FormatsAfter([&](CRichFormatBatch& batch) { plain.AddAllTo(batch, 2, 8); }, &ignored));
    const CHARFORMAT2 last = FormatAt(4, 5);
    EXPECT_EQ(last.crTextColor, RGB(128, 0, 128));
  }
}

}  // namespace
