#pragma once
// The colours the page in the design view uses, for the colour dialogs: the colours of its
// elements' styles and colour attributes in document order, then those written in its style
// sheets, each text once. The program registers one as the document colour source.
#include <functional>

#include "text/IDocumentColorSource.h"

class IPageViews;

class CPageColourSource : public IDocumentColorSource {
 public:
  // `views` gives the views of the page open now (null without a frame): the source outlives
  // the frames it serves.
  explicit CPageColourSource(std::function<IPageViews*()> views) : m_views(std::move(views)) {}
  BOOL CollectPageColors(const CHtmlStr& names, CStrArray& colors) override;

 private:
  std::function<IPageViews*()> m_views;
};
