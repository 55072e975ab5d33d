// Character and paragraph formats through the control's messages.
#include <algorithm>
#include <string>
#include <vector>

#include "RichEditFixture.h"
#include "platform/richedit/RichText.h"
#include "platform/win/Paint.h"

namespace {

constexpr DWORD kRichEditFormatEverything = CFM_COLOR | CFM_BACKCOLOR | CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE |
                              CFM_UNDERLINETYPE | CFM_FACE | CFM_SIZE;

TEST_F(RichEditTest, SelectionFormatsApplyToTheRangeAndReportWhatVaries) {
  ASSERT_TRUE(Make());
  SetText(u"<b>text</b>");
  Select(0, 3);
  Format(SCF_SELECTION, CFM_COLOR | CFM_BOLD, CFE_BOLD, RGB(0, 0, 255));
  Select(1, 2);
  CHARFORMAT2 inside = GetFormat(SCF_SELECTION);
  EXPECT_EQ(inside.dwMask & kRichEditFormatEverything, kRichEditFormatEverything);
  EXPECT_EQ(inside.crTextColor, RGB(0, 0, 255));
  EXPECT_EQ(inside.dwEffects & (CFE_BOLD | CFE_AUTOCOLOR), CFE_BOLD);
  // Across the edge colour and weight vary, the rest does not.
  Select(2, 5);
  CHARFORMAT2 across = GetFormat(SCF_SELECTION);
  EXPECT_EQ(across.dwMask & (CFM_COLOR | CFM_BOLD), 0u);
  EXPECT_EQ(across.dwMask & (CFM_SIZE | CFM_FACE | CFM_ITALIC), CFM_SIZE | CFM_FACE | CFM_ITALIC);
  // Every attribute is held and read back.
  Select(3, 7);
  CHARFORMAT2 cf{};
  cf.cbSize = sizeof cf;
  cf.dwMask = kRichEditFormatEverything;
  cf.dwEffects = CFE_ITALIC | CFE_UNDERLINE;
  cf.crTextColor = RGB(10, 20, 30);
  cf.crBackColor = RGB(200, 210, 220);
  cf.yHeight = 360;
  cf.bUnderlineType = CFU_UNDERLINEWAVE;
  cf.bUnderlineColor = 4;
  std::u16string face = u"ＭＳ Ｐゴシック";
  std::copy(face.begin(), face.end(), cf.szFaceName);
  ASSERT_TRUE(Send(EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf)));
  CHARFORMAT2 back = GetFormat(SCF_SELECTION);
  EXPECT_EQ(back.dwMask & kRichEditFormatEverything, kRichEditFormatEverything);
  EXPECT_EQ(back.dwEffects & (CFE_ITALIC | CFE_BOLD | CFE_AUTOCOLOR | CFE_AUTOBACKCOLOR), CFE_ITALIC);
  EXPECT_EQ(back.crTextColor, RGB(10, 20, 30));
  EXPECT_EQ(back.crBackColor, RGB(200, 210, 220));
  EXPECT_EQ(back.yHeight, 360);
  EXPECT_EQ(back.bUnderlineType, CFU_UNDERLINEWAVE);
  EXPECT_EQ(back.bUnderlineColor, 4);
  EXPECT_EQ(std::u16string(back.szFaceName), face);
  // A wrong structure size is refused.
  cf.cbSize = 60;
  EXPECT_FALSE(Send(EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf)));
}

TEST_F(RichEditTest, AnEmptySelectionsFormatIsTheInsertionFormatUntilTheCaretMoves) {
  ASSERT_TRUE(Make());
  SetText(u"ab");
  Select(2, 2);
  Format(SCF_SELECTION, CFM_COLOR, 0, RGB(255, 0, 0));
  EXPECT_EQ(GetFormat(SCF_SELECTION).crTextColor, RGB(255, 0, 0));
  Send(EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(u"cd"));
  Select(2, 4);
  CHARFORMAT2 typed = GetFormat(SCF_SELECTION);
  EXPECT_EQ(typed.dwEffects & CFE_AUTOCOLOR, 0u);
  EXPECT_EQ(typed.crTextColor, RGB(255, 0, 0));
  Select(0, 2);
  EXPECT_NE(GetFormat(SCF_SELECTION).dwEffects & CFE_AUTOCOLOR, 0u);
  // Set, then moved away and back: the insertion format is gone, so typing at the start
  // takes the first character's format.
  Select(0, 0);
  Format(SCF_SELECTION, CFM_BOLD, CFE_BOLD);
  Select(1, 1);
  Select(0, 0);
  Send(EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(u"z"));
  Select(0, 1);
  EXPECT_EQ(GetFormat(SCF_SELECTION).dwEffects & CFE_BOLD, 0u);
}

