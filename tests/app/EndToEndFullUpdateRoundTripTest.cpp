// The full update from the design page writes a source that gives the same page back: the
// text of the elements whose content is raw text, of preformatted text and of attribute values
// (tabs and line breaks included) is what the page held, and another round (the source read
// back into the design page, then the full update again) writes the very same source.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/HeadlessDriver.h"
#include "platform/base/Utf.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/Element.h"
#include "tests/app/EndToEndSharedPageTest.h"

namespace {

constexpr UINT kDesignToSource = 32798;
constexpr UINT kSourceToDesign = 32799;

// Every text below the node, as it stands.
std::u16string TextBelow(const engine::Node* node) {
  if (node->kind() == engine::NodeKind::Text) return node->data();
  std::u16string out;
  for (const auto& child : node->children()) out += TextBelow(child.p);
  return out;
}

// The element with id "t": its tag, attributes in order and the text below it, with control
// characters shown so that a failure names them.
std::string Shown(const engine::Document* document) {
  if (!document || !document->body()) return "(no body)";
  for (engine::Node* node = document->body(); node; node = node->nextInTree(document->body())) {
    const engine::Element* element = node->asElement();
    if (!element || element->attribute(u"id") != u"t") continue;
    std::u16string out = u"<" + element->tagName();
    for (const engine::Attribute& a : element->attributes()) out += u" " + a.name + u"=[" + a.value + u"]";
    out += u">[" + TextBelow(node) + u"]";
    std::string shown;
    for (char c : Utf16ToUtf8(out)) {
      if (c == '\n') shown += "\\n";
      else if (c == '\r') shown += "\\r";
      else if (c == '\t') shown += "\\t";
      else shown += c;
    }
    return shown;
  }
  return "(no element t)";
}

std::string ShownOfText(const std::u16string& html) {
  CComPtr<engine::Document> document = engine::Document::Create();
  document->loadFromString(html);
  return Shown(document);
}

struct RoundTripCase {
  const char* name;
  const char* body;
};

const RoundTripCase kRoundTripCases[] = {
    {"Xmp", "<xmp id=\"t\">a <b>bold</b> & c &amp; d</xmp>"},
    {"Iframe", "<iframe id=\"t\"><p>x & y</p></iframe>"},
    {"Noembed", "<noembed id=\"t\"><b>x</b> &amp; <i>y</i></noembed>"},
    {"Noframes", "<noframes id=\"t\"><p>a < b</p></noframes>"},
    {"PreWithLeadingLineFeed", "<pre id=\"t\">\nfirst\n\n  second\n</pre>"},
    {"PreWithTwoLeadingLineFeeds", "<pre id=\"t\">\n\nafter a blank line</pre>"},
    {"PreOnOneLine", "<pre id=\"t\">one line</pre>"},
    {"PreEndingInLineFeeds", "<pre id=\"t\">x\n\n</pre>"},
    {"Listing", "<listing id=\"t\">\n\nlisted\n</listing>"},
    {"Textarea", "<textarea id=\"t\">\n\ntyped\nlines</textarea>"},
    {"AttributeTab", "<span id=\"t\" title=\"a&#9;b\">x</span>"},
    {"AttributeOverTwoLines", "<span id=\"t\" title=\"first line\nsecond line\">x</span>"},
    {"StyleOverLines", "<span id=\"t\" style=\"color: red;\n  margin: 0\">x</span>"},
    {"AttributeCarriageReturn", "<span id=\"t\" title=\"a&#13;b&#10;c\">x</span>"},
    {"AttributeOfEmptyElement", "<img id=\"t\" alt=\"a\tb\nc\">"},
    {"Script", "<script id=\"t\">\nif (a < b && c) d();\n</script>"},
    {"EmptyIframe", "<iframe id=\"t\" src=\"about:blank\"></iframe>"},
    {"PreInPre", "<pre id=\"t\">a<div>b</div>\n<p>c</p></pre>"},
    // Everything after its start tag is its text, the page's end tags included.
    {"Plaintext", "<plaintext id=\"t\">a <b>x</b> & y"},
};

class EndToEndFullUpdateRoundTrip : public EndToEndSharedPageTest, public ::testing::WithParamInterface<RoundTripCase> {};

TEST_P(EndToEndFullUpdateRoundTrip, TheSourceGivesThePageBackAndAnotherRoundChangesNothing) {
  const std::string page = std::string("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>t</title>\n</head>\n<body>\n") +
                           GetParam().body + "\n<p>after</p>\n</body>\n</html>\n";
  OpenPage("qv-roundtrip-e2e", page);
  const std::string original = ShownOfText(Utf8ToUtf16(page));
  ASSERT_EQ(Shown(Page()), original) << "the design page holds what the file holds";
  EXPECT_EQ(ShownOfText(Source()), original) << Utf16ToUtf8(Source());

  // The source read back into the design page, and written again: twice to take in the
  // compatibility META the first full update adds (and then writes from the page), once more
  // to compare.
  std::u16string previous;
  for (int round = 0; round < 3; ++round) {
    driver->Command(kSourceToDesign);
    ASSERT_TRUE(driver->WaitReady());
    EXPECT_EQ(Shown(Page()), original) << "round " << round;
    driver->Command(kDesignToSource);
    ASSERT_TRUE(driver->WaitReady());
    if (round == 2) EXPECT_EQ(Utf16ToUtf8(Source()), Utf16ToUtf8(previous)) << "a round changed the source";
    previous = Source();
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, EndToEndFullUpdateRoundTrip, ::testing::ValuesIn(kRoundTripCases),
                         [](const ::testing::TestParamInfo<RoundTripCase>& info) { return std::string(info.param.name); });

}  // namespace
