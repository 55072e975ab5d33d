#pragma once
// CDefinitionPage: what the style and attribute definition dialogs read from and write into
// their pages: the composed text in the text area "ans", the catalogue rows (an LI whose first
// child is a label of class word "col", followed by the row's choice lists and text fields),
// the rows' visibility and the text fields that a colour or font button fills. The page is
// the one the dialog's view shows; every call on a page without the element it needs does
// nothing or answers empty. UI thread only.
#include <vector>

#include "platform/mfc/String.h"

namespace engine {
class Document;
class Element;
class Node;
}  // namespace engine

class CDefinitionPage {
 public:
  explicit CDefinitionPage(engine::Document* page) : m_page(page) {}

  engine::Element* Element(const char16_t* id) const;
  // The text the element holds as the user sees it: a field's or text area's value, else its
  // inner text.
  CString GetText(const char16_t* id) const;
  void SetText(const char16_t* id, const CString& text) const;
  // The text followed by CR LF and the line: every appended line starts a line of its own.
  void AppendLine(const char16_t* id, const CString& line) const;

  // Every element whose class holds the word "col", in document order.
  std::vector<engine::Element*> CollectLabels() const;
  // The LI a label names a row of; null for the column captions and other labels.
  static engine::Element* RowOf(engine::Element* label);
  // Shows or hides a row.
  static void ShowRow(engine::Element* row, bool show);
  static bool IsRowShown(engine::Element* row);

  // The texts of the row's choice lists (their selected option) and text fields, in child
  // order, without separators.
  CString GetRowValue(engine::Element* row) const;
  // The nearest INPUT at or before the node among its siblings; null when none precedes it.
  static engine::Element* FindInputBefore(engine::Node* node);
  // The whole text of a text field, and its replacement.
  CString GetInputText(engine::Element* input) const;
  void SetInputText(engine::Element* input, const CString& text) const;
  // The text of a choice list's selected option; empty without one.
  CString GetSelectText(engine::Element* select) const;
  // The index of the choice list's selected option, -1 without one.
  int GetSelectedIndex(engine::Element* select) const;

  // The inline style property of the element ("display", "visibility"...).
  static void SetStyle(engine::Element* element, const char16_t* property, const char16_t* value);

 private:
  engine::Document* m_page;
};
