// The screen DC (GetDC(NULL)) on an X display (a virtual X server started for the run), as the
// editor's start-up uses it for every dialog, tool bar and menu (the resolution and the size
// of a text in a font) beside the same measurement on a memory DC, the floor; and as a colour
// picker uses it, reading one pixel, which copies the screen.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "bench/VirtualScreen.h"
#include "platform/display/X11Display.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/Paint.h"

namespace {

// What a dialog asks of a DC to lay itself out in its font.
void Measure(HDC dc, HFONT font, benchmark::State& state) {
  benchmark::DoNotOptimize(GetDeviceCaps(dc, LOGPIXELSY));
  HGDIOBJ old = SelectObject(dc, font);
  SIZE size{};
  if (!GetTextExtentPoint32W(dc, u"ダイアログの文字 Aa", 11, &size)) state.SkipWithError("no text size");
  benchmark::DoNotOptimize(size);
  SelectObject(dc, old);
}

HFONT DialogFont() {
  LOGFONTW log{};
  log.lfHeight = -12;
  const char16_t face[] = u"ＭＳ Ｐゴシック";
  for (size_t i = 0; i < sizeof face / sizeof face[0]; ++i) log.lfFaceName[i] = face[i];
  return CreateFontIndirectW(&log);
}

void BM_ScreenDcMeasure(benchmark::State& state) {
  HFONT font = DialogFont();
  for (auto _ : state) {
    HDC screen = GetDC(nullptr);
    Measure(screen, font, state);
    ReleaseDC(nullptr, screen);
  }
  DeleteObject(font);
}
BENCHMARK(BM_ScreenDcMeasure)->Unit(benchmark::kMicrosecond);

void BM_MemoryDcMeasure(benchmark::State& state) {
  HFONT font = DialogFont();
  for (auto _ : state) {
    HDC memory = CreateCompatibleDC(nullptr);
    Measure(memory, font, state);
    DeleteDC(memory);
  }
  DeleteObject(font);
}
BENCHMARK(BM_MemoryDcMeasure)->Unit(benchmark::kMicrosecond);

void BM_ScreenDcReadPixel(benchmark::State& state) {
  for (auto _ : state) {
    HDC screen = GetDC(nullptr);
    benchmark::DoNotOptimize(GetPixel(screen, 100, 100));
    ReleaseDC(nullptr, screen);
  }
}
BENCHMARK(BM_ScreenDcReadPixel)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchscreen::VirtualScreen screen("1280x960x24");
  std::unique_ptr<CX11Display> display = screen.Display().empty() ? nullptr : CX11Display::Open(screen.Display().c_str());
  if (!display) {
    std::fprintf(stderr, "no X display to measure on (Xvfb is needed)\n");
    return 1;
  }
  g_displayBackend.Set(display.get());
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // The connection goes before the server does.
  g_displayBackend.Set(nullptr);
  display.reset();
  return 0;
}
