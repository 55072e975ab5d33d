// The page's style sheets and rules: listing and finding rules by their selector text,
// merging declarations, renaming and deleting rules, adding rules and STYLE elements, and
// stripping the page of its style-sheet LINK and STYLE elements.
#include "document/DocHelper.h"

#include "css/Cascade.h"
#include "document/DOMNode.h"
#include "document/DispArray.h"
#include "element/ElementPtr.h"
#include "element/EngineCom.h"
#include "platform/com/ComBSTR.h"
#include "platform/com/ComVariant.h"
#include "platform/engine/style/StyleInterfaces.h"
#include "text/StrArray.h"

using engine_com::CollectionElement;
using engine_com::CollectionLength;

namespace {

// Null text is handed on as an empty string, so the engine calls that take this value can be given
// optional arguments without a test at each call.
CComBSTR Bstr(LPCWSTR text) {
  CComBSTR value(text ? text : u"");
  if (!value) value = u"";
  return value;
}

LONG SheetCount(IHTMLStyleSheetsCollection* sheets) {
  LONG length = 0;
  if (sheets) sheets->get_length(&length);
  return length;
}

CComPtr<IHTMLStyleSheet> SheetAt(IHTMLStyleSheetsCollection* sheets, LONG index) {
  CComVariant where(static_cast<int>(index));
  CComVariant item;
  sheets->item(&where, &item);
  CComPtr<IHTMLStyleSheet> sheet;
  // The collection answers through a VARIANT, so the entry counts only when it holds an object
  // that also answers to IHTMLStyleSheet. Anything else comes back as a null pointer, which
  // callers must test for.
  if (item.vt == VT_DISPATCH && item.pdispVal)
    item.pdispVal->QueryInterface(IID_IHTMLStyleSheet, reinterpret_cast<void**>(&sheet));
  return sheet;
}

CComPtr<IHTMLStyleSheetsCollection> ImportsOf(IHTMLStyleSheet* sheet) {
  CComPtr<IHTMLStyleSheetsCollection> imports;
  sheet->get_imports(&imports);
  return imports;
}

CString SelectorOf(IHTMLStyleSheetRule* rule) {
  CComBSTR text;
  rule->get_selectorText(&text);
  return CString(text);
}

// The style pointer must arrive empty, since its address is taken to receive the object. It is
// handed back beside the text so that callers can write to the same style, and so that they can
// tell a rule without a style object (null style) from one that merely has no declarations (empty
// text).
CString DeclarationsOf(IHTMLStyleSheetRule* rule, CComPtr<IHTMLRuleStyle>& style) {
  rule->get_style(&style);
  CComBSTR text;
  if (style) style->get_cssText(&text);
  return CString(text);
}

// A live element collection walked with removals: after one, the index and the length
// step back so that no element is skipped.
template <typename ShouldRemove>
void RemoveMatching(IHTMLElementCollection* collection, ShouldRemove shouldRemove) {
  LONG length = CollectionLength(collection);
  for (LONG i = 0; i < length; ++i) {
    CComPtr<IHTMLElement> element = CollectionElement(collection, i);
    if (!element || !shouldRemove(element.p)) continue;
    // Texts on both sides of it become one, as the source written from the page reads back:
    // a STYLE the user had put inside a paragraph's words would otherwise leave the page
    // holding two texts where its source holds one.
    CDOMNode(element).RemoveJoiningTexts();
    // With five elements and a match at index 2, i drops to 1 and the length to 4; the loop's
    // increment then returns to 2, where the former fourth element now stands.
    --i;
    --length;
  }
}

}  // namespace

// ---- Sheets ----------------------------------------------------------------------------------

void CDocHelper::GetStyleSheets(IHTMLStyleSheetsCollection** sheets) const {
  if (!sheets) return;
  *sheets = nullptr;
  if (m_document) m_document->get_styleSheets(sheets);
}

// Hands out the last sheet of the top-level collection with one reference. Asking can change the
// page: when there is no sheet, or the last entry yields no sheet object, a new one is created, so
// the methods that add rules have somewhere to put them.
void CDocHelper::GetLastStyleSheet(IHTMLStyleSheet** sheet) const {
  if (!sheet) return;
  *sheet = nullptr;
  if (!m_document) return;
  CComPtr<IHTMLStyleSheetsCollection> sheets;
  GetStyleSheets(&sheets);
  const LONG count = SheetCount(sheets);
  if (count > 0) {
    CComPtr<IHTMLStyleSheet> last = SheetAt(sheets, count - 1);
    if (last) {
      *sheet = last.Detach();
      return;
    }
  }
  m_document->createStyleSheet(Bstr(u""), 0, sheet);
}

