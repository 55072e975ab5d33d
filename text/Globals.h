#pragma once
// The process-wide objects of the text and CSS toolkits and the constants other parts of
// the editor share with them. C++ does not order the construction of static objects across
// files, so each object here is made on first use, and ConstructGlobalObjects (called once
// by the program's start-up, on the main thread, before any other thread exists) makes them
// all in one fixed order; they are destroyed at exit in the reverse order.
#include "platform/mfc/Array.h"
#include "platform/mfc/String.h"

class CHtmlStr;
class CStrArray;

// One row of the presentational-attribute mapping: on this tag, this attribute says what
// this CSS property says.
struct e_attr_css {
  CString tag;
  CString attribute;
  CString property;
};
using e_attr_cssA = CArray<e_attr_css>;

// Makes every object below (and the named-character table and the two dictionaries, which
// their own modules hold) in this order: the font list, the bracket tokenizer's closing,
// opening and quote sets, the shadow colour-test buffer, the attribute mapping table, the
// shared empty texts, the named-character table, the completion's tag lists, the
// temporary-file name parts, the range style list, the caption-strip offset, the undo file
// name parts, the attribute and tag dictionaries, the border colour-test buffer and the
// style-sheet write argument. Calling it again does nothing.
void ConstructGlobalObjects();

// The face name of every installed font, each once, in ascending order; filled from the
// font configuration when first asked for while still empty.
CStrArray& GetInstalledFontNames();

// The bracket tokenizer's sets, empty until a tokenizer is made.
CHtmlStr& GetClosingBracketSet();
CHtmlStr& GetOpeningBracketSet();
CHtmlStr& GetQuoteCharSet();

// The text buffer whose colour names the shadow analyser and the shadow panels test values
// against (the names are built on first use).
CHtmlStr& GetShadowColorTestBuffer();
// The same for the border panels.
CHtmlStr& GetBorderColorTestBuffer();

// The presentational-attribute mapping, empty until the first converter fills it, and its
// "built" flag.
e_attr_cssA& GetAttrCssTable();
int& GetAttrCssTableBuilt();

// Three texts that stay empty, for renderers that hand out a reference to "no text".
const CString& GetSharedEmptyText(int which);

// The completion's four tag lists, filled when its dictionary is built.
CStrArray& GetCompletionTagList(int which);

// Temporary file names: stem, a number, '.', extension ("duvra_back3.tmp").
const CString& GetTempFileStem();
const CString& GetTempFileExtension();
CString MakeTempFileName(int number);

// The range style engine's list, built by its first user.
CStrArray& GetRangeStyleList();

// Where the caption-button strip sits, from its parent's right and top edges.
struct CaptionStripOffset {
  int x = -75;
  int y = 0;
};
CaptionStripOffset& GetCaptionStripOffset();

// The undo snapshot files: extension, property suffix and name prefix.
const CString& GetUndoFileExtension();
const CString& GetUndoPropertySuffix();
const CString& GetUndoFilePrefix();

// The text argument of the style-sheet write made when a window closes; always empty.
const CString& GetStyleSheetWriteArgument();
