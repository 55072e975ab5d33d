/*
 * Rebuilds the sample table from the row, column, header and footer controls, then applies the
 * remaining controls to the new elements. OK refreshes once more, strips marker classes from the
 * sample and hands its rules and markup to the base class. The order matters in both: elements
 * must exist before the controls are read, and classes must be reduced before the markup is taken.
 */
#include "insert/WizTable.h"

#include "document/DocHelper.h"
#include "element/ElementPtr.h"
#include "insert/WizardText.h"
#include "platform/engine/dom/HtmlInterfaces.h"
#include "text/StrArray.h"

BEGIN_DHTML_EVENT_MAP(CWizTable)
  DHTML_EVENT_ONCLICK(u"ButtonOK", OnButtonOK)
  DHTML_EVENT_ONCLICK(u"ButtonCancel", OnButtonCancel)
END_DHTML_EVENT_MAP()

namespace {

// The leading decimal digits of a text as a count of rows or columns (the lists offer 1 to 6).
int LeadingCount(const CString& text) {
  // Stopping once the value passes 6 keeps a long number from overflowing: "12" gives 1, then 12,
  // and returns 6. Text with no leading digit gives 0.
  int value = 0;
  for (int i = 0; i < text.GetLength() && text[i] >= u'0' && text[i] <= u'9' && value <= 6; ++i)
    value = value * 10 + (text[i] - u'0');
  return value > 6 ? 6 : value;
}

// A row group of one row after the table's other children.
void AddRowGroup(const CElementPtr& table, LPCWSTR tag, LPCWSTR groupClasses, int columns, LPCWSTR text,
                 LPCWSTR cellClass) {
  CComPtr<IHTMLElement> group;
  table.CreateChild(tag, nullptr, nullptr, &group, FALSE);
  if (!group) return;
  CElementPtr wrapper(group.p);
  wrapper.AddClassNames(groupClasses);
  wrapper.FillTable(1, columns, text, cellClass);
}

}  // namespace

void CWizTable::UpdateSample() {
  CDocHelper page;
  if (Page(page).IsEmpty()) return;
  CComPtr<IHTMLElement> sampleElement;
  if (FAILED(GetElement(u"mihon", &sampleElement)) || !sampleElement) return;
  CElementPtr sample(sampleElement.p);
  sample.RemoveAllChildren();
  CString rowText, columnText;
  page.GetSelectedOptionTextById(u"row_num", rowText);
  page.GetSelectedOptionTextById(u"col_num", columnText);
  const int rows = LeadingCount(rowText);
  const int columns = LeadingCount(columnText);
  CComPtr<IHTMLElement> tableElement;
  sample.CreateChild(u"table", nullptr, nullptr, &tableElement, FALSE);
  if (!tableElement) return;
  CElementPtr table(tableElement.p);
  table.AddClassNames(u"frame");
  table.AddTBody(rows, columns, u"Cell", u"cell");
  CElementPtr header, footer;
  page.GetElementById(u"input_s_display_liheader", header);
  page.GetElementById(u"input_s_display_lifooter", footer);
  if (!header.IsEmpty() && header.IsChecked())
    AddRowGroup(table, u"thead", u"liheader mihonheader", columns, u"Head", u"mihonheadercell");
  if (!footer.IsEmpty() && footer.IsChecked())
    AddRowGroup(table, u"tfoot", u"lifooter mihonfooter", columns, u"Foot", u"mihonfootercell");
  // Runs after the table is built because attribute controls act on the sample elements of their
  // class; read earlier, they would miss the new table.
  ReadControls();
  CElementPtr spacing;
  page.GetElementById(u"select_a_cellSpacing_frame", spacing);
  // A spacing of "0" collapses the borders, so neighbouring cells share one line; a missing
  // control gives an empty text and thus "separate".
  const CString value = spacing.IsEmpty() ? CString() : spacing.GetInputControlValue();
  table.SetStyleValue(u"borderCollapse", value == u"0" ? u"collapse" : u"separate");
}

HRESULT CWizTable::OnButtonOK(IHTMLElement*) {
  UpdateSample();
  CStrArray selectors, declarations;
  CollectPageRules(selectors, declarations);
  // CollectMarkupClasses takes a whole class attribute as one name. "liheader mihonheader" would
  // match no selector, so the marker goes first and "mihonheader" can be compared alone.
  RemoveSampleClass(u"lifooter");
  RemoveSampleClass(u"liheader");
  // Classes without a rule of their own (the row groups' markers) leave the markup.
  CStrArray classes, unused;
  CString markup = GetSampleHtml();
  wizardtext::CollectMarkupClasses(markup, classes);
  ListDifference(classes, selectors, unused);
  RemoveSampleClasses(unused);
  // The markup is read again because the class removal above changed the sample after the first
  // reading.
  FinishWithMarkup(GetSampleHtml(), selectors, declarations, false);
  return S_OK;
}