// Only a page whose collection is empty gains a STYLE element here. If the first entry exists but
// yields no sheet object, the result stays null, unlike in GetLastStyleSheet, which creates a
// sheet in that case.
void CDocHelper::GetFirstStyleSheet(IHTMLStyleSheet** sheet) const {
  if (!sheet) return;
  *sheet = nullptr;
  CComPtr<IHTMLStyleSheetsCollection> sheets;
  GetStyleSheets(&sheets);
  if (!sheets) return;
  if (SheetCount(sheets) > 0) {
    *sheet = SheetAt(sheets, 0).Detach();
    return;
  }
  AddStyleElement(sheet);
}

// Needs a HEAD to append to; without one nothing is created and the result stays null. The work
// goes on with the node that appendChild returns, and the sheet is asked for last, once the
// element is in the page and has its type.
void CDocHelper::AddStyleElement(IHTMLStyleSheet** sheet) const {
  if (!sheet) return;
  *sheet = nullptr;
  if (!m_document) return;
  CElementPtr head;
  GetHead(head);
  CComQIPtr<IHTMLDOMNode> headNode(head.m_element.p);
  if (!headNode) return;
  CComPtr<IHTMLElement> created;
  m_document->createElement(Bstr(u"style"), &created);
  CComQIPtr<IHTMLDOMNode> node(created.p);
  if (!node) return;
  CComPtr<IHTMLDOMNode> appended;
  headNode->appendChild(node, &appended);
  CComQIPtr<IHTMLStyleElement> style(appended.p);
  if (!style) return;
  style->put_type(Bstr(u"text/css"));
  style->get_styleSheet(sheet);
}

void CDocHelper::RemoveStyleSheetElements() const {
  RemoveStyleSheetLinks();
  RemoveStyleElements();
}

void CDocHelper::RemoveStyleSheetLinks() const {
  CComPtr<IHTMLElementCollection> links;
  GetTagCollection(u"LINK", &links);
  if (!links) return;
  RemoveMatching(links, [](IHTMLElement* element) {
    CComQIPtr<IHTMLLinkElement> link(element);
    if (!link) return false;
    CComBSTR type, rel;
    link->get_type(&type);
    link->get_rel(&rel);
    // Either attribute is enough, and each is compared whole, ignoring case. A LINK with rel
    // "alternate stylesheet" and no type therefore stays, while the same LINK with type "text/css"
    // is removed.
    return CString(type).CompareNoCase(u"text/css") == 0 || CString(rel).CompareNoCase(u"stylesheet") == 0;
  });
}

void CDocHelper::RemoveStyleElements() const {
  CComPtr<IHTMLElementCollection> styles;
  GetTagCollection(u"STYLE", &styles);
  if (!styles) return;
  // Elements for which HasForeignScope holds are kept, so STYLE elements can remain in the page
  // after this call.
  RemoveMatching(styles, [](IHTMLElement* element) { return !CElementPtr(element).HasForeignScope(); });
}

// ---- Finding and listing rules -----------------------------------------------------------------

void CDocHelper::FindStyleRule(LPCWSTR selector, IHTMLStyleSheetRule** rule, IHTMLStyleSheet** sheet,
                               int* index) const {
  if (!rule) return;
  *rule = nullptr;
  CComPtr<IHTMLStyleSheetsCollection> sheets;
  GetStyleSheets(&sheets);
  if (!sheets) return;
  CComPtr<IHTMLStyleSheet> holder;
  int at = -1;
  // The sheet and index go through locals, so the caller's variables are written only when a rule
  // is found. Callers that read them must set them beforehand or test the rule first, as
  // ReplaceStyleRule does.
  if (!FindStyleRuleInSheets(selector, rule, sheets, &holder, &at)) return;
  if (sheet) *sheet = holder.Detach();
  if (index) *index = at;
}

// Searches depth first: a sheet's own rules, then the sheets it imports, then the next sheet. The
// first match ends the search with 1, so a later rule with the same selector is not reached. The
// sheet handed out is the one that directly holds the rule, which may be an imported one, and the
// index counts within that sheet.
int CDocHelper::FindStyleRuleInSheets(LPCWSTR selector, IHTMLStyleSheetRule** rule,
                                      IHTMLStyleSheetsCollection* sheets, IHTMLStyleSheet** sheet,
                                      int* index) const {
  const LONG count = SheetCount(sheets);
  for (LONG i = 0; i < count; ++i) {
    CComPtr<IHTMLStyleSheet> each = SheetAt(sheets, i);
    if (!each) continue;
    if (FindStyleRuleInSheet(selector, each, rule, sheet, index)) return 1;
    CComPtr<IHTMLStyleSheetsCollection> imports = ImportsOf(each);
    if (imports && FindStyleRuleInSheets(selector, rule, imports, sheet, index)) return 1;
  }
  return 0;
}

