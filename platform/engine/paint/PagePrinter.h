#pragma once
// Printing a page as it is shown, without asking: to the printer with its defaults (A4,
// portrait), laid out at the width between margins of 2 cm, cut into pages of that height.
// The view's own size and scroll position are given back afterwards.
#include "platform/base/Types.h"

namespace engine {

class Document;

// S_OK when every page was printed; E_FAIL when the printer could not take the document
// (no spooler, a page refused), with the job dropped.
HRESULT PrintDocument(Document* document);

}  // namespace engine
