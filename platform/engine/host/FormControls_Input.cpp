// What the pointer and the keyboard do to form controls.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/engine/dom/CaseFold.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/host/FormControls.h"
#include "platform/engine/host/PageHost.h"
#include "platform/engine/layout/ControlLabel.h"
#include "platform/engine/style/BoxStyle.h"
#include "platform/engine/layout/LayoutView.h"
#include "platform/engine/layout/LineBreakRules.h"
#include "platform/engine/layout/TextMeasurer.h"
#include "platform/win/Input.h"
#include "platform/win/Keys.h"

namespace engine {

namespace {

// One dot stands for each UTF-16 unit of the value, so offsets into the shown text and into the
// value agree.
constexpr char16_t kPasswordDot = u'\u25CF';
// Rows an open drop-down list shows at most.
constexpr int kOpenListRows = 12;

// Sets where Ctrl+Left and Ctrl+Right stop. Anything above the space except these four marks
// belongs to a word, so "foo-bar" is two words.
bool IsWordChar(char16_t c) { return c > u' ' && c != u'.' && c != u',' && c != u'/' && c != u'-'; }

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }
// Where a line of a text area may wrap between two characters: after blanks, or where the
// page's own lines may break without one (between Japanese characters, by their rules).
bool MayWrapBetween(char16_t before, char16_t after) {
  // Refusing a break before a blank keeps a run of blanks together at the end of its line: "a  b"
  // may wrap before the "b" alone.
  if (IsBlank(after)) return false;
  return IsBlank(before) || BreakBetween(before, after);
}

}  // namespace

// Row numbers differ from option numbers as soon as there is a heading: a group holding x and y
// gives rows 0 to 2, but x is option 0. Callers turn a row into an option by looking its element
// up in Options.
std::vector<Element*> FormControls::Rows(Element* select) {
  std::vector<Element*> rows;
  for (Node* n = select->firstChild(); n; n = n->nextInTree(select)) {
    Element* e = n->asElement();
    if (e && (e->is(u"option") || e->is(u"optgroup"))) rows.push_back(e);
  }
  return rows;
}

int FormControls::rowHeight(Element* e) {
  LayoutView& layout = m_document->layout();
  const BoxStyle* style = layout.styleOf(e);
  if (!style) return 16;
  // At least 1, because callers divide by it.
  return std::max(1, ControlLineHeight(layout.measurer(), *style));
}

int FormControls::firstRow(Element* select) {
  std::vector<Element*> rows = Rows(select);
  // The answer depends on m_open: an open list counts twelve rows, a closed select or a list box
  // those that fit its content box. A height of 100 with rows of 16 shows 6.
  int shown = m_open == select ? kOpenListRows
                               : std::max(1, static_cast<int>(contentRect(select).bottom - contentRect(select).top) / rowHeight(select));
  State& s = state(select);
  int index = selectedIndex(select);
  if (index >= 0) {
    Element* option = Options(select)[static_cast<size_t>(index)];
    int row = static_cast<int>(std::find(rows.begin(), rows.end(), option) - rows.begin());
    if (row < s.firstRow) s.firstRow = row;
    // Scrolls just far enough to make the selected row the last one in view: with 6 rows shown
    // from row 0, selecting row 9 gives 9 - 6 + 1 = 4.
    if (row >= s.firstRow + shown) s.firstRow = row - shown + 1;
  }
  // Brings the stored row back into range when the list has become shorter, and to 0 when all rows
  // fit.
  s.firstRow = std::clamp(s.firstRow, 0, std::max(0, static_cast<int>(rows.size()) - shown));
  return s.firstRow;
}

RECT FormControls::contentRect(Element* e) {
  LayoutView& layout = m_document->layout();
  LayoutBox* b = layout.boxOf(e);
  if (!b) return RECT{};
  POINT p = layout.clientPosition(b);
  // Goes inward from the border box by border and padding. An element without a box gets an empty
  // rectangle, which callers see as zero width and height.
  return RECT{p.x + b->border().left + b->padding().left, p.y + b->border().top + b->padding().top,
              p.x + b->width - b->border().right - b->padding().right, p.y + b->height - b->border().bottom - b->padding().bottom};
}

