// Form controls' own defaults and sizes: their small font whatever the page around them
// uses, their paddings and borders, check boxes' margins and the legend's padding, each
// overridden by the page's sheet; the sizes of fields, lists, text areas and buttons from
// their attributes and text.
#include <gtest/gtest.h>

#include "platform/engine/dom/Document.h"
#include "tests/platform/engine/EngineTestUtil.h"

using enginetest::ExpectPlaces;
using enginetest::LayoutCase;

namespace {

// With the fixed metrics, a control's 13.33-px font has characters 7 px wide (a full-width
// one 13 px) and lines 14 px high.
const LayoutCase kCases[] = {
    {"a field is `size` characters and the excess of the widest one, in the control's font",
     u"<input id=a size=10 style='position:absolute;left:0;top:0'>"
     u"<input id=b style='position:absolute;left:0;top:40px'>"
     u"<div style='font-size:40px;font-family:serif'>"
     u"<input id=c size=10 style='position:absolute;left:0;top:80px'></div>",
     {{u"a", "0,0,84,20"}, {u"b", "0,40,154,20"}, {u"c", "0,80,84,20"}}},
    {"the page's sheet overrides the control's font, padding and border",
     u"<style>input{font-size:20px;padding:0;border:1px solid}</style>"
     u"<input id=a size=10 style='position:absolute;left:0;top:0'>",
     {{u"a", "0,0,112,22"}}},
    {"buttons are their label with 6-px paddings on either side",
     u"<button id=a style='position:absolute;left:0;top:0'>Go</button>"
     u"<input id=b type=submit value=Go style='position:absolute;left:0;top:40px'>"
     u"<input id=c type=button value=Go style='position:absolute;left:0;top:80px'>",
     {{u"a", "0,0,29,20"}, {u"b", "0,40,29,20"}, {u"c", "0,80,29,20"}}},
    {"a list is its widest option, its inset and its arrow; a list box its rows",
     u"<select id=a style='position:absolute;left:0;top:0'><option>ab<option>abcdef</select>"
     u"<select id=b size=3 style='position:absolute;left:0;top:40px'><option>ab<option>abcdef</select>",
     {{u"a", "0,0,63,18"}, {u"b", "0,40,63,44"}}},
    {"a text area is its columns and a scroll bar wide, its rows high",
     u"<textarea id=a cols=10 rows=3 style='position:absolute;left:0;top:0'></textarea>",
     {{u"a", "0,0,93,48"}}},
    {"check boxes and radio buttons keep margins, 4 px on the left, unless the page says otherwise",
     u"<style>#c{margin:0}</style>"
     u"<input id=a type=checkbox style='position:absolute;left:0;top:0'>"
     u"<input id=b type=radio style='position:absolute;left:0;top:40px'>"
     u"<input id=c type=checkbox style='position:absolute;left:0;top:80px'>",
     {{u"a", "4,3,13,13"}, {u"b", "4,43,13,13"}, {u"c", "0,80,13,13"}}},
    {"a legend has 2 px of padding on either side",
     u"<fieldset style='margin:0;padding:0;border:2px solid'><legend id=a>Ab</legend></fieldset>"
     u"<fieldset style='margin:0;padding:0;border:2px solid'><legend id=b style='padding:0'>Ab</legend></fieldset>",
     {{u"a", "2,0,20,16"}, {u"b", "2,18,16,16"}}},
};

}  // namespace

TEST(FormControlLayout, DefaultsAndIntrinsicSizes) {
  for (const LayoutCase& c : kCases) ExpectPlaces(c);
}