// Formatting text below the view, or recolouring text above it, leaves the view as it was
// painted; a change in view, or one above it that changes heights, repaints it; scrolling
// to changed text shows its format.
TEST_F(RichEditTest, OnlyChangesThatCanBeSeenRepaintTheView) {
  ASSERT_TRUE(Make());
  std::u16string text;
  for (int i = 0; i < 200; ++i) text += u"line " + std::u16string(1, static_cast<char16_t>(u'a' + i % 26)) + u"\r";
  SetText(text);
  const LONG far = static_cast<LONG>(text.find(u"line", text.size() * 3 / 4));
  const LONG near = static_cast<LONG>(text.find(u"line", 10));
  struct Case {
    const char* what;
    LONG from;
    DWORD mask;
    bool repaints;
  } cases[] = {
      {"colour below the view", far, CFM_COLOR, false},
      {"bold below the view", far, CFM_BOLD, false},
      {"colour in view", near, CFM_COLOR, true},
      {"size above the rest", 0, CFM_SIZE, true},
  };
  const LONG above = near;
  struct Scrolled {
    const char* what;
    DWORD mask;
    bool repaints;
  } scrolled[] = {{"colour above the view", CFM_COLOR, false}, {"size above the view", CFM_SIZE, true}};
  for (const Case& c : cases) {
    // Selecting scrolls the text into view; the view goes back to the top, the selection stays.
    Select(c.from, c.from + 4);
    Send(EM_LINESCROLL, 0, -1000);
    UpdateWindow(edit);
    ASSERT_FALSE(GetUpdateRect(edit, nullptr, FALSE));
    CHARFORMAT2 cf{};
    cf.cbSize = sizeof cf;
    cf.dwMask = c.mask;
    cf.crTextColor = RGB(200, 0, 0);
    cf.dwEffects = CFE_BOLD;
    cf.yHeight = 400;
    Send(EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf));
    EXPECT_EQ(GetUpdateRect(edit, nullptr, FALSE) != FALSE, c.repaints) << c.what;
  }
  // With the view scrolled down, a change above it shows only when it moves the text.
  for (const Scrolled& c : scrolled) {
    Select(above, above + 4);
    Send(EM_LINESCROLL, 0, 100);
    UpdateWindow(edit);
    ASSERT_FALSE(GetUpdateRect(edit, nullptr, FALSE));
    CHARFORMAT2 cf{};
    cf.cbSize = sizeof cf;
    cf.dwMask = c.mask;
    cf.crTextColor = RGB(0, 200, 0);
    cf.yHeight = 300;
    Send(EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf));
    EXPECT_EQ(GetUpdateRect(edit, nullptr, FALSE) != FALSE, c.repaints) << c.what;
    Send(EM_LINESCROLL, 0, -1000);
  }
  // Scrolled down to it, the coloured text is painted in its colour.
  UpdateWindow(edit);
  Send(EM_LINESCROLL, 0, Send(EM_LINEFROMCHAR, far));
  EXPECT_TRUE(GetUpdateRect(edit, nullptr, FALSE));
  Select(far, far + 4);
  EXPECT_EQ(GetFormat(SCF_SELECTION).crTextColor, RGB(200, 0, 0));
}

