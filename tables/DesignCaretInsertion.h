#pragma once
// Where markup written at the source selection goes while the user works in the design view.
// There the source selection only shows where the design caret stands (the one character after
// it, as the caret is drawn) or which element is chosen; writing over it would delete page text
// the user never selected.
//
// Threads: UI thread.
class CRichSView;
class IPageViews;

// With the design view active and holding a caret or a chosen element, the source selection
// shrinks to its start, so that what is written next goes in there and replaces nothing. Text
// selected in either view stays selected, to be replaced as a paste replaces it.
void KeepPageTextAtDesignCaret(IPageViews& views, CRichSView& edit);
