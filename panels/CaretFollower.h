#pragma once
// CCaretFollower: how a window that mirrors the main window's current element (the analysis
// tree, the CSS window's related rules, the 2-D Edit window) notices that the user moved on. The current element is
// the one at the source caret while the source view is the active view, else the design view's
// selected element or the element at its caret. The windows look on a timer of their own while
// they are shown, not on every key or click in the main window: a look costs a walk down the
// element tree's depth (or the design view's own answer), and only an element that changed
// costs the window its search of the tree or of the rules.
//
// Threads: UI thread only.
#include "element/ElementPtr.h"

class CWnd;
class IPageViews;

class CCaretFollower {
 public:
  // Milliseconds between two looks: soon enough to feel immediate, and a timer tick is not
  // idle work, so the looks wake nothing else.
  static constexpr UINT kLookInterval = 200;
  // The id of that timer in the window that looks.
  static constexpr UINT_PTR kLookTimer = 1;

  // One look. `following` is whether the window follows now (shown, and its switch set to
  // follow the main window); while it does not, nothing is reported and the first look after
  // it starts again only notes the current element, so that showing the window or turning its
  // switch changes no selection by itself. True, with the element, when the current element
  // is another one than the last look found.
  bool Look(bool following, CElementPtr& element);

  // Starts the window's looks when it shows and stops them when it hides: a hidden window's
  // timer would wake an idle editor five times a second for nothing. Hidden, the follower
  // forgets what it followed, so that showing the window again changes no selection by itself.
  void FollowWhileShown(CWnd& window, BOOL show);

  // The main window's current element; empty when there is none.
  CElementPtr CurrentElement() const;

  // The views the follower looks at: handed by the window that follows, when it is made.
  explicit CCaretFollower(IPageViews* views) : m_views(views) {}

 private:
  IPageViews* m_views;  // null: there is no current element
  CElementPtr m_last;
  bool m_started = false;
};
