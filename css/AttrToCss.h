#pragma once
// CAttrToCss: which presentational HTML attribute a CSS property replaces on which tag, and
// clearing those attributes on a page element once the property is set as a style, so that
// the attribute does not contradict the new style. The knowledge is one built-in mapping
// text, turned into the program-wide table by the first converter made.
#include "platform/base/Types.h"
#include "platform/mfc/Array.h"
#include "platform/mfc/String.h"

struct IUnknown;
class CStrArray;

// One row of the presentational-attribute mapping: on this tag, this attribute says what
// this CSS property says.
struct e_attr_css {
  CString tag;
  CString attribute;
  CString property;
};
using e_attr_cssA = CArray<e_attr_css>;

class CAttrToCss {
 public:
  // Builds the mapping table the first time.
  CAttrToCss();
  CAttrToCss(const CAttrToCss&) {}
  CAttrToCss& operator=(const CAttrToCss&) { return *this; }
  ~CAttrToCss() = default;

  // The attribute of the first row for the tag and property, both ignoring case; "" when
  // none fits.
  CString AttributeForProperty(LPCWSTR property, LPCWSTR tag) const;
  // For every declaration name the element's replaced attribute keeps its name with an
  // empty value (the engine's element; nothing for null).
  void ClearReplacedAttributes(IUnknown* element, const CStrArray& declarationNames) const;
  // The same, removing the attributes instead.
  void RemoveReplacedAttributes(IUnknown* element, const CStrArray& declarationNames) const;

  // The built-in mapping: per tag, the tag name, '(', attribute=property pairs separated by
  // ',', and ')'.
  static const char16_t kMapping[];

  // The mapping table, one per process: empty until the first converter is made, which
  // builds it once (whichever thread makes it); read-only after that.
  static const e_attr_cssA& Table();

 private:
  static void BuildTable(e_attr_cssA& table);
  void ChangeReplacedAttributes(IUnknown* element, const CStrArray& declarationNames, bool remove) const;
};