std::u16string FormControls::shownText(Element* e) {
  std::u16string text = value(e);
  if (KindOf(e) == Kind::Password) return std::u16string(text.size(), kPasswordDot);
  return text;
}

int FormControls::textScroll(Element* e) {
  if (KindOf(e) == Kind::TextArea) return 0;
  const BoxStyle* style = m_document->layout().styleOf(e);
  if (!style) return 0;
  RECT content = contentRect(e);
  std::u16string text = shownText(e);
  // Measures the text as shown, so a password scrolls by the width of its dots.
  int x = m_document->layout().measurer().width(style->font, std::u16string_view(text).substr(0, static_cast<size_t>(caret(e))));
  // The 2 pixels keep room for the caret at the right edge: in a box 100 wide, a caret at 130
  // scrolls by 32 and one at 98 by nothing.
  return std::max(0, x - static_cast<int>(content.right - content.left) + 2);
}

// Produces at least one line, even for empty text, and callers index the result relying on that.
// With characters 10 wide in a box of 50, "ab cdef gh" gives "ab ", "cdef " and "gh", starting at
// 0, 3 and 8; the first two are marked wrapped.
std::vector<FormControls::TextLine> FormControls::textLines(Element* e) {
  const std::u16string text = shownText(e);
  std::vector<TextLine> lines;
  if (KindOf(e) != Kind::TextArea) {
    lines.push_back(TextLine{0, static_cast<int>(text.size()), false});
    return lines;
  }
  const BoxStyle* style = m_document->layout().styleOf(e);
  const RECT content = contentRect(e);
  const int width = static_cast<int>(content.right - content.left);
  std::u16string wrap = e->attribute(u"wrap");
  // Without a style or a width there is nothing to measure against, so the text is cut at its line
  // breaks alone.
  const bool wraps = style && width > 0 && !EqualNoCase(wrap, u"off");
  TextMeasurer& measurer = m_document->layout().measurer();
  size_t start = 0;
  for (;;) {
    const size_t nl = text.find(u'\n', start);
    const size_t end = nl == std::u16string::npos ? text.size() : nl;
    // Greedy: each line takes characters while they fit; it ends at the last place it may
    // wrap, or where it is full when it has none. Widths are summed per character.
    size_t lineStart = start;
    int used = 0;
    size_t lastBreak = 0;  // 0: no place to wrap on this line yet (a line never wraps at its start)
    int usedAtBreak = 0;
    for (size_t i = start; wraps && i < end; ++i) {
      // A place to wrap is noted before the character after it is measured, so that this character
      // can itself be the one moved to the next line.
      if (i > lineStart && MayWrapBetween(text[i - 1], text[i])) {
        lastBreak = i;
        usedAtBreak = used;
      }
      const int w = measurer.width(style->font, std::u16string_view(text).substr(i, 1));
      // Blanks hang past the edge at the end of a line.
      while (!IsBlank(text[i]) && used + w > width && i > lineStart) {
        const size_t cut = lastBreak ? lastBreak : i;
        lines.push_back(TextLine{static_cast<int>(lineStart), static_cast<int>(cut - lineStart), true});
        // What stood after the break moves to the new line with its width: 50 used, 30 of it at
        // the break, leaves 20.
        used = lastBreak ? used - usedAtBreak : 0;
        lineStart = cut;
        lastBreak = 0;
      }
      used += w;
    }
    // Ends the stretch up to a line break or the end of the text, even when it is empty: "ab\n"
    // yields a second line at 3 of length 0, where the caret stands after Enter.
    lines.push_back(TextLine{static_cast<int>(lineStart), static_cast<int>(end - lineStart), false});
    if (nl == std::u16string::npos) return lines;
    start = nl + 1;
  }
}

