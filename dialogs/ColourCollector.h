#pragma once
// Collects the colour values a page's elements use: those of each element's inline style,
// then of its bgColor, borderColor, color and text attributes, in document order, each
// value once (exact text). A text buffer with the colour names built serves as scratch.
#include "text/HtmlStr.h"

struct IHTMLDOMNode;
class CStrArray;

class CColourCollector : public CHtmlStr {
 public:
  CColourCollector();
  // `node`, then its children in order, and so on down; `colours` gains what they use.
  void Collect(IHTMLDOMNode* node, CStrArray& colours);
  // The attribute's value, trimmed; FALSE when the node has none or it is empty.
  static BOOL ReadAttribute(IHTMLDOMNode* node, LPCWSTR name, CString& value);

 private:
  void CollectStyleColours(IHTMLDOMNode* node, CStrArray& colours);
  void CollectAttributeColours(IHTMLDOMNode* node, CStrArray& colours);
};
