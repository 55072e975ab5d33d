#include "css/NextCssSpanId.h"

namespace {

// Used on the UI thread only (the span writer and the element wrapper), so it needs no lock.
int g_nextCssSpanId = 0;

}  // namespace

int NextCssSpanId() { return g_nextCssSpanId++; }
