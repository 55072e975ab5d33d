// The rich-text control on a 1 MB page of coloured source text: loading it (the text, then
// one colour per tag, attribute and value, then the first screen painted), typing one
// character in the middle and moving the caret one line down at the end, each in ms. Then
// one element of very many attributes on one line, written piece by piece and coloured as
// the source writer does, at three sizes up to the 100,000 of a hostile page: the time should
// grow with the count, not its square.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/display/HeadlessDisplay.h"
#include "platform/richedit/RichEdit.h"
#include "platform/win/Message.h"
#include "platform/win/Paint.h"
#include "platform/win/Window.h"

namespace {

struct Token {
  LONG from, to;
  COLORREF color;
};

// About 1 MB (UTF-16 code units) of indented HTML with Japanese text, and where its tags,
// attribute names and values are.
const std::u16string& Page(std::vector<Token>* tokens = nullptr) {
  static std::vector<Token> spans;
  static const std::u16string page = [] {
    std::u16string s;
    while (s.size() < (1u << 20)) {
      size_t n = s.size();
      auto add = [&](const std::u16string& piece, COLORREF color) {
        LONG from = static_cast<LONG>(s.size());
        s += piece;
        if (color != CLR_INVALID) spans.push_back(Token{from, static_cast<LONG>(s.size()), color});
      };
      add(u"  <li", RGB(0, 0, 192));
      add(u" class", RGB(192, 0, 0));
      add(u"=\"item-" + std::u16string(1, static_cast<char16_t>(u'a' + n % 26)) + u"\"", RGB(128, 0, 128));
      add(u">", RGB(0, 0, 192));
      add(u"日本語の項目と English text の混ざった一行", CLR_INVALID);
      add(u"</li>", RGB(0, 0, 192));
      s += u"\r";
    }
    return s;
  }();
  if (tokens) *tokens = spans;
  return page;
}

class Control {
 public:
  Control() {
    InstallHeadlessDisplay();
    AfxInitRichEdit5();
    hwnd = CreateWindowExW(0, RICHEDIT_CLASSW, u"", WS_POPUP | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE, 0, 0, 800,
                           600, nullptr, nullptr, nullptr, nullptr);
  }
  ~Control() { DestroyWindow(hwnd); }
  LRESULT Send(UINT m, WPARAM w = 0, LPARAM l = 0) const { return SendMessageW(hwnd, m, w, l); }
  void Select(LONG from, LONG to) const {
    CHARRANGE r{from, to};
    Send(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&r));
  }
  void Load() const {
    std::vector<Token> tokens;
    const std::u16string& page = Page(&tokens);
    Send(WM_SETREDRAW, FALSE);
    Send(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(page.c_str()));
    CHARFORMAT2 cf{};
    cf.cbSize = sizeof cf;
    cf.dwMask = CFM_COLOR;
    for (const Token& t : tokens) {
      Select(t.from, t.to);
      cf.crTextColor = t.color;
      Send(EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf));
    }
    Select(0, 0);
    Send(WM_SETREDRAW, TRUE);
    UpdateWindow(hwnd);
  }
  HWND hwnd = nullptr;
};

void BM_LoadColoured1MB(benchmark::State& state) {
  Control c;
  for (auto _ : state) c.Load();
  state.counters["chars"] = static_cast<double>(Page().size());
}
BENCHMARK(BM_LoadColoured1MB)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_InsertOneCharacterInTheMiddle(benchmark::State& state) {
  Control c;
  c.Load();
  LONG middle = static_cast<LONG>(Page().size() / 2);
  c.Select(middle, middle);
  // The view scrolled to the place, as when typing there.
  c.Send(EM_SCROLLCARET);
  UpdateWindow(c.hwnd);
  for (auto _ : state) {
    c.Select(middle, middle);
    c.Send(EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(u"x"));
    UpdateWindow(c.hwnd);
  }
}
BENCHMARK(BM_InsertOneCharacterInTheMiddle)->Unit(benchmark::kMillisecond);

// The first move down at the end lays out every line above it; later ones reuse that.
void BM_CaretDownAtTheEndFirstTime(benchmark::State& state) {
  Control c;
  for (auto _ : state) {
    state.PauseTiming();
    c.Load();
    state.ResumeTiming();
    c.Select(static_cast<LONG>(Page().size()) - 40, static_cast<LONG>(Page().size()) - 40);
    c.Send(WM_KEYDOWN, VK_DOWN);
    UpdateWindow(c.hwnd);
  }
}
BENCHMARK(BM_CaretDownAtTheEndFirstTime)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CaretDownAtTheEnd(benchmark::State& state) {
  Control c;
  c.Load();
  const LONG at = static_cast<LONG>(Page().size()) - 40;
  c.Select(at, at);
  c.Send(WM_KEYDOWN, VK_DOWN);
  UpdateWindow(c.hwnd);
  for (auto _ : state) {
    c.Select(at, at);
    c.Send(WM_KEYDOWN, VK_DOWN);
    UpdateWindow(c.hwnd);
  }
}
BENCHMARK(BM_CaretDownAtTheEnd)->Unit(benchmark::kMillisecond);

// Each attribute appended at the end of the one line, then its name and its value coloured,
// all in one run of writes as the source writer sends them.
void BM_WriteOneLineOfManyAttributes(benchmark::State& state) {
  const auto count = static_cast<int>(state.range(0));
  CHARFORMAT2 name{}, value{};
  name.cbSize = value.cbSize = sizeof(CHARFORMAT2);
  name.dwMask = value.dwMask = CFM_COLOR;
  name.crTextColor = RGB(192, 0, 0);
  value.crTextColor = RGB(128, 0, 128);
  std::vector<std::u16string> attributes;
  std::vector<RICHWRITESTEP> steps;
  LONG end = 2;
  for (int i = 0; i < count; ++i) {
    const std::u16string number = std::u16string(1, static_cast<char16_t>(u'a' + i % 26)) + u"1";
    attributes.push_back(u" d" + number + u"=\"v" + number + u"\"");
    const auto length = static_cast<LONG>(attributes.back().size());
    const LONG equals = end + 2 + static_cast<LONG>(number.size());
    steps.push_back(RICHWRITESTEP{RWS_SELECT, CHARRANGE{end, end}, nullptr, 0, nullptr, nullptr});
    steps.push_back(RICHWRITESTEP{RWS_REPLACESEL, CHARRANGE{0, 0}, attributes.back().c_str(), length, nullptr, nullptr});
    steps.push_back(RICHWRITESTEP{RWS_RANGEFORMAT, CHARRANGE{end + 1, equals}, nullptr, 0, &name, nullptr});
    steps.push_back(RICHWRITESTEP{RWS_RANGEFORMAT, CHARRANGE{equals + 1, end + length}, nullptr, 0, &value, nullptr});
    end += length;
  }
  Control c;
  for (auto _ : state) {
    c.Send(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u"<p"));
    c.Send(EM_WRITESTEPS, steps.size(), reinterpret_cast<LPARAM>(steps.data()));
    UpdateWindow(c.hwnd);
  }
  state.counters["attributes"] = count;
  state.counters["chars"] = static_cast<double>(c.Send(WM_GETTEXTLENGTH));
}
BENCHMARK(BM_WriteOneLineOfManyAttributes)->Arg(5000)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
