// The shadow panels' round trip on shadow lists taken from real style sheets (the HTML
// documentation shipped with the Rust toolchain and Debian packages' documentation): each
// part of each shadow, put into the panels' template in place of its placeholder, gives back
// the same shadows, so that editing one part never changes another.
#include <gtest/gtest.h>

#include "css/AnalShadow.h"
#include "text/HtmlStr.h"

namespace {

struct Parts {
  CString part[6];
};

std::vector<Parts> Read(const CString& value) {
  CAnalShadow shadows;
  shadows.SetValue(value);
  std::vector<Parts> out;
  for (int i = 0; i < shadows.GetCount(); ++i)
    out.push_back({{shadows.GetOffsetX(i), shadows.GetOffsetY(i), shadows.GetBlur(i), shadows.GetSpread(i),
                    shadows.GetColor(i), shadows.GetInset(i)}});
  return out;
}

TEST(ShadowRoundTrip, EveryPartThroughTheTemplateGivesBackTheSameShadows) {
  struct Case {
    const char16_t* value;
    int count;
  };
  const Case cases[] = {
      {u"0 0 10px rgba(0, 0, 0, 0.2)", 1},
      {u"0 1px 1px rgba(0, 0, 0, .2)", 1},
      {u"0 1px 6px 0 rgba(32,33,36,0.28)", 1},
      {u"0 4px 24px rgba(0,0,0,0.15)", 1},
      {u"1px 1px 1px #d8d8d8", 1},
      {u"3px 3px 3px #eee", 1},
      {u"inset -1px -1px 0 #999", 1},
      {u"inset -1px -1px 0 #9c9", 1},
      {u"inset -1px -1px 0 #a06894", 1},
      {u"inset -1px -1px 0 #c99", 1},
      {u"rgba(0, 0, 0, 0.25) 0 0 2px 0", 1},
      {u"rgba(0, 0, 0, 0.25) 1px 0 2px 0", 1},
      {u"0px 1px 0 #444", 1},
      {u"0px 1px 0 white", 1},
      {u"1px 1px 0 white", 1},
      {u"1px 0 0 black,-1px 0 0 black,0 1px 0 black,0 -1px 0 black", 4},
      {u"none", 1},
      {u"2px 3px red inset", 1},
      {u"1px 1px red, 2px 2px blue", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(CString(c.value).ToUtf8());
    const std::vector<Parts> original = Read(c.value);
    ASSERT_EQ(static_cast<int>(original.size()), c.count);
    CAnalShadow shadows;
    shadows.SetValue(c.value);
    for (int s = 0; s < c.count; ++s) {
      for (int part = CAnalShadow::kOffsetX; part <= CAnalShadow::kColor; ++part) {
        CHtmlStr rebuilt(shadows.BuildWithPlaceholder(part, s));
        ASSERT_GE(rebuilt.GetText().Find(u"~~wild~~"), 0) << s << "/" << part;
        rebuilt.ReplaceAllNoCase(u"~~wild~~", original[s].part[part]);
        const std::vector<Parts> again = Read(rebuilt.GetText());
        ASSERT_EQ(again.size(), original.size()) << s << "/" << part << " " << rebuilt.GetText().ToUtf8();
        for (size_t k = 0; k < again.size(); ++k)
          for (int p = 0; p < 6; ++p)
            EXPECT_EQ(again[k].part[p], original[k].part[p])
                << "shadow " << k << " part " << p << " after editing " << s << "/" << part << ": "
                << rebuilt.GetText().ToUtf8();
      }
    }
  }
}

}  // namespace
