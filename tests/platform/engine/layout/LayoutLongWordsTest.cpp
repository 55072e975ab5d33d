// Words too long for their line: word-break: break-all breaks between any two letters,
// overflow-wrap (and its old name word-wrap) breaks a word only where it cannot fit a line
// of its own, and its anywhere value lets the narrowest width count those breaks. Fixed
// metrics: 8 px a letter, 16 px a line.
#include <gtest/gtest.h>

#include "tests/platform/engine/EngineTestUtil.h"

using namespace enginetest;

TEST(LayoutLongWords, BreakWhereTheStyleAllows) {
  const LayoutCase cases[] = {
      {"overflow-wrap anywhere and break-word cut a long word at the line's end; normal lets it run over",
       u"<div id=a style='width:80px;overflow-wrap:anywhere'>abcdefghijklmnopqrst</div>"
       u"<div id=b style='width:80px;word-wrap:break-word'>abcdefghijklmnopqrstu</div>"
       u"<div id=c style='width:80px'>abcdefghijklmnopqrst</div>",
       {{u"a", "0,0,80,32"}, {u"b", "0,32,80,48"}, {u"c", "0,80,80,16"}}},
      {"break-all fills the line before the word; overflow-wrap moves the word to a line first",
       u"<div id=a style='width:80px;word-break:break-all'>ab abcdefghijkl</div>"
       u"<div id=b style='width:80px;overflow-wrap:break-word'>ab abcdefghijkl</div>",
       {{u"a", "0,0,80,32"}, {u"b", "0,32,80,48"}}},
      {"the styles are inherited, and lines that do not wrap are never cut",
       u"<div style='width:80px;overflow-wrap:anywhere;word-break:break-all'><p id=a style='margin:0'>"
       u"abcdefghijklmnopqrst</p><p id=b style='margin:0;white-space:nowrap'>abcdefghijklmnopqrst</p></div>",
       {{u"a", "0,0,80,32"}, {u"b", "0,32,80,16"}}},
      {"the text after the cut goes on with the next inline box",
       u"<div id=a style='width:80px;overflow-wrap:anywhere'>abcdefghijkl<span id=s>mn</span></div>",
       {{u"a", "0,0,80,32"}, {u"s", "16,16,16,16"}}},
      {"anywhere and break-all narrow a cell to its widest letter; break-word does not",
       u"<table style='width:1px;border-spacing:0'><tr><td id=a style='overflow-wrap:anywhere;padding:0'>abcd</td>"
       u"<td id=b style='word-break:break-all;padding:0'>efgh</td>"
       u"<td id=c style='overflow-wrap:break-word;padding:0'>ijkl</td></tr></table>",
       {{u"a", "0,0,8,64"}, {u"b", "8,0,8,64"}, {u"c", "16,0,32,64"}}},
      {"the old word-break: break-word is overflow-wrap: anywhere",
       u"<div style='width:40px'><span id=a style='display:inline-block;word-break:break-word'>abcdefghij</span></div>",
       {{u"a", "0,0,40,32"}}},
      {"word-break: normal on a child undoes an inherited break-word; its overflow-wrap stays its own",
       u"<div style='width:80px;word-break:break-word'><p id=a style='margin:0;word-break:normal'>abcdefghijklmnopqrst</p>"
       u"<p id=b style='margin:0'>abcdefghijklmnopqrst</p></div>",
       {{u"a", "0,0,80,16"}, {u"b", "0,16,80,32"}}},
  };
  for (const LayoutCase& c : cases) ExpectPlaces(c);
}
