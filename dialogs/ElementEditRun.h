#pragma once
// CElementEditRun: a command that changes elements here and there in the page (a class renamed
// throughout, chosen classes or declarations taken off a selection) hands the source each
// changed element alone, the deepest first, so that each takes the least change an edit of one
// element takes: its new start tag spliced into the user's tag, or the run of its children
// that changed written between the untouched ones. An element whose tag and children both
// changed is handed twice, its children first under its old tag, so that neither takes the
// other's place in the source. The run ends as one undo step. Writing the whole source anew
// from the page instead would lower every tag of the user's file and lose its line breaks.
//
// Threads: UI thread only, like the page it reads.
#include <functional>
#include <utility>
#include <vector>

#include "element/ElementPtr.h"
#include "foundation/IViewSync.h"

class CElementEditRun {
 public:
  // Noted before the command changes it: the element's class and style attributes, its parent
  // and how many elements that parent holds.
  void Watch(const CElementPtr& element);
  // An element the command changes in a way Watch does not note (the text of a STYLE): it is
  // committed whatever it looks like afterwards.
  void Changed(const CElementPtr& element);
  // After the command: each watched element whose class or style attribute changed, and the
  // parent of each that left it or whose elements changed in number, committed by `commit` one
  // after the other, then the end of the run under `label`. False, with nothing committed,
  // when nothing watched changed.
  bool Commit(const std::function<void(const CEditCommit&)>& commit, LPCWSTR label) const;

 private:
  // The attributes the element's start tag shows, in their order.
  using Attributes = std::vector<std::pair<CString, CString>>;
  struct CWatched {
    CElementPtr element;
    CElementPtr parent;
    bool hadClass = false;
    CString classes;
    CString style;
    int parentChildren = 0;
    bool changed = false;
    Attributes attributes;
  };
  static Attributes AttributesOf(const CElementPtr& element);
  static void PutAttributes(const CElementPtr& element, const Attributes& attributes);
  std::vector<CWatched> m_watched;
};