int FormControls::LineOf(const std::vector<TextLine>& lines, int offset) {
  for (size_t i = 0; i < lines.size(); ++i) {
    const int end = lines[i].start + lines[i].length;
    // An offset at a line's end stays there if a line break or the end of the text follows, but
    // belongs to the next line after a wrap. With lines "ab " and "cdef ", offset 3 is on the
    // second.
    if (offset < end || (offset == end && !lines[i].wrapped)) return static_cast<int>(i);
  }
  return static_cast<int>(lines.size()) - 1;
}

int FormControls::textScrollY(Element* e) {
  return KindOf(e) == Kind::TextArea ? textScrollY(e, textLines(e)) : 0;
}

// Remembers the first line in view between calls and moves it by as little as brings the caret's
// line into view; the result is in pixels, in whole rows. `lines` must have been worked out for
// the present value.
int FormControls::textScrollY(Element* e, const std::vector<TextLine>& lines) {
  if (KindOf(e) != Kind::TextArea) return 0;
  RECT content = contentRect(e);
  int line = LineOf(lines, caret(e));
  int shown = std::max(1, static_cast<int>(content.bottom - content.top) / rowHeight(e));
  // The lines stay where they are while the caret's line is in view.
  State& s = state(e);
  if (line < s.firstRow) s.firstRow = line;
  if (line >= s.firstRow + shown) s.firstRow = line - shown + 1;
  // Deleting text can leave the stored line past the last useful one; this pulls it back.
  s.firstRow = std::clamp(s.firstRow, 0, std::max(0, static_cast<int>(lines.size()) - shown));
  return s.firstRow * rowHeight(e);
}

// Measures ever longer beginnings of the line until one reaches past x. With characters 10 wide, x
// = 14 gives 1 and x = 15 gives 2; an x left of the text gives 0, and one past its end the line's
// length.
int FormControls::offsetInLine(Element* e, std::u16string_view line, int x) {
  const BoxStyle* style = m_document->layout().styleOf(e);
  if (!style) return 0;
  TextMeasurer& measurer = m_document->layout().measurer();
  int previous = 0;
  for (size_t i = 1; i <= line.size(); ++i) {
    int w = measurer.width(style->font, line.substr(0, i));
    // The nearer edge of the character under x.
    if (x < w) return static_cast<int>(x - previous < w - x ? i - 1 : i);
    previous = w;
  }
  return static_cast<int>(line.size());
}

int FormControls::offsetAt(Element* e, POINT at) {
  RECT content = contentRect(e);
  std::u16string text = shownText(e);
  // Adding the scroll turns the client position into one relative to the start of the text, as
  // offsetInLine expects.
  if (KindOf(e) != Kind::TextArea) return offsetInLine(e, text, at.x - content.left + textScroll(e));
  auto lines = textLines(e);
  // The clamp lets a point above or below the text fall on the first or last line, which a drag
  // leaving the field needs.
  int row = std::clamp(static_cast<int>((at.y - content.top + textScrollY(e, lines)) / rowHeight(e)), 0,
                       static_cast<int>(lines.size()) - 1);
  const TextLine line = lines[static_cast<size_t>(row)];
  // On a wrapped line the last place is before its hanging blank (its end is the next line's).
  int length = line.length;
  // For a wrapped "ab " the furthest place is 2, after the "b"; 3 would put the caret at the start
  // of the line below.
  if (line.wrapped && length > 0 && IsBlank(text[static_cast<size_t>(line.start + length - 1)])) --length;
  return line.start + std::min(length, offsetInLine(e, std::u16string_view(text).substr(static_cast<size_t>(line.start),
                                                                                      static_cast<size_t>(line.length)),
                                                    at.x - content.left));
}

RECT FormControls::openListRect() {
  if (!m_open) return RECT{};
  LayoutBox* b = m_document->layout().boxOf(m_open);
  if (!b) return RECT{};
  POINT p = m_document->layout().clientPosition(b);
  int rows = std::min(kOpenListRows, std::max(1, static_cast<int>(Rows(m_open).size())));
  // Hangs from the lower edge of the select's box and is as wide. The 2 extra pixels are one above
  // and one below the rows, which pressOpenList leaves out again.
  return RECT{p.x, p.y + b->height, p.x + b->width, p.y + b->height + rows * rowHeight(m_open) + 2};
}

