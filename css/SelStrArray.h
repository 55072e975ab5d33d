#pragma once
// The parsed selectors of the CSS window's rule list, one per row in row order, kept in step
// with the selector column of the list: selecting the rows that match an element, collecting
// class names, renaming a class in every row and writing the texts back.
#include "css/SelAndStr.h"
#include "platform/mfc/Array.h"

class CListCtrl;
class CStrArray;

class CSelStrArray : public CArray<CSelAndStr> {
 public:
  // False for no element; otherwise grows the array to the row when needed and matches the
  // row's text (parsed anew only when it changed).
  BOOL MatchRow(int row, IHTMLElement* element, LPCWSTR text);
  // Clears the list's selection and selects exactly the rows whose text in `column` matches.
  void SelectMatchingRows(CListCtrl& list, int column, IHTMLElement* element);
  // One entry per row, each given the text of column 0.
  void ReparseFromList(CListCtrl& list);
  // The class names of every row's selectors, each once; answers the row count.
  int CollectClassNames(CStrArray& out) const;
  int ReparseAndCollectClassNames(CListCtrl& list, CStrArray& out);
  // Re-reads the list, then renames the class in every row's selectors.
  void RenameClass(LPCWSTR oldName, LPCWSTR newName, CListCtrl& list);
  // Writes every row's regenerated selector text into column 0 of its row.
  void WriteBackToList(CListCtrl& list);
};
