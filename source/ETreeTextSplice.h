#pragma once
// ETreeTextSplice: the least change to a text's source that makes it read as the text's new
// writing. The element tree writes a text node outside PRE with each run of blanks and line
// breaks as one space; the source of a page the user wrote keeps their own runs (two spaces
// after a full stop, a line break and indentation). When a typed key changes the text, only
// the characters that differ are replaced, so the user's runs elsewhere in it stay.
//
// Threads: any (pure function).
#include <optional>
#include <string_view>
#include <vector>

#include "platform/mfc/String.h"

class CETreeNodeText;
class CETreeNodeView;

// The characters of which the tree writes each run in a text outside PRE as one space.
inline bool IsWrittenAsOneSpace(char16_t ch) {
  return ch == u' ' || ch == u'\t' || ch == u'\r' || ch == u'\n' || ch == u'\f';
}

// The tree writes a no-break space as this reference.
inline constexpr std::u16string_view kNbspReference = u"&nbsp;";
inline constexpr char16_t kNbsp = u'\u00a0';

struct CETreeTextSplice {
  int from = 0;  // first character of the source text replaced
  int to = 0;    // one past the last
  CString text;  // what goes in their place
};

// Where each character of `written` (the tree's writing of a text) starts in `shown` (its source),
// and where the source ends: one entry more than `written` has characters. A character
// reference of `shown` reads as the one character it stands for, a line break of the view as a
// line feed; its runs read as one space each when `collapsed`, and a run at its start or end
// that the writing lacks (the page drops the blanks at a block's edges) is passed over: the
// writing starts after the first and ends before the last. A written `&nbsp;` reads as a
// no-break space of `shown` however spelled, and, after another, as a run of blanks (the
// tree's writing of a blank that follows a no-break space); its characters after the first
// start nowhere of `shown` (kInsideReference). Empty when `shown` does not read as `written`.
inline constexpr size_t kInsideReference = static_cast<size_t>(-1);
std::vector<size_t> StartsInShown(std::u16string_view shown, std::u16string_view written, bool collapsed);

// `shown` is the text's source as the view holds it, `before` and `after` the tree's writing of
// the text before and after the change. A character reference of `shown` reads as the one
// character it stands for (the user's `&copy;` stays where the change does not reach). Empty
// when `shown` does not read as `before` (its runs taken as one space each when `collapsed`,
// else character for character): a text written otherwise is written whole instead.
std::optional<CETreeTextSplice> SpliceTextChange(std::u16string_view shown, std::u16string_view before,
                                                 std::u16string_view after, bool collapsed);

// Writes a text node's new writing over its content's stretch [from, to) of the view: only the
// characters that differ when the view's text reads as the old writing, else the whole
// stretch. `afterDroppingTag` when the stretch begins right after the start tag of PRE, LISTING
// or TEXTAREA, whose next line feed every reading drops. Gives the end of what was replaced, in the text before the change (what lies from
// there on moves by the change in length; what lies before it stays), and that change.
struct CETreeTextWrite {
  int to = 0;
  int change = 0;
};
CETreeTextWrite WriteTextChange(CETreeNodeView& view, int from, int to, const CETreeNodeText& before, const CETreeNodeText& after,
                    bool collapsed, bool afterDroppingTag);
