// Flex containers laid out with the fixed-metric text measurer (a character of a
// 16-px font is 8 px wide, a line 16 px high): each case is a page and the offset
// rectangles (left, top, width, height) its items must get.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/dom/Document.h"
#include "platform/engine/layout/LayoutView.h"
#include "platform/engine/layout/TextMeasurer.h"
#include "tests/platform/engine/EngineTestUtil.h"

using namespace engine;

namespace {

// Holds a table of flex pages with the places their items must get, and two tests. The first hands
// the cases one by one to ExpectPlaces. The second keeps a single document and view, records the
// places of four items, disturbs the page and asks again, so that sizes left over from one layout
// would show in the next. Many boxes here have no content and no height, which is why a height of
// 0 is a right answer in the cases that only look at the main axis.
const enginetest::LayoutCase kLayoutFlexCases[] = {
    {"row, items keep their widths and stretch to the tallest",
     u"<div id=c style='display:flex;width:300px'><div id=a style='width:50px;height:20px'></div>"
     u"<div id=b style='width:70px'>xx</div></div>",
     {{u"c", "0,0,300,20"}, {u"a", "0,0,50,20"}, {u"b", "50,0,70,20"}}},
    {"the old display keyword and text content sized by its width",
     u"<div id=c style='display:-ms-flexbox;width:300px'><span id=a>abcd</span><span id=b>xy</span></div>",
     {{u"a", "0,0,32,16"}, {u"b", "32,0,16,16"}}},
    {"grow shares the free room by factor",
     u"<div style='display:flex;width:300px'><div id=a style='width:50px;flex-grow:1'></div>"
     u"<div id=b style='width:50px;flex-grow:3'></div><div id=z style='width:40px'></div></div>",
     {{u"a", "0,0,90,0"}, {u"b", "90,0,170,0"}, {u"z", "260,0,40,0"}}},
    {"the flex shorthand: a bare number means a zero basis",
     u"<div style='display:flex;width:300px'><div id=a style='flex:1;width:200px'></div>"
     u"<div id=b style='flex:2'></div></div>",
     {{u"a", "0,0,100,0"}, {u"b", "100,0,200,0"}}},
    {"shrink takes the overflow weighted by basis",
     u"<div style='display:flex;width:200px'><div id=a style='flex-basis:200px'></div>"
     u"<div id=b style='flex-basis:100px'></div></div>",
     {{u"a", "0,0,133,0"}, {u"b", "133,0,67,0"}}},
    {"flex-shrink 0 keeps the item whole",
     u"<div style='display:flex;width:200px'><div id=a style='width:150px;flex-shrink:0'></div>"
     u"<div id=b style='width:150px'></div></div>",
     {{u"a", "0,0,150,0"}, {u"b", "150,0,50,0"}}},
    {"min-width stops shrinking, and the others shrink the more",
     u"<div style='display:flex;width:100px'><div id=a style='width:100px;min-width:80px'></div>"
     u"<div id=b style='width:100px'></div></div>",
     {{u"a", "0,0,80,0"}, {u"b", "80,0,20,0"}}},
    {"justify-content flex-end",
     u"<div style='display:flex;width:300px;justify-content:flex-end'><div id=a style='width:50px'></div>"
     u"<div id=b style='width:50px'></div></div>",
     {{u"a", "200,0,50,0"}, {u"b", "250,0,50,0"}}},
    {"justify-content center",
     u"<div style='display:flex;width:300px;justify-content:center'><div id=a style='width:50px'></div>"
     u"<div id=b style='width:50px'></div></div>",
     {{u"a", "100,0,50,0"}, {u"b", "150,0,50,0"}}},
    {"justify-content space-between",
     u"<div style='display:flex;width:300px;justify-content:space-between'><div id=a style='width:50px'></div>"
     u"<div id=b style='width:50px'></div><div id=z style='width:50px'></div></div>",
     {{u"a", "0,0,50,0"}, {u"b", "125,0,50,0"}, {u"z", "250,0,50,0"}}},
    {"justify-content space-around",
     u"<div style='display:flex;width:300px;justify-content:space-around'><div id=a style='width:50px'></div>"
     u"<div id=b style='width:50px'></div></div>",
     {{u"a", "50,0,50,0"}, {u"b", "200,0,50,0"}}},
    {"align-items and align-self in a container of fixed height",
     u"<div style='display:flex;width:300px;height:100px;align-items:center'>"
     u"<div id=a style='width:50px;height:20px'></div>"
     u"<div id=b style='width:50px;height:20px;align-self:flex-end'></div>"
     u"<div id=s style='width:50px;align-self:stretch'></div>"
     u"<div id=t style='width:50px;height:20px;align-self:flex-start'></div></div>",
     {{u"a", "0,40,50,20"}, {u"b", "50,80,50,20"}, {u"s", "100,0,50,100"}, {u"t", "150,0,50,20"}}},
    {"margins and the container's padding and border",
     u"<div id=c style='display:flex;width:300px;padding:10px;border:5px solid'>"
     u"<div id=a style='width:50px;height:20px;margin:4px 6px'></div></div>",
     {{u"c", "0,0,330,58"}, {u"a", "21,19,50,20"}}},
    {"auto margins take the free room: they centre an item, or push it and those after it to the end",
     u"<div style='display:flex;width:300px'><div id=a style='width:50px;margin:0 auto'></div></div>"
     u"<div style='display:flex;width:300px;justify-content:center'><div id=b style='width:50px'></div>"
     u"<div id=z style='width:50px;margin-left:auto'></div><div id=y style='width:20px'></div></div>",
     {{u"a", "125,0,50,0"}, {u"b", "0,0,50,0"}, {u"z", "230,0,50,0"}, {u"y", "280,0,20,0"}}},
    {"auto margins across the line centre an item instead of stretching it",
     u"<div style='display:flex;width:300px;height:60px'><div id=a style='margin:auto'>ab</div>"
     u"<div id=b style='margin-top:auto'>c</div></div>",
     {{u"a", "138,22,16,16"}, {u"b", "292,44,8,16"}}},
    {"baseline alignment lines up the first lines' baselines",
     u"<div style='display:flex;width:300px;align-items:baseline'><div id=a style='font-size:32px'>A</div>"
     u"<div id=b style='padding-top:20px'>b</div><div id=c>c</div></div>",
     {{u"a", "0,7,16,32"}, {u"b", "16,0,8,36"}, {u"c", "24,20,8,16"}}},
    {"items that reach their maximum leave the room to the others",
     u"<div style='display:flex;width:400px'><div id=a style='flex:1 1 100px;max-width:120px'></div>"
     u"<div id=b style='flex:1 1 100px'></div></div>",
     {{u"a", "0,0,120,0"}, {u"b", "120,0,280,0"}}},
    {"the automatic minimum keeps a long word whole; min-width:0 lets it shrink",
     u"<div style='display:flex;width:100px'><div id=a style='flex:1 1 0'>abcdefghijkl</div><div id=b style='flex:1 1 0'></div></div>"
     u"<div style='display:flex;width:100px'><div id=c style='flex:1 1 0;min-width:0'>abcdefghijkl</div><div id=d style='flex:1 1 0'></div></div>",
     {{u"a", "0,0,96,16"}, {u"b", "96,0,4,16"}, {u"c", "0,16,50,16"}, {u"d", "50,16,50,16"}}},
    {"row-reverse starts at the right",
     u"<div style='display:flex;width:300px;flex-direction:row-reverse'><div id=a style='width:50px'></div>"
     u"<div id=b style='width:70px'></div></div>",
     {{u"a", "250,0,50,0"}, {u"b", "180,0,70,0"}}},
    {"order sorts the items, equal orders keep the source order",
     u"<div style='display:flex;width:300px'><div id=a style='width:50px;order:2'></div>"
     u"<div id=b style='width:50px;order:1'></div><div id=z style='width:50px;order:1'></div></div>",
     {{u"b", "0,0,50,0"}, {u"z", "50,0,50,0"}, {u"a", "100,0,50,0"}}},
    {"column stacks items and stretches their width",
     u"<div id=c style='display:flex;flex-direction:column;width:200px'><div id=a style='height:30px'></div>"
     u"<div id=b>xx</div><div id=z style='height:10px;width:40px;align-self:center'></div></div>",
     {{u"c", "0,0,200,56"}, {u"a", "0,0,200,30"}, {u"b", "0,30,200,16"}, {u"z", "80,46,40,10"}}},
    {"column with a fixed height grows along it",
     u"<div style='display:flex;flex-direction:column;width:200px;height:100px'>"
     u"<div id=a style='height:20px'></div><div id=b style='height:20px;flex-grow:1'></div></div>",
     {{u"a", "0,0,200,20"}, {u"b", "0,20,200,80"}}},
    {"column-reverse stacks from the bottom",
     u"<div style='display:flex;flex-direction:column-reverse;width:200px;height:100px'>"
     u"<div id=a style='height:20px'></div><div id=b style='height:30px'></div></div>",
     {{u"a", "0,80,200,20"}, {u"b", "0,50,200,30"}}},
    {"wrap breaks lines where the items run over",
     u"<div id=c style='display:flex;flex-wrap:wrap;width:200px'><div id=a style='width:120px;height:10px'></div>"
     u"<div id=b style='width:120px;height:20px'></div><div id=z style='width:60px;height:30px'></div></div>",
     {{u"c", "0,0,200,40"}, {u"a", "0,0,120,10"}, {u"b", "0,10,120,20"}, {u"z", "120,10,60,30"}}},
    {"wrap with grow fills each line on its own",
     u"<div style='display:flex;flex-flow:row wrap;width:200px'><div id=a style='width:120px;flex-grow:1'></div>"
     u"<div id=b style='width:60px;flex-grow:1'></div><div id=z style='width:60px;flex-grow:1'></div></div>",
     {{u"a", "0,0,130,0"}, {u"b", "130,0,70,0"}, {u"z", "0,0,200,0"}}},
    {"align-content spreads lines in a container of fixed height",
     u"<div style='display:flex;flex-wrap:wrap;width:100px;height:100px;align-content:space-between'>"
     u"<div id=a style='width:100px;height:20px'></div><div id=b style='width:100px;height:20px'></div></div>",
     {{u"a", "0,0,100,20"}, {u"b", "0,80,100,20"}}},
    {"align-content stretch shares the room among lines",
     u"<div style='display:flex;flex-wrap:wrap;width:100px;height:100px'>"
     u"<div id=a style='width:100px'></div><div id=b style='width:100px;height:20px'></div></div>",
     {{u"a", "0,0,100,40"}, {u"b", "0,40,100,20"}}},
    {"wrap-reverse puts the first line at the bottom",
     u"<div style='display:flex;flex-wrap:wrap-reverse;width:100px'>"
     u"<div id=a style='width:100px;height:10px'></div><div id=b style='width:100px;height:20px'></div></div>",
     {{u"a", "0,20,100,10"}, {u"b", "0,0,100,20"}}},
    {"absolutely positioned children take no place among the items",
     u"<div style='display:flex;width:300px;position:relative'><div id=p style='position:absolute;width:10px;height:10px'></div>"
     u"<div id=a style='width:50px'></div></div>",
     {{u"p", "0,0,10,10"}, {u"a", "0,0,50,0"}}},
    {"a nested row container is as wide as its items together",
     u"<div style='display:flex;width:300px'><div id=n style='display:flex'><div style='width:40px'></div>"
     u"<div style='width:60px'></div></div><div id=a style='width:50px'></div></div>",
     {{u"n", "0,0,100,0"}, {u"a", "100,0,50,0"}}},
    {"a column gap stands between items and is no room to grow into",
     u"<div style='display:flex;width:300px;gap:20px'><div id=a style='width:50px'></div>"
     u"<div id=b style='width:50px;flex-grow:1'></div><div id=z style='width:50px'></div></div>",
     {{u"a", "0,0,50,0"}, {u"b", "70,0,160,0"}, {u"z", "250,0,50,0"}}},
    {"gaps count when lines wrap, a row gap between the lines",
     u"<div style='display:flex;flex-wrap:wrap;width:100px;row-gap:10px;column-gap:20px'>"
     u"<div id=a style='width:40px;height:20px'></div><div id=b style='width:40px;height:20px'></div>"
     u"<div id=z style='width:40px;height:20px'></div></div>",
     {{u"a", "0,0,40,20"}, {u"b", "60,0,40,20"}, {u"z", "0,30,40,20"}}},
    {"a column's gap runs down the column, centred items included",
     u"<div style='display:flex;flex-direction:column;height:100px;gap:10px;justify-content:center'>"
     u"<div id=a style='height:20px'></div><div id=b style='height:20px'></div></div>",
     {{u"a", "0,25,800,20"}, {u"b", "0,55,800,20"}}},
    {"a nested row container is as wide as its items and the gaps between them",
     u"<div style='display:flex;width:300px'><div id=n style='display:flex;column-gap:8px'><div style='width:40px'></div>"
     u"<div style='width:60px'></div></div><div id=a style='width:50px'></div></div>",
     {{u"n", "0,0,108,0"}, {u"a", "108,0,50,0"}}},
    {"a bare text run is an item as wide as its text",
     u"<div style='display:flex;align-items:center'>Title<a id=a>#</a></div>", {{u"a", "40,0,8,16"}}},
    {"a row with only a min-height centres its items in that height",
     u"<div id=c style='display:flex;align-items:center;min-height:300px'><div id=a style='width:10px;height:20px'></div></div>",
     {{u"c", "0,0,800,300"}, {u"a", "0,140,10,20"}}},
    {"a column with only a min-height centres its items along it",
     u"<div id=c style='display:flex;flex-direction:column;justify-content:center;min-height:300px'>"
     u"<div id=a style='height:20px'></div></div>",
     {{u"c", "0,0,800,300"}, {u"a", "0,140,800,20"}}},
    {"a column's items grow into its min-height",
     u"<div style='display:flex;flex-direction:column;min-height:300px'><div id=a style='flex-grow:1'></div></div>",
     {{u"a", "0,0,800,300"}}},
    {"a column's items shrink to its max-height",
     u"<div style='display:flex;flex-direction:column;max-height:100px'><div id=a style='height:300px'></div></div>",
     {{u"a", "0,0,800,100"}}},
    {"items stretch over a height given by top and bottom",
     u"<div style='position:absolute;top:0;bottom:0;left:0;width:100px;display:flex'><div id=a style='width:10px'></div></div>",
     {{u"a", "0,0,10,600"}}},
    {"a field grows from the basis its percentage width gives",
     u"<div style='display:flex;width:300px'><input id=i style='flex:1 1 auto;width:1%;border:0;padding:0'>"
     u"<div id=b style='width:50px'></div></div>",
     {{u"i", "0,0,250,14"}, {u"b", "250,0,50,14"}}},
    {"an item held by its max-width shrinks by the weight of its whole content",
     u"<div style='display:flex;width:300px'><div id=s style='width:100px;overflow:hidden;height:5px'></div>"
     u"<div id=b style='max-width:250px;min-width:0'><div style='width:400px;height:10px'></div></div></div>",
     {{u"s", "0,0,60,5"}, {u"b", "60,0,240,10"}}},
    {"a stretched item's height is definite for the percentages of what it holds",
     u"<div style='display:flex;width:600px'><div style='width:200px'><div id=p style='height:100%'>a</div></div>"
     u"<div style='width:200px'>b<br>b<br>b</div></div>",
     {{u"p", "0,0,200,48"}}},
    {"the percentages of a stretched item's content height, within its padding and border",
     u"<div style='display:flex;width:600px'><div style='width:200px;padding:6px;border:2px solid'>"
     u"<div id=h style='height:50%'>a</div><p id=q style='margin:0;height:25%'>p</p></div>"
     u"<div style='width:200px'>b<br>b<br>b<br>b<br>b<br>b</div></div>",
     {{u"h", "8,8,200,40"}, {u"q", "8,48,200,20"}}},
    {"an item not stretched keeps its content's height",
     u"<div style='display:flex;width:600px;align-items:flex-start'><div style='width:200px'>"
     u"<div id=p style='height:100%'>a</div></div><div style='width:200px'>b<br>b<br>b</div></div>",
     {{u"p", "0,0,200,16"}}},
    {"a stretched item of a wrapping row holds a column of its full height",
     u"<div style='display:flex;flex-wrap:wrap;width:600px'><div style='width:300px'>"
     u"<div id=k style='height:100%;display:flex;flex-direction:column'><div>x</div>"
     u"<div id=y style='margin-top:auto'>y</div></div></div><div style='width:300px'>b<br>b<br>b<br>b</div></div>",
     {{u"k", "0,0,300,64"}, {u"y", "0,48,300,16"}}},
    {"space-evenly gives the room before, between and after the items alike",
     u"<div style='display:flex;justify-content:space-evenly;width:400px'><div id=a style='width:40px'></div>"
     u"<div id=b style='width:40px'></div><div id=c style='width:40px'></div></div>",
     {{u"a", "70,0,40,0"}, {u"b", "180,0,40,0"}, {u"c", "290,0,40,0"}}},
    {"align-content places a wrapping container's only line; place-content sets both axes",
     u"<div style='display:flex;flex-wrap:wrap;align-content:center;width:300px;height:100px'>"
     u"<div id=a style='width:60px;height:20px'></div></div>"
     u"<div style='display:flex;flex-wrap:wrap;place-content:end center;width:300px;height:100px'>"
     u"<div id=b style='width:60px;height:20px'></div></div>",
     {{u"a", "0,40,60,20"}, {u"b", "120,180,60,20"}}},
    {"a single-line container's line fills it whatever align-content says",
     u"<div style='display:flex;align-content:center;width:300px;height:100px'><div id=a style='width:60px'></div></div>",
     {{u"a", "0,0,60,100"}}},
};

}  // namespace

