#include "dialogs/ElementEditRun.h"

#include <algorithm>
#include <utility>

#include "element/ElementPtrA.h"
#include "element/EngineCom.h"
#include "platform/com/ComVariant.h"

namespace {

CString ClassText(const CElementPtr& element, bool& specified) {
  CString value;
  specified = element.GetSpecifiedAttribute(u"class", &value) != 0;
  return value;
}

CString StyleText(const CElementPtr& element) {
  CString text;
  element.GetStyleText(text);
  return text;
}

int Depth(const CElementPtr& element) {
  CElementPtrA ancestors;
  element.GetAncestors(ancestors);
  return static_cast<int>(ancestors.GetSize());
}

}  // namespace

void CElementEditRun::Watch(const CElementPtr& element) {
  if (element.IsEmpty()) return;
  for (const CWatched& watched : m_watched)
    if (engine_com::SameObject(watched.element, element)) return;
  CWatched watched;
  watched.element = element;
  watched.parent = CElementPtr(engine_com::ParentElementOf(element));
  watched.classes = ClassText(element, watched.hadClass);
  watched.style = StyleText(element);
  watched.parentChildren = watched.parent.IsEmpty() ? 0 : watched.parent.GetChildCount();
  watched.attributes = AttributesOf(element);
  m_watched.push_back(std::move(watched));
}

void CElementEditRun::Changed(const CElementPtr& element) {
  Watch(element);
  for (CWatched& watched : m_watched)
    if (engine_com::SameObject(watched.element, element)) watched.changed = true;
}

CElementEditRun::Attributes CElementEditRun::AttributesOf(const CElementPtr& element) {
  Attributes attributes;
  CComQIPtr<IHTMLDOMNode> node(element.m_element.p);
  CComPtr<IDispatch> dispatch;
  if (node) node->get_attributes(&dispatch);
  CComQIPtr<IHTMLAttributeCollection> collection(dispatch.p);
  LONG length = 0;
  if (collection) collection->get_length(&length);
  for (LONG i = 0; i < length; ++i) {
    CComVariant index(i);
    CComPtr<IDispatch> item;
    collection->item(&index, &item);
    CComQIPtr<IHTMLDOMAttribute> attribute(item.p);
    VARIANT_BOOL specified = VARIANT_FALSE;
    if (!attribute || FAILED(attribute->get_specified(&specified)) || specified != VARIANT_TRUE) continue;
    CComBSTR name;
    attribute->get_nodeName(&name);
    CComVariant value;
    attribute->get_nodeValue(&value);
    if (value.vt != VT_BSTR && FAILED(value.ChangeType(VT_BSTR))) continue;
    attributes.emplace_back(CString(name), CString(value.bstrVal));
  }
  return attributes;
}

void CElementEditRun::PutAttributes(const CElementPtr& element, const Attributes& attributes) {
  for (const auto& [name, value] : AttributesOf(element)) element.RemoveAttribute(name);
  for (const auto& [name, value] : attributes) element.SetAttribute(name, value);
}

bool CElementEditRun::Commit(const std::function<void(const CEditCommit&)>& commit, LPCWSTR label) const {
  struct CPlace {
    int depth = 0;
    CElementPtr element;
    bool tag = false;       // its own attributes changed
    bool children = false;  // an element left it or its elements changed in number
    const CWatched* watched = nullptr;
  };
  std::vector<CPlace> places;
  auto place = [&](const CElementPtr& element) -> CPlace* {
    // An element taken out of the page has no source of its own to follow.
    if (element.IsEmpty() || element.IsDetached()) return nullptr;
    for (CPlace& known : places)
      if (engine_com::SameObject(known.element, element)) return &known;
    places.push_back(CPlace{Depth(element), element});
    return &places.back();
  };
  for (const CWatched& watched : m_watched) {
    const CElementPtr parent(engine_com::ParentElementOf(watched.element));
    // Taken out (a bare SPAN unwrapped) or joined by new siblings (a SPAN split at the
    // selection's edge): the parent's children changed.
    if (!engine_com::SameObject(parent, watched.parent) ||
        (!watched.parent.IsEmpty() && watched.parent.GetChildCount() != watched.parentChildren))
      if (CPlace* at = place(watched.parent)) at->children = true;
    if (!engine_com::SameObject(parent, watched.parent)) continue;
    bool hasClass = false;
    const CString classes = ClassText(watched.element, hasClass);
    if (watched.changed || hasClass != watched.hadClass || classes != watched.classes ||
        StyleText(watched.element) != watched.style)
      if (CPlace* at = place(watched.element)) {
        at->tag = true;
        // What Changed noted is not only its attributes: it is handed as it is.
        at->watched = watched.changed ? nullptr : &watched;
      }
  }
  if (places.empty()) return false;
  // An element is written after everything below it: what it holds then reads as before, and
  // its own change is the one piece left.
  std::stable_sort(places.begin(), places.end(), [](const CPlace& a, const CPlace& b) { return a.depth > b.depth; });
  for (const CPlace& at : places) {
    if (at.tag && at.children && at.watched) {
      // Its children go first under the tag it had, then the tag alone.
      const Attributes now = AttributesOf(at.element);
      PutAttributes(at.element, at.watched->attributes);
      commit(CEditCommit{true, CEditCommit::Follow::ElementLive, at.element.m_element, label});
      PutAttributes(at.element, now);
    }
    commit(CEditCommit{true, CEditCommit::Follow::ElementLive, at.element.m_element, label});
  }
  commit(CEditCommit{true, CEditCommit::Follow::EndLive, nullptr, label});
  return true;
}
