#pragma once
// IPageViews: the two views of the open page and what ties them: the design view and its
// document, the source edit control, the element tree, the charset the page was read with.
// The views' classes are only named; a caller that uses one includes its header.
//
// Threads: UI thread only.
#include "platform/win/WinTypes.h"

struct IHTMLDocument2;
class CDesignView;
class CETreeImpl;
class CMLangConv;
class CRichSView;
class CWnd;

class IPageViews {
 public:
  virtual ~IPageViews() = default;

  // The design view, pane (0,0) of the splitter; null before it exists.
  virtual CDesignView* GetDesignView() const = 0;
  // The source view's edit control; null before it exists.
  virtual CRichSView* GetSourceEdit() const = 0;
  // The design view's document with a reference for the caller: 0 when found, 1 (null) when not.
  virtual int GetDesignDocument(IHTMLDocument2** document) const = 0;
  // Whether the frame's active view is the design view.
  virtual bool IsDesignViewActive() const = 0;
  virtual void ActivateDesignPane() = 0;
  virtual void ActivateSourcePane() = 0;
  // The element tree that ties design elements to source offsets.
  virtual CETreeImpl* GetElementTree() const = 0;
  // The charset service the open document was read with.
  virtual CMLangConv& GetMLangConv() const = 0;
  // The completion pop-up of the source view; null while there is none.
  virtual CWnd* GetCompletionPopup() const = 0;
  // The index of the first hit at or after start in the source view's text, or -1.
  virtual int FindInSource(LPCWSTR text, BOOL matchCase, BOOL wholeWord, int start) const = 0;
};
