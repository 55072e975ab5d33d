// The style-sheet model: the page's sheets as the engine reports them, with their rules and
// imports, numbered in one running order, flattened into rows, matched and collected.
#include "css/Cascade.h"
#include "platform/com/ComBSTR.h"
#include "platform/com/ComPtr.h"
#include "platform/com/ComVariant.h"
#include "platform/engine/dom/HtmlInterfaces.h"
#include "platform/engine/style/StyleInterfaces.h"
#include "text/IntArray.h"
#include "text/StrArray.h"

// Builds a tree of a page's style sheets: Load copies an engine sheet's rules and names, keeps the
// sheet itself, and makes a nested CCascade of each import by the same route. NumberAndFlatten has
// to run before numbers are used, because GetMatchingRuleNumbers returns the orders it stored and
// FindRuleByNumber searches by them. The counter is static, so all models draw from one sequence
// and a later pass continues where the previous one stopped. The walks over a tree visit a sheet's
// own rules before its imports, and cascades repeats them over a list of sheets.
int CCascade::runningOrder = 0;

namespace {

// The getter is passed as a member pointer so that one body serves href, id and title. A failed
// call gives an empty string, which callers cannot tell from a property that is really empty.
CString ReadString(IHTMLStyleSheet* sheet, HRESULT (IHTMLStyleSheet::*get)(BSTR*)) {
  CComBSTR text;
  if (FAILED((sheet->*get)(&text))) return CString();
  return CString(text);
}

}  // namespace

CCascade::CCascade() = default;

CCascade::CCascade(const CCascade& other) : CObject() { *this = other; }

CCascade& CCascade::operator=(const CCascade& other) {
  // Clear below would otherwise empty the very object being copied from.
  if (this == &other) return *this;
  Clear();
  m_rules = other.m_rules;
  imports = other.imports;
  href = other.href;
  id = other.id;
  title = other.title;
  sheet = other.sheet;
  // Both models now point at one engine sheet, and each gives back its own reference in Clear.
  if (sheet) sheet->AddRef();
  return *this;
}

CCascade::~CCascade() { Clear(); }

void CCascade::Clear() {
  m_rules.RemoveAll();
  imports.RemoveAll();
  href.Empty();
  id.Empty();
  title.Empty();
  // Gives back the reference taken by Load or by assignment. The pointer is nulled afterwards, so
  // the destructor can follow an explicit Clear without releasing twice.
  if (sheet) sheet->Release();
  sheet = nullptr;
}

// With skipRules set, m_rules stays as it was. The flag covers this sheet only: LoadImports loads
// the imported ones with their rules regardless.
void CCascade::Load(IHTMLStyleSheet* styleSheet, BOOL skipRules) {
  if (!styleSheet) return;
  if (!skipRules) LoadRules(styleSheet);
  LoadImports(styleSheet);
  href = ReadString(styleSheet, &IHTMLStyleSheet::get_href);
  id = ReadString(styleSheet, &IHTMLStyleSheet::get_id);
  title = ReadString(styleSheet, &IHTMLStyleSheet::get_title);
  // The new reference is taken before the old one is dropped, so loading the sheet already held
  // cannot destroy it in between.
  styleSheet->AddRef();
  if (sheet) sheet->Release();
  sheet = styleSheet;
}

void CCascade::LoadRules(IHTMLStyleSheet* styleSheet) {
  m_rules.RemoveAll();
  if (!styleSheet) return;
  CComPtr<IHTMLStyleSheetRulesCollection> list;
  if (FAILED(styleSheet->get_rules(&list)) || !list) return;
  LONG count = 0;
  list->get_length(&count);
  for (LONG i = 0; i < count; ++i) {
    CComPtr<IHTMLStyleSheetRule> engineRule;
    // A rule the engine cannot hand over, or one without a style, is left out and the loop goes on
    // with the next.
    if (FAILED(list->item(i, &engineRule)) || !engineRule) continue;
    CComPtr<IHTMLRuleStyle> style;
    if (FAILED(engineRule->get_style(&style)) || !style) continue;
    rule r;
    CComBSTR selector;
    engineRule->get_selectorText(&selector);
    r.selectors.Parse(CString(selector).GetString());
    CComBSTR declarations;
    style->get_cssText(&declarations);
    r.declarations.Parse(CString(declarations).GetString());
    m_rules.Add(r);
  }
}

void CCascade::LoadImports(IHTMLStyleSheet* styleSheet) {
  if (!styleSheet) return;
  CComPtr<IHTMLStyleSheetsCollection> list;
  if (FAILED(styleSheet->get_imports(&list)) || !list) return;
  LONG count = 0;
  list->get_length(&count);
  for (LONG i = 0; i < count; ++i) {
    // The collection takes its index as a VARIANT, and answers with one holding an IDispatch,
    // which has to be queried for the style sheet interface.
    CComVariant index(i, VT_I4);
    CComVariant item;
    if (FAILED(list->item(&index, &item))) continue;
    if (item.vt != VT_DISPATCH || !item.pdispVal) continue;
    CComPtr<IHTMLStyleSheet> imported;
    if (FAILED(item.pdispVal->QueryInterface(IID_IHTMLStyleSheet,
                                             reinterpret_cast<void**>(&imported))) ||
        !imported)
      continue;
    CCascade model;
    // Load calls LoadImports in turn, so imports inside imports are followed to their full depth.
    model.Load(imported, FALSE);
    imports.Add(model);
  }
}

