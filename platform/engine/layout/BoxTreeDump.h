#pragma once
// The box tree of a laid-out page as text, one box, line or piece of a line per
// line, indented by depth, in page coordinates (unscrolled): what layout tests
// compare with a stored expectation so that boxes no assertion names are checked too.
//
//   block <div#main.note> display:block 8,8 784x40 margin 0,0,16,0
//     line y8 h24 baseline19
//       text x8 w40 "Hello"
//       atomic x48 w24 <img>
//     replaced <img> display:inline 48,8 24x24
//
// Boxes give their page position, border-box size and margins (top, right,
// bottom, left) when any; lines their top, height and baseline (from the top);
// pieces of lines their left and width.
//
// Text and line-break boxes show only as the pieces of lines they make; inline
// boxes are listed for the boxes inside them, their extent shows in the lines.
#include <string>

namespace engine {

class LayoutView;

std::string DumpBoxTree(LayoutView& view);

}  // namespace engine