// Formats set at a caret with a text are set only where the control holds that text from the
// caret (breaks as '\r', not running past the end); elsewhere nothing changes and -1 comes back.
TEST_F(RichEditTest, FormatsAtACaretWithATextAreSetOnlyWhereTheTextIs) {
  ASSERT_TRUE(Make());
  Send(EM_SETEVENTMASK, 0, ENM_SELCHANGE);
  CHARFORMAT2W red{};
  red.cbSize = sizeof red;
  red.dwMask = CFM_COLOR;
  red.crTextColor = RGB(255, 0, 0);
  struct Case {
    LONG caret;
    const char16_t* text;
    bool set;
  } cases[] = {
      {0, u"ab\rc", true}, {1, u"b\rcd", true}, {3, u"cd\u65e5", true}, {6, u"", true},
      {4, u"d\u65e5x", false}, {0, u"ab\nc", false}, {2, u"x", false}, {7, u"", false}, {-1, u"a", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caret);
    SetText(u"ab\r\ncd\u65e5");
    Select(1, 1);
    notices.clear();
    const std::u16string text(c.text);
    const RICHFORMATSTEP step{CHARRANGE{0, 6}, &red, nullptr};
    const RICHFORMATSATCARET at{c.caret, 1, &step, text.c_str(), static_cast<LONG>(text.size())};
    EXPECT_EQ(Send(EM_SETRANGEFORMATSATCARET, 0, reinterpret_cast<LPARAM>(&at)), c.set ? 1 : -1);
    EXPECT_TRUE(notices.empty());
    EXPECT_EQ(Selection().cpMin, 1);
    EXPECT_EQ(Selection().cpMax, 1);
    Select(4, 5);
    EXPECT_EQ(GetFormat(SCF_SELECTION).crTextColor == RGB(255, 0, 0), c.set);
  }
}

TEST_F(RichEditTest, TheDefaultFormatIsWhatUnformattedTextShows) {
  ASSERT_TRUE(Make());
  SetText(u"body");
  Format(SCF_DEFAULT, CFM_COLOR | CFM_SIZE | CFM_FACE, 0, RGB(0, 128, 0));
  CHARFORMAT2 def = GetFormat(SCF_DEFAULT);
  EXPECT_EQ(def.crTextColor, RGB(0, 128, 0));
  EXPECT_EQ(def.yHeight, 240);
  EXPECT_EQ(std::u16string(def.szFaceName), u"メイリオ");
  Select(0, 4);
  EXPECT_EQ(GetFormat(SCF_SELECTION).crTextColor, RGB(0, 128, 0));
  // Text set afterwards takes it as well.
  SetText(u"new");
  Select(0, 3);
  EXPECT_EQ(GetFormat(SCF_SELECTION).crTextColor, RGB(0, 128, 0));
}

TEST_F(RichEditTest, ParagraphIndentAndExactSpacingMovePositions) {
  ASSERT_TRUE(Make(WS_CHILD | WS_VISIBLE | ES_MULTILINE, 400, 300));
  SetText(u"first\r\nsecond\r\nthird");
  POINT plain1 = PosFromChar(6), plain2 = PosFromChar(13);
  Select(7, 7);  // inside "second"
  PARAFORMAT2 pf{};
  pf.cbSize = sizeof pf;
  pf.dwMask = PFM_STARTINDENT | PFM_LINESPACING;
  pf.dxStartIndent = 30 * 20;  // 30 points
  pf.bLineSpacingRule = 4;
  pf.dyLineSpacing = 45 * 20;
  ASSERT_TRUE(Send(EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&pf)));
  POINT moved1 = PosFromChar(6), moved2 = PosFromChar(13);
  EXPECT_EQ(moved1.x - plain1.x, 40);  // 30 points at 96 pixels an inch
  EXPECT_EQ(moved1.y, plain1.y);
  EXPECT_EQ(moved2.y - moved1.y, 60);  // 45 points
  EXPECT_EQ(moved2.x, plain2.x);
  PARAFORMAT2 read{};
  read.cbSize = sizeof read;
  Send(EM_GETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&read));
  EXPECT_EQ(read.dxStartIndent, 600);
  EXPECT_EQ(read.bLineSpacingRule, 4);
  EXPECT_EQ(read.dyLineSpacing, 900);
  // A selection over two paragraphs formats both.
  Select(2, 14);
  pf.dxStartIndent = 0;
  Send(EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&pf));
  EXPECT_EQ(PosFromChar(0).x, PosFromChar(6).x);
  EXPECT_EQ(PosFromChar(13).x, PosFromChar(6).x);
}


