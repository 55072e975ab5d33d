#pragma once
// The blank characters of the editor's text readers, in one table. Each reader counts its own
// set as blank (the page's visible blanks are not what CSS or a scanf-like pattern skip), and
// the table says which reader counts which character.
//
// Threads: any; the table is constant.

enum BlankReader : unsigned {
  // The design page's blanks that caret steps and character counts go over: the space and
  // the no-break space, as CSpaceInfo counts them.
  kBlankOfPage = 1u << 0,
  // Words of a CSS value: the space, the no-break space, tab, CR and LF.
  kBlankOfCss = 1u << 1,
  // A scanf-like pattern reader: the C locale's white space.
  kBlankOfScanf = 1u << 2,
};

// True when the reader counts the character as blank.
constexpr bool IsBlankFor(char16_t c, unsigned reader) {
  struct Row {
    char16_t c;
    unsigned readers;
  };
  constexpr Row kBlanks[] = {
      {u' ', kBlankOfPage | kBlankOfCss | kBlankOfScanf},
      {u'\u00A0', kBlankOfPage | kBlankOfCss},
      {u'\t', kBlankOfCss | kBlankOfScanf},
      {u'\r', kBlankOfCss | kBlankOfScanf},
      {u'\n', kBlankOfCss | kBlankOfScanf},
      {u'\f', kBlankOfScanf},
      {u'\v', kBlankOfScanf},
  };
  for (const Row& row : kBlanks)
    if (row.c == c) return (row.readers & reader) != 0;
  return false;
}
