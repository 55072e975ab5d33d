// Every CSS colour keyword painted as a background, read back by pixel: the engine draws each
// name of the editor's one colour table with that name's value, in either case.
#include <gtest/gtest.h>

#include <string>

#include "platform/base/CssColourNames.h"
#include "tests/platform/engine/EngineTestUtil.h"
#include "tests/platform/engine/PaintTestUtil.h"

using namespace engine;
using painttest::Picture;

namespace {

TEST(ColourNamesPaint, EveryColourNameIsDrawnWithItsValue) {
  constexpr int kRow = 4;  // pixels of each name's stripe
  const auto names = CssColourNames();
  ASSERT_EQ(names.size(), 147u);
  std::u16string body = u"<body style='margin:0;background:#010203'>";
  for (size_t i = 0; i < names.size(); ++i) {
    // Every other name in capitals: keywords are not case-sensitive.
    std::u16string name = names[i].name;
    if (i % 2) for (char16_t& c : name) c = static_cast<char16_t>(c - u'a' + u'A');
    body += u"<div style='height:4px;background-color:" + name + u"'></div>";
  }
  CComPtr<Document> doc = enginetest::Load(body + u"</body>");
  Picture pic(doc, 20, static_cast<int>(names.size()) * kRow);
  for (size_t i = 0; i < names.size(); ++i)
    EXPECT_EQ(pic.at(10, static_cast<int>(i) * kRow + kRow / 2), names[i].rgb)
        << enginetest::Narrow(names[i].name) << std::hex << " drawn as " << pic.at(10, static_cast<int>(i) * kRow + 2);
}

TEST(ColourNamesPaint, TheTableIsSortedAndFindsOnlyItsNames) {
  const auto names = CssColourNames();
  for (size_t i = 1; i < names.size(); ++i)
    EXPECT_LT(std::u16string_view(names[i - 1].name), std::u16string_view(names[i].name));
  const struct {
    const char16_t* name;
    bool found;
    uint32_t rgb;
  } cases[] = {
      {u"hotpink", true, 0xFF69B4},       {u"darkslategray", true, 0x2F4F4F}, {u"darkslategrey", true, 0x2F4F4F},
      {u"goldenrod", true, 0xDAA520},     {u"aliceblue", true, 0xF0F8FF},     {u"yellowgreen", true, 0x9ACD32},
      {u"HotPink", false, 0},             {u"window", false, 0},              {u"", false, 0},
      {u"hotpinkx", false, 0},
  };
  for (const auto& c : cases) {
    uint32_t rgb = 0;
    EXPECT_EQ(FindCssColourName(c.name, rgb), c.found) << enginetest::Narrow(c.name);
    if (c.found) EXPECT_EQ(rgb, c.rgb) << enginetest::Narrow(c.name);
  }
}

}  // namespace