// EM_SETRANGEFORMATS leaves the text formatted as the same steps sent one by one through the
// selection (select the range, set its format, select the old selection again) leave it, the
// insertion format included, but without moving the selection, scrolling or EN_SELCHANGE.
class RangeFormatsTest : public RichEditTest {
 protected:
  struct Step {
    LONG from, to;
    DWORD mask;  // 0: the paragraph format (exact line spacing) instead
    COLORREF color;
  };
  struct Outcome {
    std::string rtf;
    CHARRANGE selection;
    COLORREF insertionColour;
    int scrollY;
  };

  static CHARFORMAT2 CharFormatOf(const Step& s) {
    CHARFORMAT2 cf{};
    cf.cbSize = sizeof cf;
    cf.dwMask = s.mask;
    cf.crTextColor = s.color;
    cf.crBackColor = s.color ^ 0xFFFFFF;
    cf.dwEffects = (s.mask & CFM_BOLD) ? CFE_BOLD : 0;
    cf.yHeight = 300;
    return cf;
  }
  static PARAFORMAT2 ParaFormatOf(const Step&) {
    PARAFORMAT2 pf{};
    pf.cbSize = sizeof pf;
    pf.dwMask = PFM_LINESPACING;
    pf.dyLineSpacing = 400;
    pf.bLineSpacingRule = 4;
    return pf;
  }
  static DWORD Collect(DWORD_PTR cookie, LPBYTE bytes, LONG n, LONG* done) {
    reinterpret_cast<std::string*>(cookie)->append(reinterpret_cast<const char*>(bytes), static_cast<size_t>(n));
    *done = n;
    return 0;
  }
  // A fresh control with many lines, scrolled down, the selection [selFrom, selTo).
  void Prepare(LONG selFrom, LONG selTo) {
    ASSERT_TRUE(Make(WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE, 300, 100));
    std::u16string text;
    for (int i = 0; i < 40; ++i) text += u"<p>段落" + std::u16string(1, static_cast<char16_t>(u'a' + i % 26)) + u"</p>\r";
    SetText(text);
    POINT down{0, 200};
    Send(EM_SETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&down));
    Send(EM_SETEVENTMASK, 0, ENM_SELCHANGE);
    Select(selFrom, selTo);
    // The insertion format of an empty selection, which a step may keep or drop.
    if (selFrom == selTo) Format(SCF_SELECTION, CFM_COLOR, 0, RGB(1, 2, 3));
    notices.clear();
  }
  Outcome Read() const {
    Outcome out;
    EDITSTREAM stream{reinterpret_cast<DWORD_PTR>(&out.rtf), 0, &Collect};
    Send(EM_STREAMOUT, SF_RTF, reinterpret_cast<LPARAM>(&stream));
    out.selection = Selection();
    out.insertionColour = GetFormat(SCF_SELECTION).crTextColor;
    POINT pos{0, 0};
    Send(EM_GETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&pos));
    out.scrollY = pos.y;
    return out;
  }
};

