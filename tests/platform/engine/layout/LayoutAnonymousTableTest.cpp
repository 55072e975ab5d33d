// Table parts outside a table (CSS Tables 3, section 3.3): a run of rows, row groups and cells
// stands in an anonymous table, so that cells stand side by side and rows share their columns,
// with the fixed metrics (8 px a character, 16 px a line).
#include <gtest/gtest.h>

#include "tests/platform/engine/EngineTestUtil.h"

using namespace enginetest;

TEST(LayoutAnonymousTable, TablePartsOutsideATableShareOne) {
  const LayoutCase cases[] = {
      {"bare cells stand side by side",
       u"<div id=a style='display:table-cell'>ab</div> <div id=b style='display:table-cell'>cd</div>",
       {{u"a", "0,0,16,16"}, {u"b", "16,0,16,16"}}},
      {"bare rows share their columns",
       u"<div style='display:table-row'><div id=a style='display:table-cell'>ab</div></div>"
       u"<div style='display:table-row'><div id=b style='display:table-cell'>cdef</div></div>",
       {{u"a", "0,0,32,16"}, {u"b", "0,16,32,16"}}},
      {"a table of cells without rows gets one row",
       u"<div id=t style='display:table'><div id=a style='display:table-cell'>ab</div>"
       u"<div id=b style='display:table-cell'>cd</div></div>",
       {{u"t", "0,0,32,16"}, {u"a", "0,0,16,16"}, {u"b", "16,0,16,16"}}},
      {"cells of inline elements stand side by side",
       u"<p style='margin:0'><span id=a style='display:table-cell'>ab</span><span id=b style='display:table-cell'>c</span></p>",
       {{u"a", "0,0,16,16"}, {u"b", "16,0,8,16"}}},
      {"blocks around the cells stay blocks", u"<div id=x>x</div><div id=a style='display:table-cell'>ab</div><div id=y>y</div>",
       {{u"x", "0,0,800,16"}, {u"a", "0,16,16,16"}, {u"y", "0,32,800,16"}}},
      {"text after the cells stands below their table",
       u"<div id=a style='display:table-cell'>ab</div><div id=b style='display:table-cell'>cd</div><span id=s>ef</span>",
       {{u"b", "16,0,16,16"}, {u"s", "0,16,16,16"}}},
  };
  for (const LayoutCase& c : cases) ExpectPlaces(c);
}
