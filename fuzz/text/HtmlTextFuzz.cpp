// libFuzzer target for the source side's reading of text between tags: character references
// decoded and escaped, references counted as one character, the map between design and source
// counts, and the cleaning of a start tag's control characters. The input is read as UTF-16 code
// units (or as bytes when its length is odd). Each operation must keep its promise:
//   - escaped and decoded again, a text is itself;
//   - after the bare '&' are escaped, every '&' starts a reference, and decoding gives what it
//     gave before;
//   - the map's visible and flat counts never fall as the index grows, and the visible count
//     never exceeds the flat one;
//   - a tag cleaned of its control characters holds none but tabs and line feeds.
// The time limit of libFuzzer catches a reading that grows faster than the text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "text/HtmlEscInfo.h"
#include "text/HtmlStr.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::u16string text;
  if (size % 2 == 0) {
    for (size_t i = 0; i + 1 < size; i += 2) text += static_cast<char16_t>(data[i] | (data[i + 1] << 8));
  } else {
    for (size_t i = 0; i < size; ++i) text += static_cast<char16_t>(data[i]);
  }
  // The buffers end at a NUL, as the editor's texts do.
  for (char16_t& c : text)
    if (c == 0) c = u' ';
  const CString input(text);

  CHtmlStr work;
  const CString escaped = work.EscapeHtml(input.GetString());
  if (CHtmlStr().DecodeEntities(escaped.GetString()) != input) std::abort();

  const CString decoded = CHtmlStr().DecodeEntities(input.GetString());
  CHtmlStr bare(input.GetString());
  bare.EscapeBareAmpersands();
  const std::u16string& b = bare.GetText().str();
  for (size_t i = b.find(u'&'); i != std::u16string::npos; i = b.find(u'&', i + 1))
    if (!bare.DecodeEntityAt(static_cast<int>(i))) std::abort();
  if (CHtmlStr().DecodeEntities(bare.GetText().GetString()) != decoded) std::abort();

  CHtmlStr counted(input.GetString());
  const int length = counted.GetLength();
  if (counted.CountCharsEntityAsOne(0, length - 1) > length) std::abort();
  counted.CountCharsEntityAsOne(length / 3, length / 2);

  CHtmlEscInfo info;
  info.Analyze(CHtmlStr(input.GetString()));
  int visible = 0, flat = 0;
  for (int i = 0; i <= length; ++i) {
    const int v = info.GetCharOffset(i), f = info.GetFlatOffset(i);
    if (v < visible || f < flat || v > f) std::abort();
    visible = v;
    flat = f;
  }
  int textIndex = 0;
  for (int v = 0; v <= visible; v += 1 + visible / 32) info.MapIndex(v, textIndex);
  info.SourceLengthOfUnits(length / 2, 3);
  info.CountUnitsBefore(length / 2);

  CHtmlStr tag(input.GetString());
  tag.StripControlCharsOutsideValues();
  for (char16_t c : tag.GetText().str())
    if (c < 0x20 && c != u'\t' && c != u'\n') std::abort();

  CHtmlStr html;
  html.TextToHtml(input.GetString());
  return 0;
}