// Numbers a sheet's own rules in one unbroken block before going into its imports, which
// FindRuleByNumber depends on. With the counter at 5 and three rules, they get 5, 6 and 7, and the
// first import's rules start at 8. Rows are added in the same sequence.
void CCascade::NumberAndFlatten(in_str_array& rows) {
  for (rule& r : m_rules) {
    r.order = runningOrder++;
    in_str row;
    r.selectors.Text(row.selector);
    r.declarations.Format(row.declarations);
    row.href = href;
    rows.Add(row);
  }
  for (CCascade& imported : imports) imported.NumberAndFlatten(rows);
}

void CCascade::GetMatchingRuleNumbers(IHTMLElement* element, CIntArray& numbers) const {
  numbers.RemoveAll();
  for (const rule& r : m_rules)
    if (r.Matches(element)) numbers.Add(r.order);
  for (const CCascade& imported : imports) {
    // The nested call empties the array it is given, so passing numbers itself would lose the
    // matches found so far.
    CIntArray more;
    imported.GetMatchingRuleNumbers(element, more);
    for (int n : more) numbers.Add(n);
  }
}

void CCascade::FindRuleByNumber(int number, IHTMLStyleSheetRule** found) const {
  if (!found) return;
  *found = nullptr;
  // The number is the rule's own order number. (A search with number - 1 would answer the
  // rule before it.)
  const int key = number;
  if (m_rules.GetSize() > 0 && sheet) {
    const int first = m_rules[0].order;
    // The block of numbers is half-open: with first 5 and three rules, 5 to 7 belong to this sheet
    // and 8 is looked for in the imports. Number 7 becomes index 2 in the engine's list.
    if (key >= first && key < first + static_cast<int>(m_rules.GetSize())) {
      CComPtr<IHTMLStyleSheetRulesCollection> list;
      if (SUCCEEDED(sheet->get_rules(&list)) && list) {
        list->item(key - first, found);
        // The number lies in this sheet's block, so the imports are not searched even if the
        // engine gave no rule.
        return;
      }
    }
  }
  for (const CCascade& imported : imports) {
    imported.FindRuleByNumber(number, found);
    if (*found) return;
  }
}

void CCascade::CollectClassNames(CStrArray& out) const {
  for (const rule& r : m_rules) r.selectors.CollectClassNames(out);
  for (const CCascade& imported : imports) imported.CollectClassNames(out);
}

void CCascade::CollectIds(CStrArray& out) const {
  for (const rule& r : m_rules) r.selectors.CollectIds(out);
  for (const CCascade& imported : imports) imported.CollectIds(out);
}

void CCascade::CollectTagNames(CStrArray& out) const {
  for (const rule& r : m_rules) r.selectors.CollectTagNames(out);
  for (const CCascade& imported : imports) imported.CollectTagNames(out);
}

void CCascade::CollectHrefs(CStrArray& out) const {
  out.AddStr(href.GetString());
  for (const CCascade& imported : imports) imported.CollectHrefs(out);
}

void CCascade::CollectPropertyValues(LPCWSTR property, CStrArray& out) const {
  for (const rule& r : m_rules) r.declarations.CollectPropertyValues(property, out);
  for (const CCascade& imported : imports) imported.CollectPropertyValues(property, out);
}

void CCascade::CollectColors(CStrArray& out, const CHtmlStr* names) const {
  // Declared outside the test so that names can point at it until the last import has been walked.
  // Imports receive a non-null pointer and so do not build the table again.
  CHtmlStr fresh;
  if (!names) {
    fresh.EnsureColorNames();
    names = &fresh;
  }
  for (const rule& r : m_rules) r.declarations.CollectColors(out, names);
  for (const CCascade& imported : imports) imported.CollectColors(out, names);
}

// ---- cascades ---------------------------------------------------------------------------------

void cascades::CollectClassNames(CStrArray& out) const {
  for (const CCascade& c : *this) c.CollectClassNames(out);
}

void cascades::CollectIds(CStrArray& out) const {
  for (const CCascade& c : *this) c.CollectIds(out);
}

void cascades::CollectTagNames(CStrArray& out) const {
  for (const CCascade& c : *this) c.CollectTagNames(out);
}

void cascades::CollectColors(CStrArray& out) const {
  // Built once here and lent to every sheet, which would each build a table of their own if given
  // null.
  CHtmlStr names;
  names.EnsureColorNames();
  for (const CCascade& c : *this) c.CollectColors(out, &names);
}

// The result is the number of top-level sheets, not of addresses: two sheets with three imports
// each give 2.
int cascades::CollectHrefs(CStrArray& out) const {
  for (const CCascade& c : *this) c.CollectHrefs(out);
  return static_cast<int>(GetSize());
}

// As with CollectHrefs, the result counts the sheets in the list, even when none of them sets the
// property.
int cascades::CollectPropertyValues(LPCWSTR property, CStrArray& out) const {
  for (const CCascade& c : *this) c.CollectPropertyValues(property, out);
  return static_cast<int>(GetSize());
}

void cascades::FindRuleByNumber(int number, IHTMLStyleSheetRule** found) const {
  if (!found) return;
  *found = nullptr;
  for (const CCascade& c : *this) {
    // Each call resets *found to null first, so a non-null value after it means that this sheet or
    // one of its imports had the rule.
    c.FindRuleByNumber(number, found);
    if (*found) return;
  }
}
