#pragma once
// The colours the page in the design view uses, for the colour dialogs: the colours of its
// elements' styles and colour attributes in document order, then those written in its style
// sheets, each text once. The program registers one as the document colour source.
#include "text/IDocumentColorSource.h"

class CPageColourSource : public IDocumentColorSource {
 public:
  BOOL CollectPageColors(const CHtmlStr& names, CStrArray& colors) override;
};
