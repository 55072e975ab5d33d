// The work of one undo snapshot of a coloured Japanese page of 1 MB (UTF-8) in the source
// view: writing its whole text as RTF (the writer thread's part), and on the UI thread the copy
// of the content the snapshot is written from, made afresh or brought up to date after one key.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "platform/richedit/RichEdit.h"
#include "platform/richedit/RichEditRtf.h"
#include "platform/richedit/RichText.h"

namespace {

// Headings, paragraphs with attributes, inline markup, lists and tables, as the source view
// shows them: tags, attribute names and values coloured, the text in the default colour; of
// `bytes` of UTF-8.
const CRichText& Page(size_t bytes = 1u << 20) {
  static std::map<size_t, CRichText> pages;
  auto found = pages.find(bytes);
  if (found != pages.end()) return found->second;
  const CRichText& text = pages[bytes] = [bytes] {
    CRichText t;
    RichCharFormat base = t.Format(t.DefaultFormat());
    base.height = 180;
    t.SetDefaultFormat(base);
    struct Span {
      LONG from, to;
      COLORREF colour;
    };
    std::u16string s;
    std::vector<Span> spans;
    auto add = [&](std::u16string_view piece, COLORREF colour) {
      const LONG from = static_cast<LONG>(s.size());
      s += piece;
      if (colour != CLR_INVALID) spans.push_back({from, static_cast<LONG>(s.size()), colour});
    };
    const COLORREF tag = RGB(0, 0, 160), name = RGB(160, 0, 0), value = RGB(128, 0, 128);
    for (size_t utf8 = 0, i = 0; utf8 < bytes; ++i) {
      const size_t before = s.size();
      add(u"<h2", tag), add(u" class", name), add(u"=\"head\"", value), add(u">", tag);
      add(u"見出し " + std::u16string(1, static_cast<char16_t>(u'0' + i % 10)) + u"：ひらがな・カタカナ・漢字", CLR_INVALID);
      add(u"</h2>", tag), add(u"\r", CLR_INVALID);
      add(u"<p", tag), add(u" title", name), add(u"=\"段落の説明です\"", value), add(u" style", name);
      add(u"=\"color:#336699; margin-left:2em\"", value), add(u">", tag);
      add(u"これは日本語の段落です。", CLR_INVALID), add(u"<b>", tag), add(u"太字", CLR_INVALID), add(u"</b>", tag);
      add(u"と", CLR_INVALID), add(u"<a", tag), add(u" href", name), add(u"=\"#top\"", value), add(u">", tag);
      add(u"リンク", CLR_INVALID), add(u"</a>", tag), add(u"の文字もあります。", CLR_INVALID), add(u"</p>", tag);
      add(u"\r", CLR_INVALID);
      add(u"\t<ul><li>", tag), add(u"りんご", CLR_INVALID), add(u"</li></ul>", tag), add(u"\r", CLR_INVALID);
      for (size_t k = before; k < s.size(); ++k) utf8 += s[k] < 0x80 ? 1 : 3;
    }
    t.Replace(0, 0, s, t.DefaultFormat());
    for (const Span& span : spans) {
      RichCharFormat f = base;
      f.color = span.colour;
      f.autoColor = false;
      t.SetCharFormat(span.from, span.to, CFM_COLOR, f);
    }
    return t;
  }();
  return text;
}

// The writer thread's work for one snapshot.
void BM_WriteSnapshotRtf_1MB(benchmark::State& state) {
  const CRichText copy = Page().ContentCopy();
  size_t size = 0;
  for (auto _ : state) {
    std::string rtf;  // as each snapshot's is
    if (!richedit::WriteRtfOfCopy(copy, rtf)) {
      state.SkipWithError("the page could not be written");
      break;
    }
    benchmark::DoNotOptimize(rtf.data());
    size = rtf.size();
  }
  state.counters["rtf_bytes"] = static_cast<double>(size);
  state.counters["characters"] = static_cast<double>(copy.Length());
}
BENCHMARK(BM_WriteSnapshotRtf_1MB)->Unit(benchmark::kMillisecond);

// The writer thread's work for the snapshot after one key (one character typed in the middle
// of the page and coloured since), into its file: the whole page written into the room the one
// before needed and then into the file (0), or the file written from the bytes kept of the
// paragraphs of the snapshot before (1).
void BM_WriteSnapshotAfterOneKey_1MB(benchmark::State& state) {
  const bool kept = state.range(0) == 1;
  CRichText page = Page().ContentCopy();
  CRichText copy = page.ContentCopy();
  LONG at = page.Length() / 2;
  RichCharFormat red = page.Format(page.DefaultFormat());
  red.color = RGB(160, 0, 0);
  red.autoColor = false;
  const std::filesystem::path path = std::filesystem::temp_directory_path() / "qv_bench_snapshot_after_one_key.rtf";
  richedit::RtfTextWriter writer;
  std::string bytes;
  {
    std::ofstream first(path, std::ios::binary | std::ios::trunc);
    writer.Write(copy, first);  // the snapshot before
  }
  for (auto _ : state) {
    state.PauseTiming();
    page.Replace(at, at, u"=", page.InsertionFormat(at));
    page.SetCharFormat(at, at + 1, CFM_COLOR, red);
    ++at;
    page.RefreshContentCopy(copy);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    state.ResumeTiming();
    bool made;
    if (kept) {
      made = writer.Write(copy, out);
    } else {
      made = writer.Write(copy, 0, static_cast<size_t>(copy.Length()), bytes);
      out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    out.close();
    if (!made || !out) {
      state.SkipWithError("the snapshot could not be written");
      break;
    }
  }
  std::error_code ignored;
  state.counters["rtf_bytes"] = static_cast<double>(std::filesystem::file_size(path, ignored));
  std::filesystem::remove(path, ignored);
}
BENCHMARK(BM_WriteSnapshotAfterOneKey_1MB)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// An undo step: the snapshot's RTF read back into the control's text in place of the page.
void BM_ReadSnapshotRtf_1MB(benchmark::State& state) {
  std::string rtf;
  richedit::WriteRtfOfCopy(Page(), rtf);
  CRichText text = Page().ContentCopy();
  for (auto _ : state) {
    RtfModel model;
    if (!ReadRtf(rtf, model)) {
      state.SkipWithError("the snapshot could not be read");
      break;
    }
    richedit::InsertRtfModel(text, 0, text.Length(), model);
  }
}
BENCHMARK(BM_ReadSnapshotRtf_1MB)->Unit(benchmark::kMillisecond);

// The UI thread's copy when no earlier copy is at hand.
void BM_ContentCopy_1MB(benchmark::State& state) {
  const CRichText& page = Page();
  for (auto _ : state) {
    CRichText copy = page.ContentCopy();
    benchmark::DoNotOptimize(&copy);
  }
}
BENCHMARK(BM_ContentCopy_1MB)->Unit(benchmark::kMillisecond);

// The UI thread's copy when the one of the snapshot before is at hand: one character typed in
// the middle of the page and coloured since.
void BM_RefreshCopyAfterOneKey_1MB(benchmark::State& state) {
  CRichText page = Page().ContentCopy();
  CRichText copy = page.ContentCopy();
  LONG at = page.Length() / 2;
  RichCharFormat red = page.Format(page.DefaultFormat());
  red.color = RGB(160, 0, 0);
  red.autoColor = false;
  for (auto _ : state) {
    state.PauseTiming();
    page.Replace(at, at, u"=", page.InsertionFormat(at));
    page.SetCharFormat(at, at + 1, CFM_COLOR, red);
    ++at;
    state.ResumeTiming();
    page.RefreshContentCopy(copy);
  }
}
BENCHMARK(BM_RefreshCopyAfterOneKey_1MB)->Unit(benchmark::kMillisecond);

// The same for keys that add a line and take it away again, in the middle of pages of 100 KB
// and 1 MB: a break typed into the text and the copy brought up to date, then the break deleted
// and the copy brought up to date again. Neither should cost more on the larger page.
void BM_LineAddedAndRemoved(benchmark::State& state) {
  CRichText page = Page(static_cast<size_t>(state.range(0))).ContentCopy();
  CRichText copy = page.ContentCopy();
  const LONG at = page.Length() / 2;
  for (auto _ : state) {
    page.Replace(at, at, u"\r", page.InsertionFormat(at));
    page.RefreshContentCopy(copy);
    page.Replace(at, at + 1, u"", page.DefaultFormat());
    page.RefreshContentCopy(copy);
  }
  state.counters["paragraphs"] = static_cast<double>(page.ParagraphCount());
}
BENCHMARK(BM_LineAddedAndRemoved)->Arg(100 << 10)->Arg(1 << 20)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
