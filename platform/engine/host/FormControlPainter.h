#pragma once
// Form controls drawn in the look every control of the program shares, from their live
// state: text with its selection and caret while focused, checks, lists and the open
// drop-down list over the page.
#include "platform/gdi/GdiTypes.h"

namespace engine {

class Document;
class Element;

// One control, inside the border the page's style drew: `box` its border box, `inner` its
// padding box, `content` its content box, in the coordinates of `dc`. False for elements
// that are not form controls (the caller draws them).
bool PaintFormControl(HDC dc, Document* document, Element* e, const RECT& box, const RECT& inner, const RECT& content);
// The open drop-down list of the page, over everything else; nothing while none is open.
void PaintOpenList(HDC dc, Document* document);

}  // namespace engine
