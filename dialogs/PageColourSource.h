#pragma once
// The colours the page in the design view uses, for the colour dialogs: the colours of its
// elements' styles and colour attributes in document order, then those written in its style
// sheets, each text once. The main frame owns one, made with its views, and registers it as
// the document colour source while it lives.
//
// Threads: UI thread only (it reads the design view's page).
#include "text/IDocumentColorSource.h"

class IPageViews;

class CPageColourSource : public IDocumentColorSource {
 public:
  // `views` are the views of the page (null: there is no page); they outlive the source.
  explicit CPageColourSource(IPageViews* views) : m_views(views) {}
  BOOL CollectPageColors(const CHtmlStr& names, CStrArray& colors) override;

 private:
  IPageViews* m_views;
};
