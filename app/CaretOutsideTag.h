#pragma once
// Where a caret the full update could not place by its neighbours may stand: never inside a
// tag, where the next insertion would break the page's markup.
//
// Threads: UI thread only, as the tree and the source view.
class CETreeImpl;
class CETreeNodeView;

// The caret, or the place just after the tag it stands inside (between the tag's '<' and its
// '>'). The element tree, just written or mapped by the update, knows each element's tags: a
// caret in a script's or a style sheet's text, in a comment's text, or in text beside them
// stays, and a '>' in an attribute's quoted value does not end its tag. Where the tree knows
// no element around it the caret stays.
int CaretOutsideTag(const CETreeImpl& tree, const CETreeNodeView& view, int caret);
