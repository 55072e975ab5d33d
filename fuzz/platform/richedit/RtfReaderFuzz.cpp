// libFuzzer target for the RTF reader: any input either fails or gives a model that keeps
// the model's rules, and that model is written and read back unchanged.
//
// Build with scripts/fuzz (clang, QV_FUZZ=ON), or by hand from the repository root:
//   clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -I. \
//     fuzz/platform/richedit/RtfReaderFuzz.cpp platform/richedit/*.cpp -licuuc -o rtf-fuzz
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/richedit/RtfReader.h"
#include "platform/richedit/RtfWriter.h"

namespace {

bool IsSound(const RtfModel& m) {
  std::size_t covered = 0;
  for (std::size_t i = 0; i < m.runs.size(); ++i) {
    if (m.runs[i].length == 0 || (i > 0 && m.runs[i].format == m.runs[i - 1].format)) return false;
    covered += m.runs[i].length;
  }
  return covered == m.text.size() &&
         m.paragraphs.size() == 1 + static_cast<std::size_t>(std::count(m.text.begin(), m.text.end(), u'\r')) &&
         m.text.find(u'\n') == std::u16string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view in(reinterpret_cast<const char*>(data), size);
  RtfModel model;
  if (!ReadRtf(in, model)) return 0;
  if (!IsSound(model)) std::abort();
  std::string rtf;
  if (!WriteRtf(model, rtf)) std::abort();
  RtfModel back;
  if (!ReadRtf(rtf, back) || !(back == model)) std::abort();
  return 0;
}