TEST_F(RangeFormatsTest, OneMessageFormatsAsTheStepsThroughTheSelectionDo) {
  const DWORD kChar = CFM_COLOR | CFM_BACKCOLOR | CFM_BOLD | CFM_SIZE;
  struct Case {
    const char* name;
    LONG selFrom, selTo;
    std::vector<Step> steps;
  };
  const std::vector<Case> cases = {
      {"overlapping ranges, the later wins", 5, 5,
       {{0, 10, kChar, RGB(200, 0, 0)}, {4, 30, CFM_COLOR, RGB(0, 0, 200)}, {20, 22, CFM_BOLD, 0}}},
      {"ranges across breaks and far below the view", 3, 8,
       {{10, 200, CFM_COLOR | CFM_SIZE, RGB(0, 150, 0)}, {380, 420, CFM_BACKCOLOR, RGB(9, 9, 9)}}},
      {"an empty range at the empty selection sets the insertion format", 12, 12,
       {{12, 12, CFM_COLOR, RGB(7, 7, 7)}}},
      {"an empty range elsewhere drops it", 12, 12, {{3, 3, CFM_COLOR, RGB(7, 7, 7)}}},
      {"the selection's own range keeps it", 12, 12, {{12, 12, CFM_BOLD, 0}, {0, 12, CFM_COLOR, RGB(1, 1, 1)}}},
      {"paragraph formats go to the paragraphs the range touches", 0, 0,
       {{30, 60, 0, 0}, {61, 61, CFM_COLOR, RGB(50, 60, 70)}}},
      {"ends of -1 read as the selection messages read them", 6, 9,
       {{2, -1, CFM_COLOR, RGB(90, 0, 90)}, {-1, -1, CFM_COLOR, RGB(0, 90, 90)}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One by one through the selection, as callers without the batch do.
    Prepare(c.selFrom, c.selTo);
    for (const Step& s : c.steps) {
      const CHARRANGE saved = Selection();
      Select(s.from, s.to);
      if (s.mask) {
        CHARFORMAT2 cf = CharFormatOf(s);
        Send(EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf));
      } else {
        PARAFORMAT2 pf = ParaFormatOf(s);
        Send(EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&pf));
      }
      Select(saved.cpMin, saved.cpMax);
    }
    const Outcome expected = Read();

    Prepare(c.selFrom, c.selTo);
    const Outcome before = Read();
    std::vector<CHARFORMAT2> cfs;
    std::vector<PARAFORMAT2> pfs;
    cfs.reserve(c.steps.size());
    pfs.reserve(c.steps.size());
    std::vector<RICHFORMATSTEP> steps;
    for (const Step& s : c.steps) {
      if (s.mask) {
        cfs.push_back(CharFormatOf(s));
        steps.push_back({{s.from, s.to}, &cfs.back(), nullptr});
      } else {
        pfs.push_back(ParaFormatOf(s));
        steps.push_back({{s.from, s.to}, nullptr, &pfs.back()});
      }
    }
    EXPECT_EQ(Send(EM_SETRANGEFORMATS, steps.size(), reinterpret_cast<LPARAM>(steps.data())),
              static_cast<LRESULT>(steps.size()));
    EXPECT_TRUE(Codes().empty()) << "no EN_SELCHANGE";
    const Outcome got = Read();
    EXPECT_EQ(got.rtf, expected.rtf);
    // Empty ranges format no text, only the insertion point.
    if (std::any_of(c.steps.begin(), c.steps.end(), [](const Step& s) { return s.from != s.to; })) {
      EXPECT_NE(got.rtf, before.rtf);
    }
    EXPECT_EQ(got.selection.cpMin, expected.selection.cpMin);
    EXPECT_EQ(got.selection.cpMax, expected.selection.cpMax);
    EXPECT_EQ(got.insertionColour, expected.insertionColour);
    EXPECT_EQ(got.scrollY, before.scrollY) << "the view stays where it was";
  }
}

TEST_F(RangeFormatsTest, StepsWithoutAFormatOrWithABadSizeAreSkipped) {
  Prepare(0, 0);
  const Outcome before = Read();
  CHARFORMAT2 bad = CharFormatOf({0, 5, CFM_COLOR, RGB(255, 0, 0)});
  bad.cbSize = 60;
  CHARFORMAT2 good = CharFormatOf({0, 5, CFM_COLOR, RGB(255, 0, 0)});
  PARAFORMAT2 pf = ParaFormatOf({});
  const std::vector<RICHFORMATSTEP> steps = {
      {{0, 5}, &bad, nullptr}, {{0, 5}, nullptr, nullptr}, {{0, 5}, &good, &pf}, {{0, 5}, &good, nullptr}};
  EXPECT_EQ(Send(EM_SETRANGEFORMATS, steps.size(), reinterpret_cast<LPARAM>(steps.data())), 1);
  EXPECT_EQ(Send(EM_SETRANGEFORMATS, 3, 0), 0);
  Select(1, 2);
  EXPECT_EQ(GetFormat(SCF_SELECTION).crTextColor, RGB(255, 0, 0));
  EXPECT_NE(Read().rtf, before.rtf);
}