// Makes a choice on the user's behalf. Indexes outside the list and disabled options are ignored,
// so callers may pass the result of a search that found nothing.
void FormControls::chooseOption(Element* select, int index, bool toggle) {
  std::vector<Element*> options = Options(select);
  if (index < 0 || index >= static_cast<int>(options.size()) || options[static_cast<size_t>(index)]->hasAttribute(u"disabled"))
    return;
  bool changed;
  if (toggle) {
    Element* option = options[static_cast<size_t>(index)];
    // Reads the present selectedness before the entry is marked dirty, as it may still come from
    // the attribute. The other options keep theirs.
    bool on = !optionSelected(option);
    State& s = state(option);
    s.dirtyChecked = true;
    s.checked = on;
    changed = true;
    repaint();
  } else {
    std::vector<bool> before;
    // Taken before setSelectedIndex overwrites all options; comparing afterwards means that
    // choosing the option already selected fires no change.
    for (Element* o : options) before.push_back(optionSelected(o));
    setSelectedIndex(select, index);
    changed = false;
    for (size_t i = 0; i < options.size(); ++i) changed |= before[i] != optionSelected(options[i]);
  }
  if (changed) fireEvent(select, u"change");
}

bool FormControls::pressOpenList(POINT at) {
  if (!m_open) return false;
  Element* select = m_open;
  // Has to be read while m_open is still set, since the rectangle is empty once the list is
  // closed.
  RECT list = openListRect();
  m_open = nullptr;
  repaint();
  if (at.x >= list.left && at.x < list.right && at.y >= list.top + 1 && at.y < list.bottom - 1) {
    std::vector<Element*> rows = Rows(select);
    // firstRow counts twelve rows for an open list but those in the content box for a closed one,
    // so the select must count as open for this one line to find the row under the pointer.
    m_open = select;  // the rows stand where the open list showed them
    // With the list's top at 100, rows of 16 and row 3 first, a press at y = 140 gives 39 / 16 + 3
    // = row 5.
    size_t row = static_cast<size_t>((at.y - list.top - 1) / rowHeight(select) + firstRow(select));
    m_open = nullptr;
    // A press on a group's heading chooses nothing, yet closes the list and counts as used.
    if (row < rows.size() && rows[row]->is(u"option")) {
      std::vector<Element*> options = Options(select);
      int index = static_cast<int>(std::find(options.begin(), options.end(), rows[row]) - options.begin());
      chooseOption(select, index, false);
    }
    return true;
  }
  // A second press on the select closes its list and does nothing more.
  LayoutBox* b = m_document->layout().boxOf(select);
  if (!b) return false;
  POINT p = m_document->layout().clientPosition(b);
  // A press elsewhere returns false and goes on to what it landed on, with the list already
  // closed.
  return at.x >= p.x && at.x < p.x + b->width && at.y >= p.y && at.y < p.y + b->height;
}

void FormControls::press(Element* target, POINT at, bool shift) {
  // Ends the selection of an earlier press, which would otherwise go on if this one lands outside
  // a text field.
  m_selecting = nullptr;
  Element* control = nullptr;
  for (Node* n = target; n && !control; n = n->parent())
    if (Element* e = n->asElement(); e && Focusable(e)) control = e;
  // A press on a label leaves the focus to the label's click.
  bool onLabel = false;
  for (Node* n = target; n && !control; n = n->parent())
    if (Element* e = n->asElement(); e && e->is(u"label")) onLabel = true;
  if (onLabel) return;
  // Null here, for a press on nothing focusable, takes the focus away from the element that had
  // it.
  focus(control);
  // The focus may have been refused, or moved on by a handler of the focus events; the caret is
  // placed if the field really holds it.
  if (!control || m_focus != control || !IsTextField(KindOf(control))) return;
  int offset = offsetAt(control, at);
  // Shift extends from the standing anchor: with the anchor at 2, a press at 7 selects 2 to 7.
  // Without Shift both ends meet at the press.
  setSelection(control, shift ? anchor(control) : offset, offset);
  m_selecting = control;
}