// Cross-axis places follow from the line's height. In the baseline case b's baseline lies at 20 +
// 13 = 33, the lowest of the three, so c moves down to 33 - 13 = 20 and the larger A to 7. With
// align-content stretch, lines of 0 and 20 px share the free 80 equally, so the second starts at
// 40, while b keeps its own 20 px. For percentages in a stretched item, six lines make the row 96
// high; less 12 of padding and 4 of border that is 80, of which 50% is 40 and 25% is 20.
TEST(LayoutFlex, ItemsGetTheirPlaces) {
  // Gaps are taken off before room is shared: 300 - 150 - 2 * 20 leaves 110, so the growing item
  // is 160 wide. When lines wrap, 40 + 20 + 40 fills 100 exactly and still fits; the third item
  // starts at 20 + 10 = 30. The item with max-width 250 shrinks from its content's 400, not from
  // 250: the overflow of 200 is split 100 to 400, giving 60 and 240, and 240 is already under the
  // maximum. Auto margins come before justify-content, so the centred row with one has its whole
  // 180 of free room in front of z.
  for (const enginetest::LayoutCase& c : kLayoutFlexCases) enginetest::ExpectPlaces(c);
}

// Guards against a layout that reads its own earlier results as input. An item that has grown to
// 284 px must be measured again from its text, 16 px, and not from 284. The page holds a row and a
// column container, so growth is tried along the width and along the height, and b and h stand for
// the items that only stretch across the line. Stretching adds nothing to measure in the row, as
// both items are one line high, but in the column it sets the full 100 px width.
TEST(LayoutFlex, RelayoutAfterAChangeGivesTheSamePlacesAsAFreshLayout) {
  // Stretched and grown sizes must not feed back into the next layout's measurements.
  const char16_t* html =
      u"<body style='margin:0'><div id=c style='display:flex;width:300px'>"
      u"<div id=a style='flex-grow:1'>ab</div><div id=b>cd</div></div>"
      u"<div id=k style='display:flex;flex-direction:column;height:200px;width:100px'>"
      u"<div id=g style='flex-grow:1'>x</div><div id=h>y</div></div></body>";
  // One document serves for both rounds. Loading the page anew for the second would start from
  // empty boxes, and nothing kept from the first layout could show.
  CComPtr<Document> doc = enginetest::Load(html);
  // The fixed metrics are set up here, before the first question, because the places below are
  // counted in 8 px characters and 16 px lines. The same view answers both rounds.
  LayoutView& view = enginetest::FixedMetricLayout(doc);
  std::vector<std::string> before;
  // The places are kept as text, so the later layout cannot change what was recorded. The order of
  // the ids matters: the checks below pick entries by their index, 0 for a and 2 for g.
  for (const char16_t* id : {u"a", u"b", u"g", u"h"}) before.push_back(enginetest::OffsetRectText(view, doc->elementById(id)));
  // Both items start from their text, 16 px each. The 300 - 32 = 268 px left over go to a, the
  // only one that grows, which makes 16 + 268 = 284. Checking real numbers here keeps the test
  // from passing on two layouts that are wrong in the same way.
  EXPECT_EQ(before[0], "0,0,284,16");
  // The row above is one line high, so the column starts at 16. In its 200 px h keeps a line of 16
  // and g grows to the other 184, at the full width of 100.
  EXPECT_EQ(before[2], "0,16,100,184");  // below the first container
  // A change elsewhere in the page, then the same questions.
  doc->elementById(u"c")->setAttribute(u"title", u"t");
  // The view goes to another width and back, because setting the size it already has would change
  // no value. It must end at 800 x 600, the size of the first round, for the two rounds to be
  // asked under the same conditions. The containers have widths in pixels, so the step through 801
  // is no reason for an item to move either.
  view.setViewportSize(801, 600);
  view.setViewportSize(800, 600);
  // Runs in step with the ids, which must be the same list in the same order as in the first loop,
  // or the places of different items would be compared.
  int i = 0;
  // All four items are compared, so b and h, which have no numbers of their own above, are checked
  // here against the first round. The increment inside the macro is sound since EXPECT_EQ
  // evaluates each argument once.
  for (const char16_t* id : {u"a", u"b", u"g", u"h"}) EXPECT_EQ(enginetest::OffsetRectText(view, doc->elementById(id)), before[i++]);
}
