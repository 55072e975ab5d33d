// The colours that the page in the design view uses, for the colour dialogs.
#include "text/IDocumentColorSource.h"
#include "text/HtmlStr.h"
#include "text/StrArray.h"

void CHtmlStr::CollectDocumentColors() {
  IDocumentColorSource* source = g_documentColorSource.Get();
  if (!source) return;
  CHtmlStr names;
  names.EnsureColorNames();
  CStrArray texts;
  if (!source->CollectPageColors(names, texts)) return;
  texts.TrimAndRemoveEmpty();
  FillColorsFromStrings(texts, m_colors);
  m_colors.Sort(2);
}
