#pragma once
// CTableBA: the design view's register of table behaviours. While the table bar is shown every
// TABLE of the design page carries one CTableBehave; the set attaches and detaches them, keeps
// one entry per table, routes the view's mouse messages to the table concerned, picks the
// table a bar command works on and runs the commands.
//
// Threads: UI thread only, like the design view that owns it and the engine that calls the
// behaviours.
#include "design/TableBehaviors.h"
#include "element/ElementPtrA.h"
#include "platform/mfc/Array.h"
#include "tables/TableBehave.h"

class IViewSync;

class CGrid;
struct CTableCellBlock;

// One table and its behaviour. A copy adds references to what it holds.
class CTBehaveAndFactory {
 public:
  CTBehaveAndFactory() = default;
  // A new behaviour object, not yet attached.
  explicit CTBehaveAndFactory(CTableBA* owner);

  void Attach(const CElementPtr& table);
  void AddBehavior();
  void RemoveBehavior();
  void Release();

  CTableBehave* m_behave = nullptr;   // kept alive by m_factory
  CComPtr<IUnknown> m_factory;
  LONG m_cookie = -1;
  CElementPtr m_table;
};

class CTableBA : public CArray<CTBehaveAndFactory, const CTBehaveAndFactory&>, public ITableBehaviors {
 public:
  // view: the design view whose page and windows the set works on (null: the main frame's).
  explicit CTableBA(CDesignView* view = nullptr) : m_view(view) {}
  ~CTableBA() override;
  CTableBA(const CTableBA&) = delete;
  CTableBA& operator=(const CTableBA&) = delete;

  // ---- Life of the set ----
  void AttachAll() override;
  void DetachAll() override;
  void FindTables(CElementPtrA& tables) const;
  CTBehaveAndFactory* FindEntry(IHTMLElement* element);
  // A behaviour that goes away is no longer the capturing one.
  void ForgetBehaviour(const CTableBehave* behave);

  // ---- Points and mouse (page points) ----
  bool IsPointOverTable(POINT point) override;
  void TableAtPoint(POINT point, IHTMLElement** table) override;
  bool RouteMouseMessage(const MSG& msg) override;
  bool SetCursorAtPoint(const MSG& msg) override;
  bool TakesKeys() override { return FindSelectedTable() >= 0; }
  void ClearSelectionsExcept(const CElementPtr& table);
  void SetCapturingBehaviour(CTableBehave* behave) { m_capturing = behave; }
  void ClearCapturingBehaviour() { m_capturing = nullptr; }
  CTableBehave* GetCapturingBehaviour() const { return m_capturing; }
  // The design view's window (its capture and timers) and the page window whose client
  // points are the page points.
  HWND GetViewWindow() const;
  HWND GetPageWindow() const;
  // The synchronisation unit the view was handed, through which a table edit commits; null
  // without one.
  IViewSync* GetViewSync() const;
  POINT ToPagePoint(POINT screen) const;

  // ---- Target table ----
  int FindSelectedTable() const;
  int FindTargetTable();
  int FindTargetTableQuiet() const;
  void GetTargetTableElement(IHTMLElement** element) const;
  // The messages of FindTargetTable; overridden by tests.
  virtual void ShowTargetMessage(LPCWSTR text, UINT type);

  // ---- Commands of the table bar ----
  void CutCells(int mode);
  void CopyCells();
  void PasteCells(int mode);
  void Undo();
  void Redo();
  void InsertColumn();
  void InsertRow();
  void ClearCellContents(int mode);
  void MergeCellsHorizontally();
  void MergeCellsVertically();
  void ClearCellStyle();
  void ClearTableStyle();
  void DeleteColumn();
  void DeleteRow();
  void EnlargeTable(int rows, int columns);
  // Builds the grid of the target table; false (and a message) when there is none.
  bool BuildTargetGrid(CGrid& grid);
  void SetCellTextStyle(LPCWSTR color, LPCWSTR fontSize, LPCWSTR fontFamily, LPCWSTR textAlign,
                        LPCWSTR verticalAlign, LPCWSTR backgroundColor);
  void SetCellBorderLeft(LPCWSTR width, LPCWSTR color, LPCWSTR style, const CGrid& grid);
  void SetCellBorderTop(LPCWSTR width, LPCWSTR color, LPCWSTR style, const CGrid& grid);
  void SetCellBorderRight(LPCWSTR width, LPCWSTR color, LPCWSTR style, const CGrid& grid);
  void SetCellBorderBottom(LPCWSTR width, LPCWSTR color, LPCWSTR style, const CGrid& grid);
  void SetCellBordersTopBottom(LPCWSTR width, LPCWSTR color, LPCWSTR style, const CGrid& grid);
  void SetCellBordersLeftRight(LPCWSTR width, LPCWSTR color, LPCWSTR style, const CGrid& grid);
  void UnmergeCells();
  void DecreaseCellSpacing(int step);
  void IncreaseCellSpacing(int step);
  void ClearCellSizeAttributes();
  void RecordSnapshot();
  // A dropped cell block into the table under the point; true when it was placed.
  bool DropCellsAt(IHTMLElement* table, POINT point, const CTableCellBlock& block);
  bool DropCellsAt(IHTMLElement* table, POINT point, IDataObject* data) override;

  int m_lastTarget = -1;
  CTableBehave* m_capturing = nullptr;

 private:
  // The behaviour of the target entry, or null (after the message).
  CTableBehave* Target();
  CDesignView* View() const;

  CDesignView* m_view;
};

// Registers the table behaviours of the design view for the program (start-up) and for tests
// that drive the whole editor; a maker already registered (a test's own) stays.
void RegisterTableEditing();
