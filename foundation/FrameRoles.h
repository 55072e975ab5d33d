#pragma once
// FrameRoles: the roles of the main frame handed together to a window that needs several of
// them when it is made (a panel container, the CSS window, an editor dialog). A null role is
// one the maker has not got (a test, a window made without a frame); the receiver then leaves
// that part of its work undone, as it would without a page.
//
// Threads: UI thread only.
class IBarsAndPanels;
class IFrameWindow;
class IFullUpdates;
class IPageEdits;
class IPageFiles;
class IPageViews;
class IStyleChangeSink;
class IViewSync;

struct FrameRoles {
  IFrameWindow* window = nullptr;
  IPageViews* views = nullptr;
  IPageEdits* pageEdits = nullptr;
  IFullUpdates* updates = nullptr;
  IPageFiles* files = nullptr;
  IBarsAndPanels* bars = nullptr;
  IStyleChangeSink* styleSink = nullptr;  // where a panel's style change goes
  IViewSync* sync = nullptr;              // the synchronisation unit: the edit road, the queues
};