// EM_WRITESTEPS leaves text, formats, selection and insertion format as its steps sent one by
// one as their own messages leave them; it notifies once, at the end, and the view then
// shows the caret.
TEST_F(RangeFormatsTest, WriteStepsWriteAsTheirMessagesOneByOne) {
  struct Op {
    UINT kind;
    LONG from, to;            // RWS_SELECT and RWS_RANGEFORMAT
    std::u16string text;      // RWS_REPLACESEL
    DWORD mask;               // the character format's; 0: the paragraph format
    COLORREF color;
  };
  auto select = [](LONG a, LONG b) { return Op{RWS_SELECT, a, b, u"", 0, 0}; };
  auto replace = [](std::u16string t) { return Op{RWS_REPLACESEL, 0, 0, std::move(t), 0, 0}; };
  auto selChar = [](DWORD mask, COLORREF c) { return Op{RWS_SELFORMAT, 0, 0, u"", mask, c}; };
  auto selPara = [] { return Op{RWS_SELFORMAT, 0, 0, u"", 0, 0}; };
  auto range = [](LONG a, LONG b, DWORD mask, COLORREF c) { return Op{RWS_RANGEFORMAT, a, b, u"", mask, c}; };
  struct Case {
    const char* name;
    LONG selFrom, selTo;
    std::vector<Op> ops;
  };
  const std::vector<Case> cases = {
      {"pieces appended at the end, each formatted where it landed", 0, 0,
       {select(-1, -1), selChar(CFM_BOLD, 0), replace(u"<p>"), range(500, 501, CFM_COLOR, RGB(200, 0, 0)),
        select(503, 503), replace(u"\r"), selPara(), replace(u"text\r\nline\nend"), select(0, 0), selChar(CFM_COLOR, RGB(1, 1, 1))}},
      {"a replacement of a selection takes the insertion format set on it", 7, 7,
       {selChar(CFM_COLOR | CFM_SIZE, RGB(0, 120, 0)), replace(u"挿入"), replace(u"続き"), range(7, 9, CFM_BOLD, 0)}},
      {"a moved selection drops the insertion format", 7, 7,
       {selChar(CFM_BOLD, 0), select(3, 3), select(7, 7), replace(u"x")}},
      {"a selection replaced and ends of -1", 2, 20,
       {replace(u""), select(5, -1), selChar(CFM_BACKCOLOR, RGB(9, 9, 9)), select(-1, 4), replace(u"end")}},
      {"an empty range at the selection keeps its format for the next text", 10, 10,
       {range(10, 10, CFM_COLOR, RGB(3, 4, 5)), replace(u"y"), range(0, 2, CFM_COLOR, RGB(6, 6, 6)), replace(u"z")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<CHARFORMAT2> cfs;
    std::vector<PARAFORMAT2> pfs;
    cfs.reserve(c.ops.size());
    pfs.reserve(c.ops.size());
    for (const Op& op : c.ops) {
      cfs.push_back(CharFormatOf(Step{op.from, op.to, op.mask, op.color}));
      pfs.push_back(ParaFormatOf(Step{}));
    }
    Prepare(c.selFrom, c.selTo);
    for (size_t i = 0; i < c.ops.size(); ++i) {
      const Op& op = c.ops[i];
      switch (op.kind) {
        case RWS_SELECT: {
          CHARRANGE r{op.from, op.to};
          Send(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&r));
          break;
        }
        case RWS_REPLACESEL: Send(EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(op.text.c_str())); break;
        case RWS_SELFORMAT:
          if (op.mask)
            Send(EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cfs[i]));
          else
            Send(EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&pfs[i]));
          break;
        case RWS_RANGEFORMAT: {
          RICHFORMATSTEP one{{op.from, op.to}, op.mask ? &cfs[i] : nullptr, op.mask ? nullptr : &pfs[i]};
          Send(EM_SETRANGEFORMATS, 1, reinterpret_cast<LPARAM>(&one));
          break;
        }
      }
    }
    const Outcome expected = Read();
    const std::u16string expectedText = WindowText();

    Prepare(c.selFrom, c.selTo);
    std::vector<RICHWRITESTEP> steps;
    for (size_t i = 0; i < c.ops.size(); ++i) {
      const Op& op = c.ops[i];
      const bool para = !op.mask && op.kind != RWS_SELECT && op.kind != RWS_REPLACESEL;
      steps.push_back(RICHWRITESTEP{op.kind, CHARRANGE{op.from, op.to}, op.text.data(), static_cast<LONG>(op.text.size()),
                                    op.kind == RWS_SELECT || op.kind == RWS_REPLACESEL || para ? nullptr : &cfs[i],
                                    para ? &pfs[i] : nullptr});
    }
    Send(EM_SETEVENTMASK, 0, ENM_SELCHANGE | ENM_CHANGE);
    notices.clear();
    // The text's observer keeps a copy in step from what it is told.
    struct Mirror : IRichTextObserver {
      std::u16string text;
      int told = 0;
      void OnTextReplaced(const CRichText&, LONG from, LONG to, std::u16string_view inserted) override {
        text.replace(static_cast<size_t>(from), static_cast<size_t>(to - from), inserted);
        ++told;
      }
    } mirror;
    mirror.text = Range(0, -1);
    RichEditSetTextObserver(edit, &mirror);
    EXPECT_EQ(Send(EM_WRITESTEPS, steps.size(), reinterpret_cast<LPARAM>(steps.data())), static_cast<LRESULT>(steps.size()));
    RichEditSetTextObserver(edit, nullptr);
    EXPECT_EQ(mirror.told, 1) << "one change for the run";
    EXPECT_TRUE(mirror.text == Range(0, -1)) << "the observer's copy is the text";
    EXPECT_EQ(WindowText(), expectedText);
    const Outcome got = Read();
    EXPECT_TRUE(got.rtf == expected.rtf) << "the formats differ";
    EXPECT_EQ(got.selection.cpMin, expected.selection.cpMin);
    EXPECT_EQ(got.selection.cpMax, expected.selection.cpMax);
    EXPECT_EQ(got.insertionColour, expected.insertionColour);
    EXPECT_EQ(Codes(), (std::vector<UINT>{EN_SELCHANGE, EN_CHANGE})) << "one notice of each, at the end";
  }
  // Steps that cannot be applied are skipped and counted out.
  Prepare(0, 0);
  CHARFORMAT2 wrong{};
  wrong.cbSize = 60;
  const RICHWRITESTEP bad[] = {{99, {0, 0}, nullptr, 0, nullptr, nullptr},
                               {RWS_SELFORMAT, {0, 0}, nullptr, 0, &wrong, nullptr},
                               {RWS_REPLACESEL, {0, 0}, nullptr, 3, nullptr, nullptr},
                               {RWS_SELECT, {1, 1}, nullptr, 0, nullptr, nullptr}};
  EXPECT_EQ(Send(EM_WRITESTEPS, 4, reinterpret_cast<LPARAM>(bad)), 1);
  EXPECT_EQ(Send(EM_WRITESTEPS, 0, 0), 0);
}

