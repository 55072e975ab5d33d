// Widths named by the content's size (CSS Sizing 3, section 3.2): min-content, max-content and
// fit-content for width, min-width and max-width, with the fixed metrics (an 8 px advance at
// 16 px, 7 px at the 13 px of PRE).
#include <gtest/gtest.h>

#include "tests/platform/engine/EngineTestUtil.h"

using namespace enginetest;

// Checks block widths taken from the text inside, where both the width and the height are told by
// how many characters fit on a line. Each case goes through ExpectPlaces on its own.
TEST(LayoutContentSize, WidthsNamedByTheContent) {
  // "two words" is 9 * 8 = 72 px on one line, or 40 for its longer word and then two lines, 32
  // high. In 100 px twelve characters fit, so the longer text breaks into three lines; margins of
  // 10 leave 80 px, ten characters, and the shorter text takes two. Padding and border add 10 + 2
  // to 16, giving 28. Auto margins halve 800 - 72 to 364. The 10% padding is of the container's
  // 200, so 20 + 16 = 36.
  const LayoutCase cases[] = {
      {"max-width fit-content narrows a block to its text",
       u"<pre id=a style='max-width:fit-content;margin:0'>short</pre>", {{u"a", "0,0,35,13"}}},
      {"width max-content is the text on one line", u"<div id=a style='width:max-content'>two words</div>",
       {{u"a", "0,0,72,16"}}},
      {"width min-content is the longest word", u"<div id=a style='width:min-content'>two words</div>",
       {{u"a", "0,0,40,32"}}},
      {"fit-content takes no more than the room",
       u"<div style='width:100px'><div id=a style='width:fit-content'>many words that run longer</div></div>",
       {{u"a", "0,0,100,48"}}},
      {"fit-content leaves the margins their room",
       u"<div style='width:100px'><div id=a style='width:fit-content;margin:0 10px'>many words that run</div></div>",
       {{u"a", "10,0,80,32"}}},
      {"padding and borders come on top", u"<div id=a style='width:max-content;padding:0 5px;border:1px solid'>ab</div>",
       {{u"a", "0,0,28,18"}}},
      {"min-width max-content wins over a narrower width",
       u"<div id=a style='width:10px;min-width:max-content'>two words</div>", {{u"a", "0,0,72,16"}}},
      {"max-width min-content caps a wider width", u"<div id=a style='width:300px;max-width:min-content'>two words</div>",
       {{u"a", "0,0,40,32"}}},
      {"auto margins centre a block of its content's width",
       u"<div id=a style='width:-webkit-fit-content;margin:0 auto'>two words</div>", {{u"a", "364,0,72,16"}}},
      {"a percentage padding keeps its base", u"<div style='width:200px'><div id=a style='width:max-content;padding-left:10%'>ab</div></div>",
       {{u"a", "0,0,36,16"}}},
  };
  for (const LayoutCase& c : cases) ExpectPlaces(c);
}
