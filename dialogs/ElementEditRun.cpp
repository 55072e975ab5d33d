#include "dialogs/ElementEditRun.h"

#include <algorithm>
#include <utility>

#include "element/ElementPtrA.h"
#include "element/EngineCom.h"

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
  m_watched.push_back(std::move(watched));
}

void CElementEditRun::Changed(const CElementPtr& element) {
  Watch(element);
  for (CWatched& watched : m_watched)
    if (engine_com::SameObject(watched.element, element)) watched.changed = true;
}

bool CElementEditRun::Commit(const std::function<void(const CEditCommit&)>& commit, LPCWSTR label) const {
  std::vector<std::pair<int, CElementPtr>> places;
  auto place = [&](const CElementPtr& element) {
    // An element taken out of the page has no source of its own to follow.
    if (element.IsEmpty() || element.IsDetached()) return;
    for (const auto& known : places)
      if (engine_com::SameObject(known.second, element)) return;
    places.emplace_back(Depth(element), element);
  };
  for (const CWatched& watched : m_watched) {
    const CElementPtr parent(engine_com::ParentElementOf(watched.element));
    // Taken out (a bare SPAN unwrapped) or joined by new siblings (a SPAN split at the
    // selection's edge): the parent's children changed.
    if (!engine_com::SameObject(parent, watched.parent) ||
        (!watched.parent.IsEmpty() && watched.parent.GetChildCount() != watched.parentChildren))
      place(watched.parent);
    if (!engine_com::SameObject(parent, watched.parent)) continue;
    bool hasClass = false;
    const CString classes = ClassText(watched.element, hasClass);
    if (watched.changed || hasClass != watched.hadClass || classes != watched.classes ||
        StyleText(watched.element) != watched.style)
      place(watched.element);
  }
  if (places.empty()) return false;
  // An element is written after everything below it: what it holds then reads as before, and
  // its own change is the one piece left.
  std::stable_sort(places.begin(), places.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  for (const auto& [depth, element] : places)
    commit(CEditCommit{true, CEditCommit::Follow::ElementLive, element.m_element, label});
  commit(CEditCommit{true, CEditCommit::Follow::EndLive, nullptr, label});
  return true;
}
