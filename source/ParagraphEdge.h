#pragma once
// Where markup written at a caret in a paragraph goes: a block (a rule, a heading, a list, a
// table...) put in at the paragraph's first or last letter goes before or after the paragraph.
// Inside it every reading would end the paragraph there and leave its text, or an empty
// paragraph made of its end tag, outside; and a source the element tree no longer fits is
// written anew whole from the design page.
//
// Threads: UI thread, like the source view.
#include "platform/mfc/String.h"

class CRichSView;

// The offset of the source view at which `markup` is written for a caret at `pos`: the start of
// the paragraph the caret stands in when only blanks, comments and tags that show nothing lie
// between the paragraph's start tag and the caret, the end of the paragraph after its end tag
// when only such lie between the caret and that end tag, else `pos` itself. Markup that does
// not begin with a block's start tag stays at `pos`.
int PlaceBesideParagraph(const CRichSView& edit, int pos, const CString& markup);

// `markup` as written at `pos` in the middle of a paragraph's text when it begins with such a
// block: followed by a copy of the paragraph's start tag (without its id), so that the
// paragraph is parted there, the block ending its first part as every reading ends it. Alone
// the block leaves the rest of the text outside any paragraph on every reading, and the
// paragraph's end tag an empty paragraph. Other markup, or at another place, as it is.
CString PartParagraphAround(const CRichSView& edit, int pos, const CString& markup);