void FormControls::drag(POINT at) {
  if (!m_selecting) return;
  // The anchor stays where the press put it while the caret follows the pointer, so dragging back
  // past the anchor turns the selection round.
  setSelection(m_selecting, anchor(m_selecting), offsetAt(m_selecting, at));
}

bool FormControls::click(Element* target, const EventData& data) {
  m_selecting = nullptr;
  // The document owns this object, and a handler could drop the last reference to the document;
  // this one keeps both alive until the click is done.
  CComPtr<Document> keep(m_document);
  Element* control = nullptr;
  Element* label = nullptr;
  for (Node* n = target; n && !control; n = n->parent()) {
    Element* e = n->asElement();
    if (!e) continue;
    // The search ends at the nearest control, so a label is noted only when it lies between the
    // target and that control, or when there is no control.
    if (KindOf(e) != Kind::None) control = e;
    else if (!label && e->is(u"label")) label = e;
  }
  // A disabled control takes no clicks: no event, no action.
  if (control && control->hasAttribute(u"disabled")) return false;
  Kind kind = control ? KindOf(control) : Kind::None;
  // Check boxes and radio buttons change before the click runs, and change back when
  // the page cancels it.
  bool wasChecked = false;
  std::vector<std::pair<Element*, State>> before;
  if (kind == Kind::CheckBox || kind == Kind::Radio) {
    wasChecked = checked(control);
    // Checking a radio button writes to its whole group, so the whole group's states are saved for
    // a cancelled click.
    for (Element* e : kind == Kind::Radio ? radioGroup(control) : std::vector<Element*>{control})
      before.emplace_back(e, state(e));
    setChecked(control, kind == Kind::CheckBox ? !wasChecked : true);
  }
  bool done = m_document->host().fire(target, u"click", data);
  if (!done) {
    // Puts back the dirty flags along with the checks, so that buttons nobody had changed follow
    // their attributes again.
    for (auto& [e, s] : before) m_states[e] = s;
    if (!before.empty()) repaint();
    return false;
  }
  // Clicking a radio button that was already checked changes nothing and fires no change.
  if ((kind == Kind::CheckBox || kind == Kind::Radio) && checked(control) != wasChecked) fireEvent(control, u"change");
  // The handlers have run by now and may have moved the select to another document; its list is
  // then not opened here.
  if (kind == Kind::Select && control->ownerDocument() == m_document) {
    // A second click closes the list again, and a select without rows does not open.
    m_open = m_open == control || Rows(control).empty() ? nullptr : control;
    repaint();
  }
  // A click without a position, as EventData{} makes it, chooses no row.
  if (kind == Kind::ListBox && data.clientY != 0) {
    RECT content = contentRect(control);
    std::vector<Element*> rows = Rows(control);
    size_t row = static_cast<size_t>(std::max(0, static_cast<int>(data.clientY - content.top)) / rowHeight(control) +
                                     firstRow(control));
    if (row < rows.size() && rows[row]->is(u"option")) {
      std::vector<Element*> options = Options(control);
      int index = static_cast<int>(std::find(options.begin(), options.end(), rows[row]) - options.begin());
      // Ctrl switches one option of a multiple list on or off; any other click selects the row's
      // option alone.
      chooseOption(control, index, data.ctrl && control->hasAttribute(u"multiple"));
    }
  }
  if (label && !control) {
    // A label passes its click to its control: the one its for= names, else the first
    // control inside it.
    Element* labelled = nullptr;
    // A for= attribute decides by its presence: if its id leads to no control, the controls inside
    // the label are not tried.
    if (label->hasAttribute(u"for")) {
      labelled = m_document->elementById(label->attribute(u"for"));
    } else {
      for (Node* n = label->firstChild(); n && !labelled; n = n->nextInTree(label))
        if (Element* e = n->asElement(); e && KindOf(e) != Kind::None && KindOf(e) != Kind::Hidden) labelled = e;
    }
    // This runs click again with the control as target. That call finds the control first and does
    // not reach this branch, so a control inside its own label is not clicked over and over.
    if (labelled && KindOf(labelled) != Kind::None) activate(labelled);
  }
  return true;
}

