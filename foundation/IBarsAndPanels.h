#pragma once
// IBarsAndPanels: the frame's bars and the panels and windows it keeps for them: the tool bars'
// pop-up panels, the menu pictures, the table bar, the colour dialog, the element caption
// switches, the link panel's drops, the 2-D Edit window, and the input held while a page opens.
//
// Threads: UI thread only.
#include "platform/win/WinTypes.h"

struct IHTMLElement;
class CColDlg2;
class IAnchorDropHandler;

class IBarsAndPanels {
 public:
  virtual ~IBarsAndPanels() = default;

  virtual BOOL IsToolBarCustomizing() const = 0;
  // The main tool bars' panels: hidden by a press outside them, shown for the button under
  // the mouse (the application's pre-translation hands over every press and move).
  virtual void HideAssistPanelOnClick(const MSG& msg) = 0;
  virtual void TrackAssistPanel(const MSG& msg) = 0;
  // Gives a pop-up menu the pictures the frame's menu manager made for the main menu.
  virtual void LendMenuImages(HMENU menu) = 0;
  // Hides the table bar, so that no table of the page keeps its behaviour.
  virtual void HideTableBar() = 0;
  // The editor's one colour dialog (panels/ColDlg2.h), made on first use; null without a frame
  // that has one.
  virtual CColDlg2* GetColorDialog() { return nullptr; }
  // The check marks of the element caption panel (caption and frame of the selected element,
  // of its parent, of its siblings), which the design view takes over whenever it selects an
  // element; false when there is no such panel (the options then stay as they are).
  virtual bool GetCaptionOptions(int& selected, int& parent, int& siblings) const {
    (void)selected, (void)parent, (void)siblings;
    return false;
  }
  // The panel of the insert-link button, which takes the drops of its own icons; null when
  // there is none.
  virtual IAnchorDropHandler* GetAnchorDropHandler() { return nullptr; }
  // The 2-D Edit window was closed: dragging of positioned elements ends and the window hides.
  virtual void End2DPositioning() {}
  // A drag with 2-D positioning on would put the element's border box at rect (in the
  // coordinates of its offsetLeft and offsetTop): the 2-D Edit window shows the place and
  // adjusts the rectangle in place. A frame without the window leaves it.
  virtual void Adjust2DDragRect(IHTMLElement* /*element*/, RECT* /*rect*/) {}
};
