// Table rows as high as a browser makes them, and where an inline table stands on its line.
// Each expected rectangle is the one a browser gave the element (left, top, width, height in
// CSS px, its fractions kept); ours must lie within a pixel of it. The fixed-metric
// measurer's baseline stands 13 px down a 16-px line where the browser's face has it 14 px
// down, which moves the text beside a taller box by that pixel.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "tests/platform/engine/EngineTestUtil.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/Element.h"
#include "platform/engine/layout/LayoutView.h"

using namespace engine;
using namespace enginetest;

namespace {

struct Expected {
  const char16_t* id;
  double left, top, width, height;
};

// The page laid out, then laid out again in a narrower view, where the tables keep their
// widths and their cells what they were laid out with (blocks as wide as the view follow it).
void ExpectNearBrowser(const char16_t* body, const std::vector<Expected>& expected) {
  auto doc = LoadFixedMetric(std::u16string(u"<!DOCTYPE html><body style='margin:0'>") + body + u"</body>");
  LayoutView& view = FixedMetricLayout(doc);
  for (int width : {800, 790}) {
    SCOPED_TRACE(width);
    view.setViewportSize(width, 600);
    view.update();
    for (const Expected& x : expected) {
      Element* e = doc->elementById(x.id);
      ASSERT_NE(e, nullptr) << Narrow(x.id);
      RECT r = view.offsetRect(e);
      const double ours[4] = {double(r.left), double(r.top), double(r.right - r.left), double(r.bottom - r.top)};
      const double theirs[4] = {x.left, x.top, x.width == 800 ? width : x.width, x.height};
      bool near = true;
      for (int i = 0; i < 4; ++i) near = near && std::fabs(ours[i] - theirs[i]) <= 1.0;
      char text[160];
      std::snprintf(text, sizeof text, "ours %g,%g %gx%g, the browser's %g,%g %gx%g", ours[0], ours[1], ours[2], ours[3],
                    theirs[0], theirs[1], theirs[2], theirs[3]);
      EXPECT_TRUE(near) << Narrow(x.id) << ": " << text;
    }
  }
}

}  // namespace

// Lines of 1.6 em are 25.59 px high: a row of them, its paddings and its collapsed border is
// 34.59 px, and four such rows 138.38, not four rounded rows of 35.
TEST(LayoutTableRows, RowsAddTheFractionsOfTheirLines) {
  ExpectNearBrowser(
      u"<table id=t style='border-collapse:collapse;line-height:1.6'>"
      u"<tr id=r1><td style='border:1px solid;padding:4px 10px'>a</td></tr>"
      u"<tr id=r2><td style='border:1px solid;padding:4px 10px'>b</td></tr>"
      u"<tr id=r3><td style='border:1px solid;padding:4px 10px'>c</td></tr>"
      u"<tr id=r4><td id=c4 style='border:1px solid;padding:4px 10px'>d</td></tr></table>"
      u"<p id=after style='margin:0'>x</p>",
      {{u"t", 0, 0, 30, 139.38},
       {u"r2", 0.5, 35.09, 29, 34.59},
       {u"r4", 0.5, 104.28, 29, 34.59},
       {u"c4", 0.5, 104.28, 29, 34.59},
       {u"after", 0, 139.38, 800, 16}});
}

// What a cell spanning rows needs beyond them goes to its rows in proportion to their heights,
// not all to the last; rows whose height is set (on the row or on a cell of it alone) keep it.
TEST(LayoutTableRows, ASpanningCellsHeightIsSharedByItsRows) {
  const char16_t* eight = u"1<br>2<br>3<br>4<br>5<br>6<br>7<br>8";
  std::u16string body;
  auto table = [&](const std::u16string& rows) { body += u"<table cellspacing=0 cellpadding=0>" + rows + u"</table>"; };
  table(u"<tr id=a1><td rowspan=2>" + std::u16string(eight) + u"</td><td>a</td></tr><tr id=a2><td>b<br>c<br>d</td></tr>");
  table(u"<tr id=b1><td rowspan=3>" + std::u16string(eight) + u"</td><td>a</td></tr><tr id=b2><td></td></tr>"
        u"<tr id=b3><td>b<br>c<br>d</td></tr>");
  table(u"<tr id=c1><td rowspan=2>" + std::u16string(eight) + u"</td><td>a</td></tr>"
        u"<tr id=c2><td style='height:20px'>b</td></tr>");
  table(u"<tr id=d1 style='height:40px'><td rowspan=2>" + std::u16string(eight) + u"</td><td>a</td></tr><tr id=d2><td>b</td></tr>");
  // A row's offset is from its table.
  ExpectNearBrowser(body.c_str(), {{u"a1", 0, 0, 16, 32},
                                   {u"a2", 0, 32, 16, 96},
                                   {u"b1", 0, 0, 16, 32},
                                   {u"b2", 0, 32, 16, 0},
                                   {u"b3", 0, 32, 16, 96},
                                   {u"c1", 0, 0, 16, 108},
                                   {u"c2", 0, 108, 16, 20},
                                   {u"d1", 0, 0, 16, 40},
                                   {u"d2", 0, 40, 16, 88}});
}

