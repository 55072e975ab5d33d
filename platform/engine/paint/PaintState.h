#pragma once
// What a page paints beside its layout: the element behaviours with their painters,
// the highlight segments and the engine caret's blinking, and the window the page
// is shown in (when it is), which their invalidations and the blink timer reach.
#include "platform/engine/paint/AnimationFrames.h"
#include "platform/engine/paint/CaretBlink.h"
#include "platform/engine/paint/ElementBehaviors.h"
#include "platform/engine/paint/HighlightSegments.h"
#include "platform/win/WinTypes.h"

namespace engine {

class Document;
class Element;

class PaintState {
 public:
  explicit PaintState(Document* document) : behaviors(document), caret(document), frames(document) {}

  ElementBehaviors behaviors;
  HighlightSegments highlights;
  CaretBlink caret;
  AnimationFrames frames;
  // What the page's host, which keeps the live state of the form controls, draws of them;
  // it fills both when the painting state is made. Without them controls show as plain
  // areas. The control: inside the border the page's style drew (`box` its border box,
  // `inner` its padding box, `content` its content box); false for elements that are no
  // form controls. The open drop-down list: over everything else.
  using FormControlPainter = bool (*)(HDC dc, Document* document, Element* e, const RECT& box, const RECT& inner,
                                      const RECT& content);
  using OpenListPainter = void (*)(HDC dc, Document* document);
  FormControlPainter formControlPainter = nullptr;
  OpenListPainter openListPainter = nullptr;

  // The window showing the page (null: none). Invalidations are given in its client
  // coordinates, which are the page's client coordinates.
  void setWindow(HWND window);
  HWND window() const { return m_window; }
  // Asks the window to repaint a client rectangle (null: all of it); nothing without a window.
  void invalidate(const RECT* rect) const;

 private:
  HWND m_window = nullptr;
};

// The painting state of a page, made on first use.
PaintState& PaintStateOf(Document* document);

// Shows the page in a window (null: in none).
void SetPaintWindow(Document* document, HWND window);

}  // namespace engine
