#pragma once
// The engine caret as the display services hand it out (IHTMLCaret). Every caret
// object of a page drives the page's one caret (CaretBlink).
#include "platform/engine/layout/LayoutInterfaces.h"

namespace engine {

class Document;

HRESULT HandOutCaret(Document* document, IHTMLCaret** caret);

}  // namespace engine
