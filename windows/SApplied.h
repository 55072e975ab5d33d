#pragma once
// CSApplied: the model behind the analysis window's CSS trace. For one element it records every
// property the page's cascade applies to it and, per property, the elements of its inheritance
// chain with, for each, whether its inline style sets the property and the style-sheet rules
// that do (selector, declarations, sheet), all in the engine's order: the winner first. It then
// writes the record as rows of a tree list. The program matches no selector and orders no
// declaration itself here: the applied-rules service of the page answers both.
//
// Threads: UI thread only.
#include <memory>
#include <vector>

#include "element/ElementPtr.h"
#include "platform/com/ComPtr.h"
#include "platform/engine/style/RulesApplied.h"
#include "platform/mfc/String.h"

class CTreeList;

class CSApplied {
 public:
  // One style-sheet rule that sets the property.
  struct STYLE_RULE {
    CComPtr<IHTMLStyleSheetRule> rule;
    CString selector;
    CString definition;  // the cssText of the rule's style
    USHORT ruleType = 0;
    CComPtr<IHTMLStyleSheet> sheet;
    CElementPtr ownerElement;
    CString href;
  };
  using STYLE_RULE_P = std::unique_ptr<STYLE_RULE>;
  using STYLE_RULE_A = std::vector<STYLE_RULE_P>;

  // One element of a property's inheritance chain.
  struct SHEET_RULE {
    CComPtr<IHTMLStyleSheetRulesAppliedCollection> appliedRules;
    STYLE_RULE_A rules;
    CComPtr<IRulesApplied> rulesApplied;
    CElementPtr element;
    CComPtr<IHTMLStyle> inlineStyle;
    bool isInline = false;
    CString name;
  };
  using SHEET_RULE_P = std::unique_ptr<SHEET_RULE>;
  using SHEET_RULE_A = std::vector<SHEET_RULE_P>;

  // One property.
  struct APPLIED_STYLE {
    CString name;
    SHEET_RULE_A steps;
  };
  using APPLIED_STYLE_P = std::unique_ptr<APPLIED_STYLE>;
  using APPLIED_STYLE_A = std::vector<APPLIED_STYLE_P>;

  CSApplied() = default;
  ~CSApplied() { Clear(); }
  CSApplied(const CSApplied&) = delete;
  CSApplied& operator=(const CSApplied&) = delete;

  // Forgets the last record and collects the element's; an empty element gives an empty one.
  void SetElement(const CElementPtr& element);
  // Releases the collection and every record; the element stays until the next SetElement.
  void Clear();
  // Appends the record's rows to the list (the caller empties it first); nothing for an empty
  // element.
  void Fill(CTreeList& list) const;

  const APPLIED_STYLE_A& GetProperties() const { return m_properties; }
  const CElementPtr& GetElement() const { return m_element; }

 private:
  void CollectProperty(APPLIED_STYLE& property);
  void CollectStep(SHEET_RULE& step);
  static void CollectRule(STYLE_RULE& rule);

  CComPtr<IRulesAppliedCollection> m_collection;
  APPLIED_STYLE_A m_properties;
  CElementPtr m_element;
};
