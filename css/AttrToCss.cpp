/*
 * Turns the built-in mapping text into table rows once, then uses them to find which attribute of
 * an element a CSS declaration replaces. The constructor triggers the build, while Table only
 * hands out the storage, so a converter must exist before the rows are there. Clearing and
 * removing share one loop over the declaration names and differ only in the last call on the
 * element.
 */
#include "css/AttrToCss.h"

#include <mutex>

#include "text/IPageElementServices.h"
#include "text/StrArray.h"

const char16_t CAttrToCss::kMapping[] =
    u"font(color=color,face=font-family,size=font-size)body(text=color,bgcolor=background-color)";

namespace {

// Reads one pair from first up to, not including, end. For "face=font-family" at 17 with the comma
// at 33, '=' is at 21, so the attribute is the 4 characters from 17 and the property the 11 from
// 22. A piece without '=' gives no row.
void AddPiece(const CString& mapping, const CString& tag, int first, int end, e_attr_cssA& table) {
  const int equals = mapping.Find(u'=', first);
  if (equals < 0 || equals >= end) return;
  table.Add(e_attr_css{tag, mapping.Mid(first, equals - first), mapping.Mid(equals + 1, end - equals - 1)});
}

void AddGroup(const CString& mapping, int first, int close, e_attr_cssA& table) {
  const int open = mapping.Find(u'(', first);
  if (open < 0 || open > close) return;
  const CString tag = mapping.Mid(first, open - first);
  int piece = open + 1;
  for (int comma = mapping.Find(u',', piece); comma >= 0 && comma < close; comma = mapping.Find(u',', piece)) {
    AddPiece(mapping, tag, piece, comma, table);
    piece = comma + 1;
  }
  // The last pair has no comma after it, so it is added once the loop has ended.
  AddPiece(mapping, tag, piece, close, table);
}

e_attr_cssA& TableStorage() {
  // Made on first use, so a converter constructed during static initialization still finds a live
  // table.
  static e_attr_cssA table;
  return table;
}

std::once_flag g_tableBuilt;

}  // namespace

CAttrToCss::CAttrToCss() {
  // A second thread waits here until the build is complete, which lets later reads go without a
  // lock.
  std::call_once(g_tableBuilt, [] { BuildTable(TableStorage()); });
}

const e_attr_cssA& CAttrToCss::Table() { return TableStorage(); }

void CAttrToCss::BuildTable(e_attr_cssA& table) {
  const CString mapping(kMapping);
  for (int pos = 0, close = mapping.Find(u')', 0); close >= 0; close = mapping.Find(u')', pos)) {
    AddGroup(mapping, pos, close, table);
    // The next group's tag name begins right after the ')'.
    pos = close + 1;
  }
}

CString CAttrToCss::AttributeForProperty(LPCWSTR property, LPCWSTR tag) const {
  // "background-color" on "BODY" gives "bgcolor"; on "font" it gives the empty text, which callers
  // take as no replaced attribute.
  for (const e_attr_css& row : Table())
    if (row.tag.CompareNoCase(tag ? tag : u"") == 0 && row.property.CompareNoCase(property ? property : u"") == 0)
      return row.attribute;
  return CString();
}

void CAttrToCss::ClearReplacedAttributes(IUnknown* element, const CStrArray& declarationNames) const {
  ChangeReplacedAttributes(element, declarationNames, false);
}

void CAttrToCss::RemoveReplacedAttributes(IUnknown* element, const CStrArray& declarationNames) const {
  ChangeReplacedAttributes(element, declarationNames, true);
}

void CAttrToCss::ChangeReplacedAttributes(IUnknown* element, const CStrArray& declarationNames, bool remove) const {
  IPageElementServices* services = g_pageElementServices.Get();
  if (!element || !services) return;
  const CString tag = services->GetTagName(element);
  for (const CString& name : declarationNames) {
    const CString attribute = AttributeForProperty(name.GetString(), tag.GetString());
    if (attribute.IsEmpty()) continue;
    if (remove) services->RemoveAttribute(element, attribute.GetString());
    else services->SetEmptyAttribute(element, attribute.GetString());
  }
}
