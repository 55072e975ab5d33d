// What formats set at a caret repaint: after each way the formats, the view and the window's
// state meet, the picture the control paints is the one a full repaint gives, the characters
// stand where laying the text out afresh puts them, and a view that shows no change (the caret
// gone to a place below it and back, formats given back) is not repainted.
#include <cairo.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "RichEditFixture.h"
#include "platform/display/WindowCapture.h"
#include "platform/win/Paint.h"

namespace {

constexpr int kParagraphs = 40;

// A format step over part of one paragraph: a colour, a back colour, a size or bold.
struct Change {
  int paragraph;
  LONG from, to;  // offsets in the paragraph
  DWORD mask;
  COLORREF color;
  LONG height;
  bool bold;
};

enum class State { kShown, kHidden, kRedrawOff, kRepaintDue };

struct Case {
  const char* name;
  int firstLine;              // scrolled to before the formats come
  LONG anchorParagraph;       // the selection, from the start of this paragraph...
  LONG caretParagraph;        // ...to the start of this one
  int place;                  // the paragraph the caret goes to for the formats
  std::vector<Change> changes;
  State state;
  int repaints = -1;  // whether anything is to be repainted after (1, 0; -1 not asked)
  // The caret sent to the place and back once before, so that the view starts where that
  // leaves it (the caret's line at the view's edge) and comes back there.
  bool settled = false;
};

// Every paragraph as long as the others, so that where each starts is known without asking.
std::u16string Paragraph(int i) {
  return u"<p class=\"c" + std::u16string(1, static_cast<char16_t>(u'0' + i % 10)) + u"\">段落の本文です</p>";
}

class RichEditRepaintTest : public RichEditTest {
 protected:
  static LONG Start(int paragraph) { return paragraph * static_cast<LONG>(Paragraph(0).size() + 1); }

  void Fill() {
    std::u16string text;
    for (int i = 0; i < kParagraphs; ++i) {
      if (i) text += u"\r\n";
      text += Paragraph(i);
    }
    SetText(text);
    // Every tag blue to begin with, so that setting the same colour again changes nothing.
    for (int i = 0; i < kParagraphs; ++i) {
      Select(Start(i), Start(i) + 16);
      Format(SCF_SELECTION, CFM_COLOR, 0, RGB(0, 0, 192));
    }
  }

  // Where the control puts every character (in the text's coordinates), and where a control
  // of the same size laying the same text and formats out afresh puts them: the layout the
  // control kept is the one laying out gives.
  std::string PlacesKeptAndFresh(std::string& fresh) {
    std::string rtf;
    EDITSTREAM out{reinterpret_cast<DWORD_PTR>(&rtf), 0, [](DWORD_PTR cookie, LPBYTE bytes, LONG n, LONG* done) -> DWORD {
                     reinterpret_cast<std::string*>(cookie)->append(reinterpret_cast<const char*>(bytes), static_cast<size_t>(n));
                     *done = n;
                     return 0;
                   }};
    Send(EM_STREAMOUT, SF_RTF, reinterpret_cast<LPARAM>(&out));
    RECT client{};
    GetClientRect(edit, &client);
    HWND other = CreateWindowExW(0, RICHEDIT_CLASSW, u"", WS_CHILD | WS_VSCROLL | ES_MULTILINE, 0, 0, 320, 140, parent,
                                 nullptr, nullptr, nullptr);
    std::string_view left(rtf);
    EDITSTREAM in{reinterpret_cast<DWORD_PTR>(&left), 0, [](DWORD_PTR cookie, LPBYTE bytes, LONG n, LONG* done) -> DWORD {
                    auto* rest = reinterpret_cast<std::string_view*>(cookie);
                    const size_t take = std::min(rest->size(), static_cast<size_t>(n));
                    std::copy_n(rest->data(), take, bytes);
                    rest->remove_prefix(take);
                    *done = static_cast<LONG>(take);
                    return 0;
                  }};
    SendMessageW(other, EM_STREAMIN, SF_RTF, reinterpret_cast<LPARAM>(&in));
    auto places = [](HWND control) {
      POINT scroll{};
      SendMessageW(control, EM_GETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&scroll));
      std::string out;
      const LONG length = static_cast<LONG>(SendMessageW(control, WM_GETTEXTLENGTH, 0, 0));
      for (LONG i = 0; i < length; i += 3) {  // the length counts each break twice: some are past the end
        POINTL at{-1, -1};
        SendMessageW(control, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&at), i);
        if (at.x >= 0) out += std::to_string(at.x) + "," + std::to_string(at.y + scroll.y) + " ";
      }
      return out;
    };
    fresh = places(other);
    DestroyWindow(other);
    return places(edit);
  }

  // The picture now, painted as the control repaints what it invalidated, and the picture of a
  // full repaint after it: the number of pixels that differ.
  int PixelsAFullRepaintChanges() {
    cairo_surface_t* painted = CaptureWindow(edit);
    RedrawWindow(edit, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    cairo_surface_t* full = CaptureWindow(edit);
    int differ = -1;
    if (painted && full) {
      differ = 0;
      const int width = cairo_image_surface_get_width(full), height = cairo_image_surface_get_height(full);
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
          auto at = [&](cairo_surface_t* s) {
            return *reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s) + x * 4) & 0xFFFFFF;
          };
          if (at(painted) != at(full)) ++differ;
        }
    }
    if (painted) cairo_surface_destroy(painted);
    if (full) cairo_surface_destroy(full);
    return differ;
  }
};

