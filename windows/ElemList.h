#pragma once
// CElemList: the "属性・スタイル" page of the analysis window. A report list of one element:
// its DOM attributes, three computed values ("(C)" rows), its geometry and source index ("(P)"
// rows) and, for a list of CSS properties, the inline, current and runtime value of each ("(S)"
// rows). An attribute row is edited through the attribute editor, a style row through the style
// editor; the edit goes into the design element and the element's source is rendered again.
// CollectStyles also serves the source view's find dialog.
//
// Threads: UI thread only.
#include <vector>

#include "element/ElementPtr.h"
#include "element/Styles.h"
#include "platform/mfc/CtrlView.h"
#include "text/StrArray.h"

class CAnal;

// The sort of the property list, shared by the program (there is one list): column
// g_listSort / 2, ascending when even. UI thread only.
inline int g_listSort = 0;

// One attribute of an attribute text ("name=value name2='value'") by the places of its name
// and value in the text.
class CElemClassBase {
 public:
  struct CLoc {
    int start = -1;
    int length = -1;
    CString Of(const CString& text) const { return start < 0 || length < 0 ? CString() : text.Mid(start, length); }
  };
  struct CAttr {
    CLoc name;
    CLoc value;  // unset for an attribute written without a value
    // The value without one closing and then one opening quote (apostrophe or double quote).
    CString GetValue(const CString& text) const;
  };
  // Splits the text into its attributes from start; the number found.
  int ParseAttributes(const CString& text, int start);

  std::vector<CAttr> m_attrs;
};

class CElemList : public CListView {
  DECLARE_DYNCREATE(CElemList)

 public:
  struct list_data {
    CString text;
  };

  CElemList();

  // Shows the element's rows; a null element leaves the rows as they are.
  void Refresh(const CElementPtr& element);
  // The element's inline, current and runtime values of the listed properties: as records
  // when out is given, else as rows of the list.
  void CollectStyles(const CElementPtr& element, style_array* out);
  // After an edit: the element's source is rendered again, the tree branch, the rows and the
  // source pane follow.
  void RefreshAfterEdit();
  void RefreshSelected();
  void GetSelectedStyleText(CString& text) const;
  void SetSelectedStyleText(LPCWSTR text);
  // Sets every name=value pair of the text on the selected element; `named`, when given,
  // receives the names the text sets.
  void ApplyAttributeText(CString text, CStrArray* named = nullptr);
  void GetAttributeRowNames(CStrArray& names) const;
  // 0 when the element was changed, -1 otherwise.
  int EditRow(int row);
  void Sort();

  const CStrArray& GetPropertyNames() const { return m_propertyNames; }

  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  // The list control's own class makes the window before this object hears its messages, so
  // the columns and styles come once the window exists.
  BOOL CreateEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
                int height, HWND parent, HMENU idOrMenu, LPVOID param) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void OnItemActivate(NMHDR* notify, LRESULT* result);
  void OnHeaderItemClick(int column);

 protected:
  DECLARE_MESSAGE_MAP()

 private:
  CAnal* GetAnal() const;
  CElementPtr SelectedElement() const;
  void AddRow(LPCWSTR name, const VARIANT& value);
  void AddTextRow(LPCWSTR name, LPCWSTR value);
  void AddAttributeRows(const CElementPtr& element);
  void AddComputedRows(const CElementPtr& element);
  void AddPropertyRows(const CElementPtr& element);
  void AddStyleRow(LPCWSTR name, LPCWSTR inlineValue, LPCWSTR currentValue, LPCWSTR runtimeValue, style_array* out);
  // Takes the property names of the element's inline style, which the style rows show.
  void EnsurePropertyNames(const CElementPtr& element);
  void BuildSortKeys();
  static int CompareRows(LPARAM a, LPARAM b, LPARAM list);

  CStrArray m_propertyNames;
  std::vector<list_data> m_sortKeys;
};