// An inline table stands on the baseline of its first row: that of its cells aligned by their
// baselines, else the lowest bottom of its cells' contents (cells are vertically centred by
// default); one without rows stands on its bottom.
TEST(LayoutTableRows, AnInlineTableStandsOnItsFirstRowsBaseline) {
  ExpectNearBrowser(
      u"<div id=a><span id=s1>ab</span>"
      u"<table id=t1 style='display:inline-table;border-collapse:collapse'>"
      u"<tr><td style='border:1px solid;padding:4px'>x</td></tr><tr><td style='border:1px solid;padding:4px'>y</td></tr></table>"
      u"<span id=s2>cd</span>"
      u"<table id=t2 style='display:inline-table;border-collapse:collapse;border:3px solid'>"
      u"<tr><td style='padding:2px;vertical-align:top'>z</td><td style='font-size:32px;padding:0'>W</td></tr></table></div>"
      u"<div id=b>ef<span style='display:inline-table;border:1px solid' id=t3><span style='display:table-caption'>cap</span>"
      u"<span style='display:table-row'><span style='display:table-cell;padding:5px' id=c3>cell</span></span></span>gh</div>"
      u"<div id=c>ij<table id=t4 style='display:inline-table' cellspacing=0 cellpadding=0></table>kl</div>"
      u"<div id=d>mn<table id=t5 style='display:inline-table'><tr><td style='vertical-align:bottom;height:50px'>p</td></tr>"
      u"</table>qr</div>",
      {{u"a", 0, 0, 800, 65},
       {u"t1", 16, 14, 18, 51},
       {u"t2", 50, 0, 34, 38},
       {u"s2", 34, 21, 16, 16},
       {u"b", 0, 65, 800, 44},
       {u"t3", 16, 65, 44, 44},
       {u"c3", 17, 82, 42, 26},
       {u"c", 0, 109, 800, 16},
       {u"t4", 16, 123, 0, 0},
       {u"d", 0, 125, 800, 56},
       {u"t5", 16, 125, 14, 56}});
}

// A table starts afresh what its cells would inherit from outside it: a table inside a cell of
// a table of collapsed borders keeps the spacing between its own cells, and the indent of a
// paragraph around it does not move the text of its cells.
TEST(LayoutTableRows, ATableDoesNotInheritCollapsedBordersOrAnIndent) {
  // A cell's offset is from its table, that of the text in it from the cell.
  ExpectNearBrowser(
      u"<table style='border-collapse:collapse'><tr><td>"
      u"<table><tr><td id=c1>a</td><td id=c2>b</td></tr><tr><td id=c3>c</td></tr></table></td></tr></table>"
      u"<div style='text-indent:50px'><table><tr><td><span id=s>x</span></td></tr></table></div>",
      {{u"c1", 2, 2, 10, 18}, {u"c2", 14, 2, 10, 18}, {u"c3", 2, 22, 10, 18}, {u"s", 1, 1, 8, 16}});
}

// Cells aligned by their baselines stand the first lines of their text on one baseline: the
// small text beside a cell of large text moves down to it, past a cell's top padding too. An
// element shown as a cell aligns by its baseline unless it says otherwise; a TD takes the
// middle of its row group.
TEST(LayoutTableRows, CellsAlignedByTheirBaselinesShareOne) {
  // The text in a TD is offset from the cell, that of the other cells from the page.
  ExpectNearBrowser(
      u"<table cellspacing=0 cellpadding=0><tr id=r valign=baseline><td style='font-size:32px'>Big</td>"
      u"<td><span id=b>small</span></td><td style='padding-top:10px'><span id=c>pad</span></td></tr></table>"
      u"<div style='display:table'><div style='display:table-cell;font-size:32px'>Big</div>"
      u"<div style='display:table-cell'><span id=e>small</span></div></div>"
      u"<table cellspacing=0 cellpadding=0><tr><td style='font-size:32px'>Big</td><td><span id=m>mid</span></td></tr></table>",
      {{u"r", 0, 0, 112, 32}, {u"b", 0, 14, 40, 16}, {u"c", 0, 14, 24, 16}, {u"e", 48, 46, 40, 16}, {u"m", 0, 8, 24, 16}});
}
