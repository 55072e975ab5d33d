// The colours a page's elements use, collected from their inline styles and colour
// attributes in document order, each text once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "css/CssServices.h"
#include "platform/com/ComPtr.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/Element.h"
#include "text/StrArray.h"
#include "dialogs/ColourCollector.h"

namespace {

// Services are registered before the markup is parsed, and the walk starts at the document
// element, so colours on the body tag itself count as well as those below it. The result is copied
// into a vector so that gtest can compare and print it.
std::vector<std::u16string> CollectFrom(const char16_t* html) {
  RegisterCssServices();
  CComPtr<engine::Document> page = engine::Document::Create();
  page->loadFromString(html);
  CStrArray colours;
  CColourCollector collector;
  collector.Collect(page->documentElement(), colours);
  std::vector<std::u16string> out;
  for (INT_PTR i = 0; i < colours.GetSize(); ++i) out.push_back(colours[i].GetString());
  return out;
}

}  // namespace

TEST(ColourCollector, DocumentOrderStylesBeforeAttributesEachTextOnce) {
  struct Case {
    const char16_t* html;
    std::vector<std::u16string> expected;
  };
  // The first row finds red twice, in a font attribute and then in a style, and lists it once. Red
  // and red in the second row stay apart because the texts are compared with case. In the third,
  // the table gives #abc before teal although bordercolor comes first in the tag; teal loses its
  // surrounding spaces and the empty bgcolor adds nothing.
  const Case cases[] = {
      {u"<body bgcolor='#ffffff'><font color='red'>a</font><p style='color: red'>b</p></body>", {u"#ffffff", u"red"}},
      {u"<body><font color='Red'>a</font><font color='red'>b</font></body>", {u"Red", u"red"}},
      {u"<body text='navy'><table bordercolor=' teal ' style='background-color: #abc'><tr><td bgcolor=''>x</td>"
       u"</tr></table></body>",
       {u"navy", u"#abc", u"teal"}},
      {u"<body><p>no colours</p></body>", {}},
  };
  // The loop variable must stay a reference into the array: subtracting the array's start from its
  // address gives the index of the failing row.
  for (const Case& c : cases) EXPECT_EQ(CollectFrom(c.html), c.expected) << static_cast<int>(&c - cases);
}

TEST(ColourCollector, ThousandsOfSiblingsAndDeepNestingAreWalked) {
  std::u16string html = u"<body>";
  // The one colour sits behind 3000 siblings and inside 200 nested divs, so getting exactly lime
  // back proves that the walk passed the wide level and reached the bottom.
  for (int i = 0; i < 3000; ++i) html += u"<span>x</span>";
  for (int i = 0; i < 200; ++i) html += u"<div>";
  html += u"<font color='lime'>deep</font>";
  for (int i = 0; i < 200; ++i) html += u"</div>";
  html += u"</body>";
  EXPECT_EQ(CollectFrom(html.c_str()), std::vector<std::u16string>{u"lime"});
}
