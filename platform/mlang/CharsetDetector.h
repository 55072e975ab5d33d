#pragma once
// Guesses the code page of unlabelled bytes. Private to the service.
#include <cstddef>
#include <vector>

#include "platform/base/Types.h"

namespace mlang {

struct DetectedCodePage {
  UINT codePage;
  UINT langId;
  int confidence;  // 0 to 100
};

// Candidates, best first; empty when nothing fits. Japanese is tried first: ICU's
// statistical detector alone misreads short Shift_JIS and EUC-JP samples with few
// non-ASCII bytes as single-byte Western text. `preferred` breaks a tie between the
// Japanese multi-byte code pages; `html` lets the statistical fallback skip markup.
std::vector<DetectedCodePage> DetectCodePages(const char* bytes, std::size_t count, UINT preferred, bool html);

}  // namespace mlang
