// The text a ::before or ::after shows from its content value, and the values that make
// no box. Values a page writes wrong or that are left out must give no text or only the
// parts understood, never fail.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/engine/dom/Document.h"
#include "platform/engine/style/ContentProperty.h"
#include "tests/platform/engine/EngineTestUtil.h"

using namespace engine;

namespace {

struct ContentValueCase {
  const char16_t* value;
  std::optional<std::u16string> text;  // none: no box
};

TEST(ContentProperty, TextOfEachValue) {
  CComPtr<Document> doc = enginetest::Load(u"<p id=p title='T i' data-x=\"q'\">x</p>");
  Element* p = doc->elementById(u"p");
  const ContentValueCase cases[] = {
      {u"'ab'", u"ab"},
      {u"\"\"", u""},
      {u"'a' \"b\"", u"ab"},
      {u"'\\41 \\42'", u"AB"},
      {u"'\\1F600'", u"\U0001F600"},
      {u"'\\0'", u"\uFFFD"},
      {u"'\\''", u"'"},
      {u"'a\\\nb'", u"ab"},
      {u"attr(title)", u"T i"},
      {u"attr( data-x ) '!'", u"q'!"},
      {u"attr(missing)", u""},
      {u"open-quote 'a' close-quote", u"\"a\""},
      {u"no-open-quote", u""},
      {u"counter(n) '.'", u"0."},
      {u"counters(n, '.') url('x.png') 'z'", u"z"},
      {u"none", std::nullopt},
      {u"normal", std::nullopt},
      {u"NONE", std::nullopt},
      {u"", std::nullopt},
      {u"counter(n)", u"0"},
      {u"counter(n, upper-roman)", std::nullopt},
      {u"url(x.png)", std::nullopt},
      {u"inherit", std::nullopt},
      // Written wrong: what can be read is read.
      {u"'open", u"open"},
      {u"'a\\", u"a"},
      {u"attr(title", u"T i"},
      {u"counter(", std::nullopt},
      {u"((((", std::nullopt},
      {u")) 'x' ((", u"x"},
  };
  for (const ContentValueCase& c : cases) {
    SCOPED_TRACE(enginetest::Narrow(c.value));
    std::optional<std::u16string> text = GeneratedText(c.value, p);
    ASSERT_EQ(text.has_value(), c.text.has_value());
    if (text) EXPECT_EQ(enginetest::Narrow(*text), enginetest::Narrow(*c.text));
  }
  // counter() shows the value it is given, in decimal.
  EXPECT_EQ(GeneratedText(u"'#' counter(sec) '.' counter( sub , decimal )", p, {{u"sec", 12}, {u"sub", -3}}),
            std::optional<std::u16string>(u"#12.-3"));
  // Without an element attr() gives nothing.
  EXPECT_EQ(GeneratedText(u"'a' attr(title)", nullptr), std::optional<std::u16string>(u"a"));
}

}  // namespace
