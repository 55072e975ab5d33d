#pragma once
// What the design view and the main frame ask of table editing, which lives in a library the
// design view cannot link: the behaviours on the page's tables (the view owns one set and
// routes its mouse to it) and the table bar (the frame holds one). The program registers the
// makers at start-up; without them the view has no table behaviours and the frame no bar, and
// both run as if no table were being edited.
//
// Threads: UI thread only. The maker slots are filled once at start-up (or by a test before it
// makes the editor) and read on the UI thread.
#include <memory>

#include "platform/base/ServiceSlot.h"
#include "platform/com/DataObject.h"
#include "platform/engine/dom/HtmlInterfaces.h"
#include "platform/win/WinTypes.h"

class CDesignView;
class IMainFrameHost;

class ITableBehaviors {
 public:
  virtual ~ITableBehaviors() = default;
  // One behaviour on each TABLE of the view's page / none any more.
  virtual void AttachAll() = 0;
  virtual void DetachAll() = 0;
  // A mouse move, press or release of the view's windows for the table concerned; true when
  // a table's behaviour took it, so that the view's own selection leaves it alone.
  virtual bool RouteMouseMessage(const MSG& msg) = 0;
  // The cursor of the table zone under the message's point; false when no table is there.
  virtual bool SetCursorAtPoint(const MSG& msg) = 0;
  // True when a table of the page holds a cell selection: the page's keys are then the
  // tables' (arrow keys move and extend the cell selection).
  virtual bool TakesKeys() = 0;
  // Page (client) points of the view's page.
  virtual bool IsPointOverTable(POINT point) = 0;
  virtual void TableAtPoint(POINT point, IHTMLElement** table) = 0;
  // A cell block dragged onto the page: placed into the table (one with a behaviour) by the
  // cell under the page point. False when nothing was placed: no behaviour on that table, no
  // cell there, no block in the data, or the user declined to split merged cells in its way.
  virtual bool DropCellsAt(IHTMLElement* table, POINT point, IDataObject* data) = 0;
};

class ITableBar {
 public:
  virtual ~ITableBar() = default;
  virtual void ShowBar() = 0;
  virtual void HideBar() = 0;
  virtual int IsShown() const = 0;
  // The bar's button with that id (101 to 120); other ids do nothing.
  virtual void OnCommand(UINT id) = 0;
};

using TableBehaviorsMaker = std::unique_ptr<ITableBehaviors> (*)(CDesignView* view);
using TableBarMaker = std::unique_ptr<ITableBar> (*)(IMainFrameHost* frame);
extern ServiceSlot<TableBehaviorsMaker> g_tableBehaviorsMaker;
extern ServiceSlot<TableBarMaker> g_tableBarMaker;
