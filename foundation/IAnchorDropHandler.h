#pragma once
// IAnchorDropHandler: what the views' drop target asks of the link-and-anchor panel when one of
// its icons is dragged over a view. The panel lies above the views; the frame hands out the
// panel of its insert-link button through IMainFrameHost::GetAnchorDropHandler.
//
// Threads: UI thread only.
#include "platform/win/WinTypes.h"

class IAnchorDropHandler {
 public:
  virtual ~IAnchorDropHandler() = default;
  // The move effect while the element under the drop point lies in the page's BODY, else none.
  virtual DWORD QueryDropEffect() = 0;
  // The link's source icon was dropped: the element at the drop point becomes the link source.
  virtual void OnSourceDropped() = 0;
  // The target icon was dropped: the element at the drop point becomes the link target.
  virtual void OnTargetDropped() = 0;
};
