#pragma once
// The ids of the marker elements that the program writes into the design page to find a
// place again after the engine rebuilt the document around it. They are the program's
// own, never the author's: the source text is written without them.
namespace page_markers {

// The comment that pasted HTML carries at its end while it is pasted at the caret.
inline constexpr char16_t kInsertHtml[] = u"InsertHtmlJustLeft_Owning_Pointer";
// The 2-pixel blue span that stands in for the caret while something is dragged.
inline constexpr char16_t kCursorLikeSpan[] = u"Quorvane_CursorLikeSpan";
// The comment marker with which the selection controller finds the cursor again.
inline constexpr char16_t kCursorLocation[] = u"Quorvane_cursor_location";
// The name of the start and end marks of the selection a drag started from.
inline constexpr char16_t kDragSelection[] = u"DragDropStartSelectionMarks";

}  // namespace page_markers
