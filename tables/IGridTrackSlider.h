#pragma once
// IGridTrackSlider: the value slider the grid overlay's track button opens for one column's
// width or one row's height. The slider panel belongs to the style panels' library, above
// this one; the program's start-up registers its maker. Without a
// maker the track button shows no slider and writes nothing.
//
// Threads: UI thread only. The slot is filled at start-up and read when a track button is
// made.
#include <memory>

#include "foundation/FrameRoles.h"
#include "platform/base/ServiceSlot.h"
#include "platform/mfc/String.h"
#include "platform/win/WinTypes.h"

class CWnd;
struct IHTMLElement;

class IGridTrackSlider {
 public:
  virtual ~IGridTrackSlider() = default;
  // Makes the panel's window (hidden) as a pop-up of the frame it was made for; false when it
  // cannot.
  virtual BOOL CreateSlider() = 0;
  // The property the slider edits, the value it starts from, its caption and binding kind.
  virtual void BindTrack(const CString& property, const CString& value, const CString& caption, int flags) = 0;
  // The window that receives the slider's notifications.
  virtual void SetNotifyWnd(CWnd* owner) = 0;
  virtual void ShowBeside(const RECT& anchor) = 0;
  virtual void HideSlider() = 0;
  virtual BOOL IsSliderVisible() const = 0;
  // The value is changing (detail 1 trackbar, 2 unit): the template with "~~wild~~" replaced
  // by the value written into the bound property of the element, committed as one edit of the
  // element with the source selection on its rewritten text (offsets taken before it point
  // into other characters now).
  virtual void WriteTemplate(int detail, const CString& pattern, IHTMLElement* element) = 0;
  // A number was typed: the same write and commit, from the typed value.
  virtual void WriteTypedTemplate(IHTMLElement* element, int detail, const CString& pattern) = 0;
  // The trackbar was released: it re-centres on the value.
  virtual void TrackReleased(int detail) = 0;
};

// Makes the slider of a track button, writing through the roles of the view the button is on.
using GridTrackSliderMaker = std::unique_ptr<IGridTrackSlider> (*)(const FrameRoles& roles);
inline constinit ServiceSlot<GridTrackSliderMaker> g_gridTrackSliderMaker{"grid track slider maker"};
