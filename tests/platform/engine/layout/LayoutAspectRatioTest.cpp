// Boxes sized by aspect-ratio: the side left auto follows the other through the ratio, in
// the box box-sizing names, and content that does not fit the height grows the box unless
// it hides what runs over.
#include <gtest/gtest.h>

#include "tests/platform/engine/EngineTestUtil.h"

using namespace enginetest;

// Checks the places of boxes whose width or height comes from a ratio, one small page at a time
// through ExpectPlaces. Boxes in a page stack, so a wrong height also shows in the top of the next
// box.
TEST(LayoutAspectRatio, TheAutoSideFollowsTheOther) {
  // With content-box the ratio gives 200 / 2 = 100 of content and the padding makes it 220 x 120;
  // with border-box the 100 already holds padding and border. The flex items first share 610 - 10
  // = 600, then 300 * 3 / 4 = 225 is their height. Three lines need 48 px where the ratio gives 80
  // / 4 = 20, and only the hidden box stays at 20. Rejected ratios leave empty boxes of height 0,
  // so b, c and d all stand at 50.
  const LayoutCase cases[] = {
      {"a width gives the height, a percentage width too",
       u"<div style='width:400px'><div id=a style='width:320px;aspect-ratio:16 / 9'></div>"
       u"<div id=b style='width:25%;aspect-ratio:1'></div></div>",
       {{u"a", "0,0,320,180"}, {u"b", "0,180,100,100"}}},
      {"a height gives an auto width instead of the container's",
       u"<div id=a style='height:120px;aspect-ratio:1/2'></div>", {{u"a", "0,0,60,120"}}},
      {"border-box: the ratio is of the border box; content-box: of the content",
       u"<div id=a style='width:200px;aspect-ratio:2;padding:10px;border:5px solid;box-sizing:border-box'></div>"
       u"<div id=b style='width:200px;aspect-ratio:2;padding:10px'></div>",
       {{u"a", "0,0,200,100"}, {u"b", "0,100,220,120"}}},
      {"flex items of a shared width take their heights from it",
       u"<div style='display:flex;gap:10px;width:610px'><div id=a style='flex:1;aspect-ratio:4/3'></div>"
       u"<div id=b style='flex:1;aspect-ratio:4/3'></div></div>",
       {{u"a", "0,0,300,225"}, {u"b", "310,0,300,225"}}},
      {"content taller than the ratio grows the box, unless it is hidden",
       u"<div id=a style='width:80px;aspect-ratio:4'>a<br>b<br>c</div>"
       u"<div id=b style='width:80px;aspect-ratio:4;overflow:hidden'>a<br>b<br>c</div>",
       {{u"a", "0,0,80,48"}, {u"b", "0,48,80,20"}}},
      {"auto with a ratio, and unreadable or non-positive ratios, which are none",
       u"<div style='width:100px'><div id=a style='aspect-ratio:auto 2/1'></div>"
       u"<div id=b style='aspect-ratio:0'></div><div id=c style='aspect-ratio:2/-1'></div>"
       u"<div id=d style='aspect-ratio:wide'></div></div>",
       {{u"a", "0,0,100,50"}, {u"b", "0,50,100,0"}, {u"c", "0,50,100,0"}, {u"d", "0,50,100,0"}}},
      {"a height of its own wins over the ratio",
       u"<div id=a style='width:100px;height:10px;aspect-ratio:1'></div>", {{u"a", "0,0,100,10"}}},
  };
  for (const LayoutCase& c : cases) ExpectPlaces(c);
}
