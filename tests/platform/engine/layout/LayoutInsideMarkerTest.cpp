// list-style-position: inside: the marker and a space (a bullet's own room) take the start of
// the item's first line, its text following them; an outside marker takes no room of the
// line. Fixed metrics: 8 px a narrow character at 16 px, an ascent of 0.8 em.
#include <gtest/gtest.h>

#include "tests/platform/engine/EngineTestUtil.h"

using namespace enginetest;

TEST(LayoutInsideMarker, TheMarkerTakesTheStartOfTheFirstLine) {
  const LayoutCase cases[] = {
      {"a number inside: '1. ' before the text; outside, the text at the content's start",
       u"<ol style='list-style-position:inside;margin:0;padding:0'><li><span id=a>x</span></li></ol>"
       u"<ol style='margin:0;padding:0'><li><span id=b>x</span></li></ol>",
       {{u"a", "24,0,8,16"}, {u"b", "0,16,8,16"}}},
      {"the shorthand, a roman number, and the second line back at the start",
       u"<ol style='list-style:upper-roman inside;margin:0;padding:0;width:80px'><li>aa</li><li>"
       u"<span id=a>bbbb</span> <span id=b>cc</span></li></ol>",
       {{u"a", "32,16,32,16"}, {u"b", "0,32,16,16"}}},
      {"text-indent adds to the marker's room",
       u"<ol style='list-style-position:inside;margin:0;padding:0;text-indent:10px'><li><span id=a>x</span></li></ol>",
       {{u"a", "34,0,8,16"}}},
      {"a bullet's room: the bullet, a pixel and an em, at any size",
       u"<ul style='list-style-position:inside;margin:0;padding:0'><li><span id=a>x</span></li></ul>"
       u"<ul style='list-style:square inside;margin:0;padding:0;font-size:32px'><li><span id=b>x</span></li></ul>",
       {{u"a", "21,0,8,16"}, {u"b", "42,16,16,32"}}},
      {"no marker, no room",
       u"<ol style='list-style:none inside;margin:0;padding:0'><li><span id=a>x</span></li></ol>",
       {{u"a", "0,0,8,16"}}},
  };
  for (const LayoutCase& c : cases) ExpectPlaces(c);
}