// Gives the control the focus, then clicks buttons, check boxes and radio buttons; text fields and
// lists take the focus alone. True means the control was usable, even if the page cancelled the
// click.
bool FormControls::activate(Element* control) {
  Kind kind = KindOf(control);
  if (kind == Kind::Hidden || control->hasAttribute(u"disabled")) return false;
  focus(control);
  if (IsTextField(kind) || kind == Kind::Select || kind == Kind::ListBox) return true;
  click(control, EventData{});
  return true;
}

bool FormControls::keyDown(int virtualKey, bool shift, bool ctrl) {
  if (virtualKey == VK_TAB && !ctrl) {
    // The list closes first, as it must not stay open once the focus has gone elsewhere.
    m_open = nullptr;
    return tab(shift);
  }
  Element* e = m_focus;
  if (!e) return false;
  Kind kind = KindOf(e);
  if (IsTextField(kind)) return textKey(e, virtualKey, shift, ctrl);
  // Alt is not among the parameters, so it is read from the keyboard state; a negative result
  // means the key is down.
  if (kind == Kind::Select || kind == Kind::ListBox) return listKey(e, virtualKey, GetKeyState(VK_MENU) < 0);
  if (virtualKey == VK_SPACE && (kind == Kind::CheckBox || kind == Kind::Radio || kind == Kind::Button ||
                                 kind == Kind::Submit || kind == Kind::Reset || kind == Kind::ButtonElement)) {
    return activate(e);
  }
  if (virtualKey == VK_RETURN && (kind == Kind::Button || kind == Kind::Submit || kind == Kind::Reset ||
                                  kind == Kind::ButtonElement)) {
    return activate(e);
  }
  if (kind == Kind::Radio && (virtualKey == VK_UP || virtualKey == VK_DOWN || virtualKey == VK_LEFT || virtualKey == VK_RIGHT)) {
    // The arrows check the next (previous) button of the group, round the ends.
    std::vector<Element*> group = radioGroup(e);
    std::erase_if(group, [](Element* r) { return r->hasAttribute(u"disabled"); });
    auto at = std::find(group.begin(), group.end(), e);
    // With no other enabled button the arrow is used up without effect.
    if (group.size() < 2 || at == group.end()) return true;
    size_t index = static_cast<size_t>(at - group.begin());
    bool back = virtualKey == VK_UP || virtualKey == VK_LEFT;
    // Going back adds size - 1 instead of subtracting 1, which would wrap below zero in an
    // unsigned index: of 3 buttons, index 0 goes back to (0 + 2) % 3 = 2.
    Element* next = group[(index + (back ? group.size() - 1 : 1)) % group.size()];
    focus(next);
    // Goes through click rather than setChecked, so the page gets its click event and may cancel
    // the change.
    click(next, EventData{});
    return true;
  }
  return false;
}

bool FormControls::listKey(Element* select, int virtualKey, bool alt) {
  Kind kind = KindOf(select);
  if (kind == Kind::Select && (virtualKey == VK_F4 || (alt && (virtualKey == VK_DOWN || virtualKey == VK_UP)))) {
    m_open = m_open == select ? nullptr : select;
    repaint();
    return true;
  }
  // Closing keeps the present choice, Escape included, because the arrows below choose at once
  // even while the list is open.
  if (m_open == select && (virtualKey == VK_RETURN || virtualKey == VK_ESCAPE || virtualKey == VK_SPACE)) {
    m_open = nullptr;
    repaint();
    return true;
  }
  std::vector<Element*> options = Options(select);
  if (options.empty()) return false;
  int count = static_cast<int>(options.size());
  int index = selectedIndex(select);
  int step = 0;
  switch (virtualKey) {
    case VK_UP: case VK_LEFT: step = -1; break;
    case VK_DOWN: case VK_RIGHT: step = 1; break;
    // Home and End start one step outside the list, so that the loop below tests the first or last
    // option itself and then goes inward past disabled ones.
    case VK_HOME: index = -1, step = 1; break;
    case VK_END: index = count, step = -1; break;
    default: return false;
  }
  // Disabled options are stepped over.
  for (int next = index + step; next >= 0 && next < count; next += step)
    if (!options[static_cast<size_t>(next)]->hasAttribute(u"disabled")) {
      // With option 1 selected and option 2 disabled, Down chooses option 3. If no enabled option
      // lies that way, the choice stays and the key still counts as used.
      chooseOption(select, next, false);
      break;
    }
  return true;
}

