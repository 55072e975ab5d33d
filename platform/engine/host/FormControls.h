#pragma once
// The live side of a page's form controls: what the user typed, checked and chose, the
// focus and the Tab order among the page's controls, and what a press, a click or a key
// does to them. A control's state follows its attributes (value, checked, selected) until
// the user or a caller changes it; from then on the attributes are only its defaults.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/com/ComPtr.h"
#include "platform/engine/host/EventObject.h"

namespace engine {

class Document;
class Element;
class Node;

class FormControls {
 public:
  enum class Kind {
    None,  // not a form control
    Text, Password, Number, CheckBox, Radio, Button, Submit, Reset, Hidden, Image, File,
    TextArea,
    Select,         // a drop-down list (size 1, single choice)
    ListBox,        // a list showing several rows, or allowing several choices
    ButtonElement,  // BUTTON
  };
  static Kind KindOf(const Element* e);
  // Fields the user types in.
  static bool IsTextField(Kind kind) {
    return kind == Kind::Text || kind == Kind::Password || kind == Kind::Number || kind == Kind::TextArea;
  }

  explicit FormControls(Document* document) : m_document(document) {}

  // The value property: the text of a field, an option's value, the value of a select's
  // selected option ("" without one), a button's value attribute.
  std::u16string value(Element* e);
  // Sets a field's (or button's) value: the field keeps it whatever its attribute says
  // later; the caret goes to its end. A select selects its first option of that value.
  void setValue(Element* e, std::u16string_view value);
  // The value attribute of an INPUT, the text of a TEXTAREA.
  std::u16string defaultValue(Element* e);
  void setDefaultValue(Element* e, std::u16string_view value);

  // Check boxes and radio buttons. Checking a radio button unchecks the others of its
  // group: the radio buttons of the same form (or of no form) with the same name.
  bool checked(Element* e);
  void setChecked(Element* e, bool on);

  // The OPTION elements of a SELECT (those in OPTGROUPs included), in order.
  static std::vector<Element*> Options(Element* select);
  bool optionSelected(Element* option);
  // -1 when no option is selected; a drop-down list always shows one while it has any.
  int selectedIndex(Element* select);
  // Selects one option alone; an index outside the list selects none.
  void setSelectedIndex(Element* select, int index);
  // The drop-down list of a select is open.
  Element* openList() const { return m_open; }
  // Where the open list stands, client coordinates; empty while none is open.
  RECT openListRect();

  // What the painter and the pointer share. The rows a list shows: its OPTGROUPs (as
  // headings) and OPTIONs in order. The height of one row or text line of a control; its
  // content box in client coordinates; the text a field shows (dots for a password); how
  // far a one-line field's text is scrolled left to keep its caret in view.
  static std::vector<Element*> Rows(Element* select);
  int rowHeight(Element* e);
  // The first row a list shows: it scrolls so that its selected row stays in view (the list
  // box's rows, or the open list's).
  int firstRow(Element* select);
  RECT contentRect(Element* e);
  std::u16string shownText(Element* e);
  int textScroll(Element* e);
  // How far a text area's lines are scrolled up to keep the caret's line in view; `lines`,
  // when given, are its textLines (worked out once by a caller that needs them too).
  int textScrollY(Element* e);
  // The lines a field shows, as offsets into its shown text: a one-line field's whole text;
  // a text area's text cut at its line breaks and wrapped to the width of its content box
  // (after blanks, which stay at the end of their line, or between Japanese characters; a
  // word wider than the box is cut where it reaches the edge), unless it says wrap="off".
  // A wrapped line's end is the next line's start: the caret there stands on the next line.
  struct TextLine {
    int start = 0, length = 0;
    bool wrapped = false;  // ends where the text wrapped, not at a line break or the end
  };
  std::vector<TextLine> textLines(Element* e);
  int textScrollY(Element* e, const std::vector<TextLine>& lines);
  // The line of `lines` the caret at `offset` stands on.
  static int LineOf(const std::vector<TextLine>& lines, int offset);
  // The text position in a field shown at x (relative to the text's start) on one line.
  int offsetInLine(Element* e, std::u16string_view line, int x);

  // The selection in a text field, as offsets into its value: the caret moves, the
  // anchor stays while Shift is held.
  int caret(Element* e);
  int anchor(Element* e);
  void setSelection(Element* e, int anchor, int caret);

  // The element holding the focus: a control, a link or an element with a tabindex.
  Element* focused() const { return m_focus; }
  static bool Focusable(const Element* e);
  // Moves the focus, firing change (a field whose value changed since it took the focus)
  // and focusout at the element losing it and focusin at the one taking it. Null takes
  // the focus from the page's elements. False when the element cannot take it.
  bool focus(Element* e);
  // The next (previous) element in Tab order: positive tabindex values first, in their
  // order, then the others in document order. False at the end of the order (the focus
  // then leaves the page's elements).
  bool tab(bool backward);

  // Input the view hands on. A press on the open list chooses its row: true then, and the
  // press goes no further. Other presses focus what they land on (or nothing) and place
  // the caret in a field.
  bool pressOpenList(POINT at);
  void press(Element* target, POINT at, bool shift);
  void drag(POINT at);
  // A press in a field selects text: the view starts no drag of its own meanwhile.
  bool selecting() const { return m_selecting != nullptr; }
  // The click of the page: the event goes through the page, and a check box, radio
  // button, option, select or label does what a click does to it unless the page
  // cancelled the event. False when a handler cancelled it, or the control is disabled.
  bool click(Element* target, const EventData& data);
  // A key the page's keydown handlers left alone; true when the focused control used it.
  bool keyDown(int virtualKey, bool shift, bool ctrl);
  // A typed character (WM_CHAR, also the results of the input method); true when used.
  bool character(char16_t c);

  // The element went away: its state and the focus with it.
  void forget(Node* node);

 private:
  struct State {
    bool dirtyValue = false;
    std::u16string value;
    bool dirtyChecked = false;  // checkedness of inputs, selectedness of options
    bool checked = false;
    int anchor = 0, caret = 0;
    int firstRow = 0;  // the first row a list or text area shows
  };

  State& state(Element* e) { return m_states[e]; }
  Element* form(Element* e) const;
  std::vector<Element*> radioGroup(Element* radio);
  // Runs a click that the keyboard or a label asked for.
  bool activate(Element* control);
  bool textKey(Element* e, int virtualKey, bool shift, bool ctrl);
  bool listKey(Element* select, int virtualKey, bool alt);
  void insertText(Element* e, std::u16string_view text);
  void chooseOption(Element* select, int index, bool toggle);
  void fireEvent(Element* target, std::u16string_view type);
  // The offset in a field's value nearest to a client point.
  int offsetAt(Element* e, POINT at);
  void repaint();

  Document* m_document;
  // Keyed by element; an element's entry goes with the element (forget).
  std::map<Element*, State> m_states;
  // Not owned (the document owns this object; an owning pointer back would keep it alive);
  // cleared by forget as the element goes.
  Element* m_focus = nullptr;
  std::u16string m_valueAtFocus;  // the focused field's value as it took the focus
  Element* m_open = nullptr;       // the select whose list is open
  Element* m_selecting = nullptr;  // the field a held button selects in
};

}  // namespace engine