int CDocHelper::FindStyleRuleInSheet(LPCWSTR selector, IHTMLStyleSheet* styleSheet, IHTMLStyleSheetRule** rule,
                                     IHTMLStyleSheet** sheet, int* index) const {
  *rule = nullptr;
  CComPtr<IHTMLStyleSheetRulesCollection> rules;
  styleSheet->get_rules(&rules);
  if (!rules) return 0;
  LONG length = 0;
  rules->get_length(&length);
  const CString wanted(selector ? selector : u"");
  for (LONG i = 0; i < length; ++i) {
    CComPtr<IHTMLStyleSheetRule> item;
    rules->item(i, &item);
    // The whole selector text as the engine reports it must equal the wanted one: looking for ".a"
    // does not find ".a .b".
    if (!item || SelectorOf(item) != wanted) continue;
    *rule = item.Detach();
    if (sheet) {
      *sheet = styleSheet;
      // The sheet came in as a borrowed pointer but goes out as an owned one, so it needs its own
      // reference; the caller's smart pointer will release it.
      styleSheet->AddRef();
    }
    if (index) *index = static_cast<int>(i);
    return 1;
  }
  return 0;
}

void CDocHelper::CollectStyleRules(CStrArray& selectors, CDispArray* rules) const {
  CComPtr<IHTMLStyleSheetsCollection> sheets;
  GetStyleSheets(&sheets);
  if (sheets) CollectRulesOfSheets(selectors, sheets, rules);
}

// Visits sheets in the same order as FindStyleRuleInSheets, each one before its imports, so among
// equal selectors the first one listed is the rule that FindStyleRule returns.
void CDocHelper::CollectRulesOfSheets(CStrArray& selectors, IHTMLStyleSheetsCollection* sheets,
                                      CDispArray* rules) const {
  const LONG count = SheetCount(sheets);
  for (LONG i = 0; i < count; ++i) {
    CComPtr<IHTMLStyleSheet> sheet = SheetAt(sheets, i);
    if (!sheet) continue;
    CollectRulesOfSheet(selectors, sheet, rules);
    CComPtr<IHTMLStyleSheetsCollection> imports = ImportsOf(sheet);
    if (imports) CollectRulesOfSheets(selectors, imports, rules);
  }
}

void CDocHelper::CollectRulesOfSheet(CStrArray& selectors, IHTMLStyleSheet* sheet, CDispArray* rules) const {
  CComPtr<IHTMLStyleSheetRulesCollection> collection;
  if (sheet) sheet->get_rules(&collection);
  if (!collection) return;
  LONG length = 0;
  collection->get_length(&length);
  for (LONG i = 0; i < length; ++i) {
    CComPtr<IHTMLStyleSheetRule> rule;
    collection->item(i, &rule);
    if (!rule) continue;
    // Selector and rule object are added in the same pass, and a missing rule skips both. Two
    // arrays that start out empty thus stay parallel: entry k of one belongs to entry k of the
    // other. Repeated selectors are kept.
    selectors.AddStr(SelectorOf(rule).GetString());
    if (rules) {
      CComQIPtr<IDispatch> object(rule.p);
      rules->Add(CDisp(object));
    }
  }
}

void CDocHelper::CollectStyleRuleObjects(CDispArray* rules) const {
  CStrArray scratch;
  CollectStyleRules(scratch, rules);
}

// ---- Changing rules ------------------------------------------------------------------------------

void CDocHelper::MergeStyleRuleText(LPCWSTR property, LPCWSTR value, LPCWSTR selector) const {
  if (!m_document) return;
  CComPtr<IHTMLStyleSheetRule> rule;
  FindStyleRule(selector, &rule);
  if (!rule) {
    AddDeclarationRule(selector, property, value);
    return;
  }
  CComPtr<IHTMLRuleStyle> style;
  const CString text = DeclarationsOf(rule, style);
  if (!style) return;
  CCascade::css declarations;
  // Writing cssText replaces all of a rule's declarations, so the present ones are parsed, the new
  // pair is merged into them and the whole is written back. Writing the pair alone would drop the
  // rule's other declarations.
  declarations.Parse(text.GetString());
  CCascade::css change;
  change.ParsePair((CString(property ? property : u"") + u":" + (value ? value : u"")).GetString());
  declarations.Merge(change);
  CString merged;
  declarations.Format(merged);
  style->put_cssText(Bstr(merged.GetString()));
}