TEST_F(RichEditRepaintTest, FormatsSetAtACaretShowAsAFullRepaintShows) {
  const COLORREF red = RGB(220, 0, 0), blue = RGB(0, 0, 192);
  const Case cases[] = {
      {"a colour in the view", 0, 1, 1, 2, {{2, 0, 3, CFM_COLOR, red, 0, false}}, State::kShown, 1},
      {"a colour below the view, the view going there and back", 0, 1, 1, 35,
       {{35, 0, 3, CFM_COLOR, red, 0, false}}, State::kShown, 0, true},
      {"a larger size below the view, the view going there and back", 0, 1, 1, 25,
       {{25, 0, 3, CFM_SIZE, 0, 400, false}}, State::kShown, 0, true},
      {"a selection in the view, a colour above it, the view going there and back", 0, 30, 33, 2,
       {{2, 0, 3, CFM_COLOR, red, 0, false}}, State::kShown, 0, true},
      {"a larger size above the view, moving what it shows", 12, 14, 14, 3,
       {{3, 0, 12, CFM_SIZE, 0, 600, false}}, State::kShown, 1},
      {"bold above the view, the caret in it", 12, 13, 13, 1, {{1, 0, 20, CFM_BOLD, 0, 0, true}}, State::kShown, 1},
      {"the place in the view, the caret far below it", 0, 30, 30, 1,
       {{1, 0, 3, CFM_COLOR, red, 0, false}, {1, 4, 9, CFM_BACKCOLOR, RGB(255, 255, 160), 0, false}}, State::kShown, 1},
      {"a selection in the view, the place below", 0, 2, 4, 25, {{25, 0, 3, CFM_SIZE, 0, 400, false}}, State::kShown},
      {"the same colour again", 0, 1, 1, 2, {{2, 0, 16, CFM_COLOR, blue, 0, false}}, State::kShown, 0},
      {"bold set and taken off again in the view", 0, 1, 1, 2,
       {{2, 0, 20, CFM_BOLD, 0, 0, true}, {2, 3, 9, CFM_COLOR, red, 0, false}, {2, 0, 20, CFM_BOLD, 0, 0, false},
        {2, 3, 9, CFM_COLOR, blue, 0, false}},
       State::kShown, 0},
      {"bold set on one line and taken off another", 0, 1, 1, 2,
       {{2, 0, 20, CFM_BOLD, 0, 0, true}, {3, 0, 20, CFM_BOLD, 0, 0, false}}, State::kShown, 1},
      {"several paragraphs in one step", 0, 1, 1, 3, {{3, 5, 200, CFM_COLOR, red, 0, false}}, State::kShown, 1},
      {"while hidden, shown after", 0, 1, 1, 2, {{2, 0, 3, CFM_SIZE, 0, 500, false}}, State::kHidden},
      {"while not redrawing", 0, 1, 1, 2, {{2, 0, 3, CFM_COLOR, red, 0, false}}, State::kRedrawOff},
      {"a whole repaint already due", 0, 1, 1, 2, {{2, 0, 3, CFM_COLOR, red, 0, false}}, State::kRepaintDue},
  };
  ASSERT_TRUE(Make(WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE, 320, 140));
  Send(EM_SETOPTIONS, ECOOP_OR, ECO_NOHIDESEL);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fill();
    Select(Start(c.anchorParagraph), Start(c.caretParagraph));
    Send(EM_LINESCROLL, 0, c.firstLine - static_cast<LONG>(Send(EM_GETFIRSTVISIBLELINE)));
    if (c.settled) {
      const RICHFORMATSATCARET there{Start(c.place), 0, nullptr};
      Send(EM_SETRANGEFORMATSATCARET, 0, reinterpret_cast<LPARAM>(&there));
    }
    UpdateWindow(edit);
    ASSERT_EQ(PixelsAFullRepaintChanges(), 0) << "the control was not painted as it is before the formats";

    std::vector<CHARFORMAT2> formats;
    formats.reserve(c.changes.size());
    std::vector<RICHFORMATSTEP> steps;
    for (const Change& change : c.changes) {
      CHARFORMAT2& cf = formats.emplace_back();
      cf.cbSize = sizeof cf;
      cf.dwMask = change.mask;
      cf.crTextColor = change.color;
      cf.crBackColor = change.color;
      cf.yHeight = change.height;
      cf.dwEffects = change.bold ? CFE_BOLD : 0;
      const LONG at = Start(change.paragraph);
      steps.push_back(RICHFORMATSTEP{CHARRANGE{at + change.from, at + change.to}, &cf, nullptr});
    }
    if (c.state == State::kHidden) ShowWindow(edit, SW_HIDE);
    if (c.state == State::kRedrawOff) Send(WM_SETREDRAW, FALSE);
    if (c.state == State::kRepaintDue) InvalidateRect(edit, nullptr, FALSE);
    const RICHFORMATSATCARET at{Start(c.place), steps.size(), steps.data()};
    EXPECT_EQ(Send(EM_SETRANGEFORMATSATCARET, 0, reinterpret_cast<LPARAM>(&at)), static_cast<LRESULT>(steps.size()));
    if (c.repaints >= 0) EXPECT_EQ(GetUpdateRect(edit, nullptr, FALSE) != FALSE, c.repaints == 1);
    if (c.state == State::kHidden) ShowWindow(edit, SW_SHOW);
    if (c.state == State::kRedrawOff) Send(WM_SETREDRAW, TRUE);
    EXPECT_EQ(PixelsAFullRepaintChanges(), 0);
    std::string fresh;
    EXPECT_EQ(PlacesKeptAndFresh(fresh), fresh);
  }
}