// A run of writes at the end of a frozen view (a page being written whole, with room made for
// its lines first) leaves the view where it was: following the caret there would lay out every
// line on the way, and the writer puts the view back afterwards anyway. Unfrozen, the same run
// shows the caret.
TEST_F(RangeFormatsTest, AFrozenViewStaysWhereItIsThroughARunOfWrites) {
  const std::u16string lines = [] {
    std::u16string text;
    for (int i = 0; i < 300; ++i) text += u"\r<li>行</li>";
    return text;
  }();
  const RICHWRITESTEP steps[] = {{RWS_SELECT, {-1, -1}, nullptr, 0, nullptr, nullptr},
                                 {RWS_REPLACESEL, {0, 0}, lines.data(), static_cast<LONG>(lines.size()), nullptr, nullptr}};
  for (const bool frozen : {true, false}) {
    SCOPED_TRACE(frozen ? "frozen" : "painting");
    Prepare(0, 0);
    const std::u16string before = Range(0, -1);
    const LRESULT firstLine = Send(EM_GETFIRSTVISIBLELINE);
    EXPECT_TRUE(Send(EM_RESERVEPARAGRAPHS, 400));
    if (frozen) Send(WM_SETREDRAW, FALSE);
    EXPECT_EQ(Send(EM_WRITESTEPS, 2, reinterpret_cast<LPARAM>(steps)), 2);
    EXPECT_TRUE(Range(0, -1) == before + lines) << "the text written whole";
    if (frozen) {
      EXPECT_EQ(Send(EM_GETFIRSTVISIBLELINE), firstLine);
      Send(WM_SETREDRAW, TRUE);
      EXPECT_EQ(Send(EM_GETFIRSTVISIBLELINE), firstLine);
    } else {
      EXPECT_GT(Send(EM_GETFIRSTVISIBLELINE), firstLine + 250);
    }
  }
}

}  // namespace