void CDocHelper::AddDeclarationRule(LPCWSTR selector, LPCWSTR property, LPCWSTR value) const {
  // Property "color" and value "red" become the declaration text "color:red"; a null part counts
  // as empty.
  AddRuleToLastSheet(selector, (CString(property ? property : u"") + u":" + (value ? value : u"")).GetString());
}

void CDocHelper::AddRuleToLastSheet(LPCWSTR selector, LPCWSTR declarations) const {
  CComPtr<IHTMLStyleSheet> sheet;
  GetLastStyleSheet(&sheet);
  if (!sheet) return;
  LONG added = -1;
  // The index -1 appends the rule after those already in the sheet, so it wins over earlier rules
  // of equal weight. The result of the call is not passed on, so a refused selector goes unnoticed
  // by the caller.
  sheet->addRule(Bstr(selector), Bstr(declarations), -1, &added);
}

// Gives the first rule with this selector a new selector and keeps its declarations and its place
// in the sheet, on which the cascade depends. A null or empty new selector deletes the rule
// instead.
void CDocHelper::ReplaceStyleRule(LPCWSTR selector, LPCWSTR newSelector) const {
  CComPtr<IHTMLStyleSheetRule> rule;
  CComPtr<IHTMLStyleSheet> sheet;
  int index = -1;
  FindStyleRule(selector, &rule, &sheet, &index);
  if (!rule || !sheet) return;
  CComPtr<IHTMLRuleStyle> style;
  const CString declarations = DeclarationsOf(rule, style);
  if (!style) return;
  if (!newSelector || !*newSelector) {
    sheet->removeRule(index);
    return;
  }
  // The renamed rule goes in first, at the old rule's place, so a selector the engine
  // refuses leaves the old rule and its declarations standing.
  LONG added = -1;
  if (FAILED(sheet->addRule(Bstr(newSelector), Bstr(declarations.GetString()), index, &added))) return;
  // The insertion has pushed the old rule down by one: if it stood at 3, the new rule is now at 3
  // and the old one at 4. Removing at the unchanged index would delete the new rule.
  sheet->removeRule(index + 1);
}

// Unlike AddRuleToLastSheet, this writes source text into the element that owns the sheet: "p" and
// "color:red" add a line break followed by "p{color:red}". A sheet without an owning element is
// left alone.
void CDocHelper::AppendRuleToLastSheetOwner(LPCWSTR selector, LPCWSTR declarations) const {
  CComPtr<IHTMLStyleSheet> sheet;
  GetLastStyleSheet(&sheet);
  if (!sheet) return;
  CComPtr<IHTMLElement> owner;
  sheet->get_owningElement(&owner);
  if (!owner) return;
  CString text(u"\r\n");
  text += selector ? selector : u"";
  text += u"{";
  text += declarations ? declarations : u"";
  text += u"}";
  CElementPtr(owner).AddText(text.GetString());
}

// The text goes to the owning element as given; selector and braces, if wanted, must already be in
// it.
void CDocHelper::AppendTextToLastSheetOwner(LPCWSTR text) const {
  CComPtr<IHTMLStyleSheet> sheet;
  GetLastStyleSheet(&sheet);
  if (!sheet) return;
  CComPtr<IHTMLElement> owner;
  sheet->get_owningElement(&owner);
  if (owner) CElementPtr(owner).AppendText(text);
}

void CDocHelper::CollectCssValues(LPCWSTR property, CStrArray& list) const {
  if (!m_document || !property || !*property) return;
  CStrArray found;
  // The declarations of every rule of the page's style sheets, imports included.
  CDispArray rules;
  CollectStyleRuleObjects(&rules);
  for (const CDisp& entry : rules) {
    CComQIPtr<IHTMLStyleSheetRule> rule(entry.m_disp.p);
    if (!rule) continue;
    CComPtr<IHTMLRuleStyle> style;
    if (FAILED(rule->get_style(&style)) || !style) continue;
    CComBSTR text;
    if (FAILED(style->get_cssText(&text)) || !text) continue;
    CCascade::css declarations;
    declarations.Parse(CString(text).GetString());
    for (const CCascade::attr_val& declaration : declarations)
      if (declaration.name.CompareNoCase(property) == 0) found.AddStr(declaration.value.GetString());
  }
  // The inline styles of every element.
  CollectInlineStyleValues(property, found);
  // Values are gathered in a separate array, so that the trimming and the removal of empty entries
  // do not touch what the caller's list already held. Trimming comes before AddUnique, as values
  // differing only in outer blanks would otherwise count as different.
  found.TrimAndRemoveEmpty();
  for (const CString& value : found) list.AddUnique(value.GetString());
}
