#pragma once
// Process-wide objects that belong to parts of the editor not built yet, kept here until
// their owners arrive and take them: the font list of the font panels, the texts of the
// element tree, the completion's tag lists, the shell's file names, the range style list,
// the caption-button strip and the border panels' colour test. The objects the text and CSS
// toolkits own live with their classes (the named-character table, the tag and attribute
// dictionaries, the bracket tokenizer's sets, the shadow colour test, the attribute mapping).
// Every object is made on first use; ConstructGlobalObjects makes them all in one fixed
// order before any other thread exists, and they are destroyed at exit in the reverse order.
#include "platform/mfc/String.h"

class CHtmlStr;
class CStrArray;

// Makes, in this order, the font list, the shared empty texts, the named-character table, the
// completion's tag lists, the temporary-file name parts, the range style list, the
// caption-strip offset, the undo file name parts, the attribute and tag dictionaries, the
// border colour-test buffer and the style-sheet write argument. Called by the program's
// start-up (StartUp, document/) on the main thread; calling it again does nothing.
void ConstructGlobalObjects();

// ---- Font panels --------------------------------------------------------------------------
// The face name of every installed font, each once, in ascending order; filled from the
// font configuration when first asked for while still empty. UI thread only.
CStrArray& GetInstalledFontNames();

// ---- Border panels ------------------------------------------------------------------------
// The text buffer the border panels test colour values against. UI thread only.
CHtmlStr& GetBorderColorTestBuffer();

// ---- Element tree -------------------------------------------------------------------------
// Three texts that stay empty, for renderers that hand out a reference to "no text". Never
// changed, so any thread may read them.
const CString& GetSharedEmptyText(int which);

// ---- Input completion ---------------------------------------------------------------------
// The completion's four tag lists, filled when its dictionary is built. UI thread only: a
// completion worker thread works on copies it is handed.
CStrArray& GetCompletionTagList(int which);

// ---- Range style engine -------------------------------------------------------------------
// The range style engine's list, built by its first user. UI thread only.
CStrArray& GetRangeStyleList();

// ---- Caption-button strip -----------------------------------------------------------------
// Where the caption-button strip sits, from its parent's right and top edges; it changes
// when the user moves the strip. UI thread only.
struct CaptionStripOffset {
  int x = -75;
  int y = 0;
};
CaptionStripOffset& GetCaptionStripOffset();

// ---- Application shell and undo store: fixed names, any thread may read them --------------
// Temporary file names: stem, a number, '.', extension ("duvra_back3.tmp").
const CString& GetTempFileStem();
const CString& GetTempFileExtension();
CString MakeTempFileName(int number);

// The undo snapshot files: extension, property suffix and name prefix.
const CString& GetUndoFileExtension();
const CString& GetUndoPropertySuffix();
const CString& GetUndoFilePrefix();

// The text argument of the style-sheet write made when a window closes; always empty.
const CString& GetStyleSheetWriteArgument();