// Typing, deleting and selecting draw anew only the band of the view they change (and what
// moves below it), and the view then shows what a full repaint shows.
TEST_F(RichEditRepaintTest, EditsRepaintTheirBandAndShowAsAFullRepaintShows) {
  struct Edit {
    const char* name;
    LONG anchor, caret;           // the selection before, from the start of the text
    std::u16string typed;         // characters typed (0x08 a backspace)
    bool band;                    // only a band of the view waits for paint after it
  };
  const LONG mid = Start(3) + 20;
  const Edit edits[] = {
      {"a character typed inside a line", mid, mid, u"あ", true},
      {"a character typed over a selection inside a line", mid, mid + 2, u"x", true},
      {"a backspace inside a line", mid, mid, u"\x08", true},
      {"characters typed until the line wraps", mid, mid, std::u16string(30, u'字'), false},
      {"a line break typed", mid, mid, u"\r", false},
      {"a backspace joining two paragraphs", Start(4), Start(4), u"\x08", false},
      {"a selection across paragraphs typed over", Start(2) + 5, Start(5) + 5, u"y", false},
      {"a character typed in the first line", 3, 3, u"z", true},
  };
  ASSERT_TRUE(Make(WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE, 320, 140));
  Send(EM_SETOPTIONS, ECOOP_OR, ECO_NOHIDESEL);
  RECT client{};
  GetClientRect(edit, &client);
  for (const Edit& e : edits) {
    SCOPED_TRACE(e.name);
    Fill();
    Select(e.anchor, e.caret);
    UpdateWindow(edit);
    ASSERT_EQ(PixelsAFullRepaintChanges(), 0) << "the control was not painted as it is before the edit";
    for (const char16_t c : e.typed) Send(WM_CHAR, c);
    RECT due{};
    ASSERT_TRUE(GetUpdateRect(edit, &due, FALSE));
    if (e.band) EXPECT_LT(due.bottom - due.top, (client.bottom - client.top) / 2);
    else EXPECT_EQ(due.bottom, client.bottom);  // what follows moved
    UpdateWindow(edit);
    EXPECT_EQ(PixelsAFullRepaintChanges(), 0);
    // A selection made with the keys draws its band too.
    Key(VK_RIGHT, true);
    UpdateWindow(edit);
    EXPECT_EQ(PixelsAFullRepaintChanges(), 0);
  }
}

}  // namespace
