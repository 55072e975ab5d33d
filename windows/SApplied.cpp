/*
 * Reads an element's applied styles from the engine into a tree of records, then turns that tree
 * into list rows. SetElement drives the collecting: each property gets its inheritance steps, and
 * each step its inline style and its rules, every level filled by its own Collect method. Fill
 * reads the stored records, but asks the live element and inline style objects for the source
 * index, the inline value and the inline text, so those reflect the moment of the call.
 */
#include "windows/SApplied.h"

#include "foundation/VariantHolder.h"
#include "css/Cascade.h"
#include "platform/com/ComBSTR.h"
#include "text/HtmlStr.h"
#include "text/StrArray.h"
#include "windows/TreeList.h"

namespace {

CString Text(const CComBSTR& text) { return CString(text); }

// One declaration a line: the definition cells of the trace show blocks, not one long line.
CString OneDeclarationALine(const CString& text) {
  // The space after a semicolon survives: "color: red; top: 0" becomes "color: red;", a line break
  // and " top: 0".
  CHtmlStr lines(text);
  lines.ReplaceAllNoCase(u";", u";\r\n");
  return lines.GetText();
}

}  // namespace

void CSApplied::Clear() {
  m_collection.Release();
  m_properties.clear();
}

// Clear leaves m_element alone, so passing the reference from GetElement collects the same element
// again. When the applied-rules service is missing the element is still stored, and Fill then
// writes its top row with nothing below.
void CSApplied::SetElement(const CElementPtr& element) {
  Clear();
  m_element = element;
  CComPtr<IElementRulesApplied> service;
  if (element.IsEmpty() ||
      FAILED(static_cast<IHTMLElement*>(element)->QueryInterface(IID_IElementRulesApplied,
                                                                  reinterpret_cast<void**>(&service))) ||
      !service)
    return;
  service->msGetRulesApplied(&m_collection);
  // Clear has released the old collection, so a service call that yields nothing leaves null here
  // instead of the previous element's data.
  if (!m_collection) return;
  LONG count = 0;
  m_collection->get_propertyCount(&count);
  for (LONG i = 0; i < count; ++i) {
    auto property = std::make_unique<APPLIED_STYLE>();
    CComBSTR name;
    m_collection->property(i, &name);
    property->name = Text(name);
    CollectProperty(*property);
    m_properties.push_back(std::move(property));
  }
}

// Needs m_collection and the property's name to be set. Null trace entries are skipped, so steps
// can hold fewer items than the engine's length and its indexes need not match the engine's.
void CSApplied::CollectProperty(APPLIED_STYLE& property) {
  CComBSTR name(property.name.GetString());
  LONG length = 0;
  m_collection->propertyInheritedTraceLength(name, &length);
  for (LONG j = 0; j < length; ++j) {
    auto step = std::make_unique<SHEET_RULE>();
    step->name = property.name;
    m_collection->propertyInheritedTrace(name, j, &step->rulesApplied);
    if (!step->rulesApplied) continue;  // an index the engine yields nothing for
    CollectStep(*step);
    property.steps.push_back(std::move(step));
  }
}

void CSApplied::CollectStep(SHEET_RULE& step) {
  CComBSTR name(step.name.GetString());
  CComPtr<IHTMLElement> element;
  step.rulesApplied->get_element(&element);
  step.element = CElementPtr(element);
  step.rulesApplied->get_inlineStyles(&step.inlineStyle);
  VARIANT_BOOL isInline = VARIANT_FALSE;
  step.rulesApplied->propertyIsInline(name, &isInline);
  step.isInline = isInline == VARIANT_TRUE;
  step.rulesApplied->get_appliedRules(&step.appliedRules);
  // An element without applied rules keeps its step with an empty rule list; its inline style,
  // read above, can still give a row.
  if (!step.appliedRules) return;
  LONG length = 0;
  step.appliedRules->propertyAppliedTraceLength(name, &length);
  for (LONG k = 0; k < length; ++k) {
    auto rule = std::make_unique<STYLE_RULE>();
    step.appliedRules->propertyAppliedTrace(name, k, &rule->rule);
    CollectRule(*rule);
    step.rules.push_back(std::move(rule));
  }
}

// The caller stores the record whatever happens here. An early return leaves the remaining fields
// at their defaults, so a rule without a style has a selector but an empty definition, no sheet
// and an empty href.
void CSApplied::CollectRule(STYLE_RULE& rule) {
  if (!rule.rule) return;
  CComBSTR selector;
  rule.rule->get_selectorText(&selector);
  rule.selector = Text(selector);
  CComPtr<IHTMLRuleStyle> style;
  rule.rule->get_style(&style);
  if (!style) return;
  CComBSTR definition;
  style->get_cssText(&definition);
  rule.definition = Text(definition);
  CComQIPtr<IHTMLCSSRule> css(rule.rule);
  if (!css) return;
  css->get_type(&rule.ruleType);
  css->get_parentStyleSheet(&rule.sheet);
  if (!rule.sheet) return;
  CComPtr<IHTMLElement> owner;
  rule.sheet->get_owningElement(&owner);
  rule.ownerElement = CElementPtr(owner);
  CComBSTR href;
  rule.sheet->get_href(&href);
  rule.href = Text(href);
}

void CSApplied::Fill(CTreeList& list) const {
  if (m_element.IsEmpty()) return;
  LONG sourceIndex = 0;
  static_cast<IHTMLElement*>(m_element)->get_sourceIndex(&sourceIndex);
  CString index;
  index.Format(u"SourceIdx = %d", static_cast<int>(sourceIndex));
  CStrArray topCells(CString(u"当要素名：") + m_element.GetTagName(), index);
  CTLRow* top = list.AddRow(nullptr, u"影響するスタイル値", topCells, TRUE);
  // Every other row hangs below this one, so without it nothing more is written.
  if (!top) return;
  top->m_expanded = 1;
  for (const APPLIED_STYLE_P& property : m_properties) {
    CTLRow* propertyRow = list.AddRow(top, property->name, CStrArray(u""), TRUE);
    for (const SHEET_RULE_P& step : property->steps) {
      // The inline row goes before the rule rows of the same element. A property set inline and by
      // two rules on one element therefore gets three rows, in that order, under its property row.
      if (step->isInline && step->inlineStyle) {
        CVariantHolder value;
        step->inlineStyle->getAttribute(CComBSTR(property->name.GetString()), 0, &value.Get());
        CComBSTR css;
        step->inlineStyle->get_cssText(&css);
        CStrArray cells(u"", OneDeclarationALine(Text(css)),
                        CString(u"インラインスタイル:") + step->element.GetTagName());
        if (CTLRow* row = list.AddRow(propertyRow, value.ToString(), cells, TRUE)) row->SetMark();
      }
      for (const STYLE_RULE_P& rule : step->rules) {
        // The value the rule's own text gives this property; a rule that sets it only
        // through a shorthand shows none.
        CCascade::css declarations;
        declarations.Parse(rule->definition);
        // A negative index means the property is not named in the text: for "margin-top", a rule
        // holding just "margin: 0" gets an empty value cell but still shows its selector and
        // definition.
        const int at = declarations.FindProperty(property->name);
        const CString value = at >= 0 ? declarations[at].value : CString();
        CStrArray cells(rule->selector, OneDeclarationALine(rule->definition),
                        CHtmlStr(rule->href).GetLastUrlSegment());
        if (CTLRow* row = list.AddRow(propertyRow, value, cells, TRUE)) row->SetMark();
      }
    }
  }
}
