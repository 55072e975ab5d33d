#pragma once
// The plain content of a rich-text control as its RTF streams carry it: the text, the
// character format of every character and the format of every paragraph. The control
// keeps its own structures for editing and layout; it builds one of these to stream out
// and takes one apart after streaming in.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Types.h"

// The underline kinds the control draws; the values are those of CHARFORMAT2's
// bUnderlineType.
enum class RtfUnderline : BYTE {
  None = 0,
  Single = 1,
  Double = 3,
  Dotted = 4,
  Dash = 5,
  Wave = 8,
};

// The format of a run of characters.
struct RtfCharFormat {
  std::u16string face;                 // font face name; may be empty (the control's default face)
  int sizeHalfPoints = 20;             // font size in half points (CHARFORMAT2's yHeight is ten times this)
  std::optional<COLORREF> color;       // text colour 0x00BBGGRR; none = automatic (the window text colour)
  std::optional<COLORREF> backColor;   // background colour; none = automatic (no background)
  bool bold = false;
  bool italic = false;
  RtfUnderline underline = RtfUnderline::None;
  // CHARFORMAT2's bUnderlineColor: 0 draws the underline in the text colour; 1 to 7 is a
  // three-bit colour code, blue 1, green 2, red 4 (so 6 is yellow, 7 white).
  BYTE underlineColor = 0;

  bool operator==(const RtfCharFormat&) const = default;
};

// A run of characters of one format. Runs follow each other without gaps.
struct RtfCharRun {
  std::size_t length = 0;  // in UTF-16 code units
  RtfCharFormat format;

  bool operator==(const RtfCharRun&) const = default;
};

// The format of a paragraph.
struct RtfParaFormat {
  int startIndent = 0;       // left indent in twips (PARAFORMAT2's dxStartIndent)
  int exactLineSpacing = 0;  // line height in twips (line spacing rule 4); 0 = normal spacing

  bool operator==(const RtfParaFormat&) const = default;
};

// A whole text with its formats.
//
// - `text` is UTF-16; a paragraph break is one '\r' (no '\n' appears in it).
// - `runs` cover `text` from its start: their lengths add up to text.size(). The reader
//   gives no empty runs and never two neighbours of equal format; the writer accepts
//   empty and repeated runs. The '\r' of a break has a character format like any other
//   character.
// - `paragraphs` holds one format per paragraph: one more than the number of '\r' in the
//   text (the last paragraph has no break; an empty text is one empty paragraph).
//
// Font and colour tables are not part of the model: the writer derives them from the runs.
struct RtfModel {
  std::u16string text;
  std::vector<RtfCharRun> runs;
  std::vector<RtfParaFormat> paragraphs{RtfParaFormat{}};

  bool operator==(const RtfModel&) const = default;
};