// Replaces the selection, or inserts at the caret when nothing is selected. With "hello" selected
// from 4 back to 1, inserting "X" gives "hXo" and the caret at 2. The caret is counted from
// `text`, so a one-line field must not be given line breaks, which setValue would drop.
void FormControls::insertText(Element* e, std::u16string_view text) {
  std::u16string value = this->value(e);
  int a = anchor(e), c = caret(e);
  int from = std::min(a, c), to = std::max(a, c);
  value.replace(static_cast<size_t>(from), static_cast<size_t>(to - from), text);
  setValue(e, value);
  int at = from + static_cast<int>(text.size());
  // Must follow setValue, which moves the caret to the end of the value.
  setSelection(e, at, at);
}

// Handles the keys that move or delete; printable characters arrive through character. False
// leaves the key to the caller.
bool FormControls::textKey(Element* e, int virtualKey, bool shift, bool ctrl) {
  std::u16string text = value(e);
  int size = static_cast<int>(text.size());
  int a = anchor(e), c = caret(e);
  int from = std::min(a, c), to = std::max(a, c);
  auto moveTo = [&](int at) {
    // With Shift the anchor stays and the selection grows or shrinks; without it both ends move to
    // the new place.
    setSelection(e, shift ? a : at, at);
    return true;
  };
  switch (virtualKey) {
    case VK_LEFT:
      // Without Shift, an arrow on a selection drops it at the edge on that side instead of moving
      // by a character.
      if (!shift && from != to) return moveTo(from);
      if (ctrl) {
        // Passes the separators before the caret, then the word before them: in "foo bar" the
        // stops from 7 are 4 and 0.
        int at = c;
        while (at > 0 && !IsWordChar(text[static_cast<size_t>(at - 1)])) --at;
        while (at > 0 && IsWordChar(text[static_cast<size_t>(at - 1)])) --at;
        return moveTo(at);
      }
      return moveTo(std::max(0, c - 1));
    case VK_RIGHT:
      if (!shift && from != to) return moveTo(to);
      if (ctrl) {
        // Passes the rest of the word, then the separators, to stop at the start of the next word:
        // in "foo bar" from 0 straight to 4.
        int at = c;
        while (at < size && IsWordChar(text[static_cast<size_t>(at)])) ++at;
        while (at < size && !IsWordChar(text[static_cast<size_t>(at)])) ++at;
        return moveTo(at);
      }
      return moveTo(std::min(size, c + 1));
    case VK_HOME:
    case VK_END: {
      if (KindOf(e) != Kind::TextArea || ctrl) return moveTo(virtualKey == VK_HOME ? 0 : size);
      auto lines = textLines(e);
      const TextLine line = lines[static_cast<size_t>(LineOf(lines, c))];
      int end = line.start + line.length;
      // End of a wrapped line: before its hanging blank, or before the wrap between characters
      // when there is none (the caret would otherwise stand on the next line).
      if (line.wrapped && end > line.start) --end;
      return moveTo(virtualKey == VK_HOME ? line.start : end);
    }
    case VK_UP:
    case VK_DOWN: {
      if (KindOf(e) == Kind::Number) {
        // The arrows step a number field by its step (1 without one).
        double number = std::strtod(std::string(text.begin(), text.end()).c_str(), nullptr);
        std::u16string stepText = e->attribute(u"step");
        double step = stepText.empty() ? 1 : std::strtod(std::string(stepText.begin(), stepText.end()).c_str(), nullptr);
        // Written as a negation so that it catches zero, negative and unreadable steps, and NaN as
        // well.
        if (!(step > 0)) step = 1;
        number += virtualKey == VK_UP ? step : -step;
        char buffer[32];
        // Ten significant digits hide the rounding of binary fractions: 0.2 stepped by 0.1 shows
        // 0.3, not 0.30000000000000004.
        std::snprintf(buffer, sizeof buffer, "%.10g", number);
        std::string out = buffer;
        // No change event is fired here; Enter or the loss of the focus tells it, by comparing
        // with m_valueAtFocus.
        setValue(e, std::u16string(out.begin(), out.end()));
        return true;
      }
      if (KindOf(e) != Kind::TextArea) return false;
      // The caret keeps its distance from the line's start, in pixels.
      auto lines = textLines(e);
      int line = LineOf(lines, c);
      int target = line + (virtualKey == VK_UP ? -1 : 1);
      // Up on the first line goes to the start of the text, and Down on the last line to its end.
      if (target < 0) return moveTo(0);
      if (target >= static_cast<int>(lines.size())) return moveTo(size);
      const BoxStyle* style = m_document->layout().styleOf(e);
      const int start = lines[static_cast<size_t>(line)].start;
      // Measures from the start of the caret's line to the caret; offsetInLine then finds the
      // character edge nearest to that distance on the target line.
      int x = style ? m_document->layout().measurer().width(
                          style->font, std::u16string_view(text).substr(static_cast<size_t>(start), static_cast<size_t>(c - start)))
                    : 0;
      const TextLine to = lines[static_cast<size_t>(target)];
      int at = offsetInLine(e, std::u16string_view(text).substr(static_cast<size_t>(to.start), static_cast<size_t>(to.length)), x);
      // A wrapped line's end belongs to the next line: stop before it.
      if (to.wrapped && at == to.length && at > 0) --at;
      return moveTo(to.start + at);
    }
    case VK_BACK:
      if (from == to && from == 0) return true;
      // Selects the character before the caret so that insertText can replace it with nothing:
      // "abc" with the caret at 2 becomes "ac" with the caret at 1. An existing selection is
      // deleted as it stands.
      if (from == to) setSelection(e, from - 1, from);
      insertText(e, u"");
      return true;
    case VK_DELETE:
      if (from == to && to == size) return true;
      // The same with the character after the caret, which leaves the caret where it was.
      if (from == to) setSelection(e, from, from + 1);
      insertText(e, u"");
      return true;
    case 'A':
      // A plain "a" is left alone here, so that it can arrive as a typed character.
      if (!ctrl) return false;
      setSelection(e, 0, size);
      return true;
    case VK_RETURN:
      if (KindOf(e) == Kind::TextArea) return false;  // the character inserts the line break
      // Enter commits a one-line field: its change is told now, not as it loses the focus.
      if (text != m_valueAtFocus) {
        // Updated before the event fires, so that focus, perhaps called by the handler itself,
        // does not report the same change again.
        m_valueAtFocus = text;
        fireEvent(e, u"change");
      }
      return true;
    default:
      return false;
  }
}

bool FormControls::character(char16_t c) {
  Element* e = m_focus;
  if (!e || !IsTextField(KindOf(e)) || e->hasAttribute(u"readonly")) return false;
  Kind kind = KindOf(e);
  if (c == u'\r' || c == u'\n') {
    // Enter types nothing into a one-line field; textKey has dealt with it as a key.
    if (kind != Kind::TextArea) return false;
    insertText(e, u"\n");
    return true;
  }
  // Control characters such as the one Backspace sends are not text; their keys are handled in
  // textKey.
  if (c < u' ' || c == 0x7F) return false;
  // A number field takes what a number is written with.
  if (kind == Kind::Number && !((c >= u'0' && c <= u'9') || c == u'-' || c == u'+' || c == u'.' || c == u'e' || c == u'E'))
    return true;
  // Characters a number field refuses have returned true above without being inserted, so they
  // count as used and go no further.
  insertText(e, std::u16string(1, c));
  return true;
}

}  // namespace engine
