#pragma once
// CX11Preedit: the text an X input method is composing for one input context, kept by the
// program itself (on-the-spot pre-edit): the input method's callbacks say where the
// composition starts, which characters change and where its caret goes, and each change
// becomes an event the display hands on to the input method manager as a composition (or its
// cancellation) of the window that has the keyboard. How the input method marks each
// character (the clause being converted shown reversed, the rest underlined) goes on with it as
// the manager's composition attributes. The committed text does not come this way: it arrives
// as a looked-up string and goes on as the manager's result.
//
// Threads: the callbacks run inside Xlib calls made under the display's lock; the events are
// taken out (TakeEvents) under the same lock and injected after it is released.
#include <string>
#include <vector>

typedef struct _XIC* XIC;
typedef char* XPointer;
typedef struct _XIMPreeditDrawCallbackStruct XIMPreeditDrawCallbackStruct;
typedef struct _XIMPreeditCaretCallbackStruct XIMPreeditCaretCallbackStruct;

class CX11Preedit {
 public:
  struct Event {
    enum class Kind { Composition, Cancel };
    Kind kind = Kind::Composition;
    std::u16string text;  // the whole composition (UTF-16)
    int cursor = 0;       // in UTF-16 units
    std::string attributes;  // one ATTR_* byte per UTF-16 unit of text
  };

  // A composition begins.
  void Start();
  // How the input method marks a character (its XIMFeedback bits).
  enum Look : unsigned long { Plain = 0, Reverse = 1, Underline = 2, Highlight = 4 };
  // `length` characters from `first` are replaced by `inserted` (code points; none for a
  // deletion) with their looks (one per inserted character; missing ones are plain) and the
  // caret goes to `caret`. Positions outside the text are brought inside.
  void Draw(int first, int length, const std::u32string& inserted, int caret,
            const std::vector<unsigned long>& looks = {});
  // Only the looks of `looks.size()` characters from `first` change.
  void Restyle(int first, const std::vector<unsigned long>& looks, int caret);
  // The caret moves to a position, or one character back or forward.
  enum class CaretMove { Absolute, Backward, Forward };
  void MoveCaret(CaretMove move, int position);
  // The composition ends; unless a result took its place, it is cancelled.
  void Done();
  // The input method was told to forget its composition: what it says about it from now on
  // until the next one starts is no news for the program.
  void Forget();

  bool IsComposing() const { return m_composing; }
  const std::u32string& Text() const { return m_text; }
  int Caret() const { return m_caret; }
  // The events since the last call, oldest first.
  std::vector<Event> TakeEvents();

  // The input method's callbacks; client data is the CX11Preedit.
  static int StartCallback(XIC ic, XPointer client, XPointer data);
  static void DoneCallback(XIC ic, XPointer client, XPointer data);
  static void DrawCallback(XIC ic, XPointer client, XIMPreeditDrawCallbackStruct* data);
  static void CaretCallback(XIC ic, XPointer client, XIMPreeditCaretCallbackStruct* data);

 private:
  void Announce();

  std::u32string m_text;
  std::vector<unsigned long> m_looks;  // one per character of m_text
  int m_caret = 0;
  bool m_composing = false;
  bool m_announced = false;  // a composition event went out since the start
  std::vector<Event> m_events;
};
