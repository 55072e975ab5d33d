// The colours that the page in the design view uses, for the colour dialogs.
#include <atomic>

#include "text/DocumentColorSource.h"
#include "text/HtmlStr.h"
#include "text/StrArray.h"

namespace {
std::atomic<IDocumentColorSource*> g_source{nullptr};
}  // namespace

void SetDocumentColorSource(IDocumentColorSource* source) { g_source.store(source); }

IDocumentColorSource* GetDocumentColorSource() { return g_source.load(); }

void CHtmlStr::CollectDocumentColors() {
  IDocumentColorSource* source = GetDocumentColorSource();
  if (!source) return;
  CHtmlStr names;
  names.EnsureColorNames();
  CStrArray texts;
  if (!source->CollectPageColors(names, texts)) return;
  texts.TrimAndRemoveEmpty();
  FillColorsFromStrings(texts, m_colors);
  m_colors.Sort(2);
}
