// The registrations through which the CSS library and the document toolkit, both built on
// this library, lend the tag analyser their services.
#include <atomic>

#include "text/PageNodeServices.h"
#include "text/TagCssParser.h"

namespace {

std::atomic<TagCssParserFactory> g_cssFactory{nullptr};
std::atomic<IPageNodeServices*> g_pageNodes{nullptr};

}  // namespace

TagCssParserFactory SetTagCssParserFactory(TagCssParserFactory factory) {
  return g_cssFactory.exchange(factory);
}

TagCssParserFactory GetTagCssParserFactory() { return g_cssFactory.load(); }

IPageNodeServices* SetPageNodeServices(IPageNodeServices* services) {
  return g_pageNodes.exchange(services);
}

IPageNodeServices* GetPageNodeServices() { return g_pageNodes.load(); }
