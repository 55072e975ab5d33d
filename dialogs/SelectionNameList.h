#pragma once
// The list of names that the class and style clear dialogs show: what a collector finds in
// the part of the page they work on (around the selected element, else the design
// selection), and the rows the user chose from it. UI thread only.
#include "platform/engine/dom/HtmlInterfaces.h"

class CMarkupPtr;
class CStrArray;
class CWnd;
class IPageViews;

// Places the pointers around the selected element, else at the ends of the design selection;
// false without a design view or a page.
bool PlaceAroundDesignSelection(IPageViews* views, CMarkupPtr& start, CMarkupPtr& end);
// Refills the list box with what the collector finds in the elements of that part of the page,
// trimmed, without empty entries.
void FillSelectionNameList(IPageViews* views, CWnd& list, void (*collect)(IHTMLDOMNode* node, CStrArray& names));
// Appends the texts of the list box's selected rows, in row order.
void ReadChosenRows(CWnd& list, CStrArray& rows);
