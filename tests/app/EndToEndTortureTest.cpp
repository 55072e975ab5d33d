// The synchronisation torture test: on three real pages, 200 seeded random edits alternate
// between the source view (typing, deleting, pasting a fragment, changing an attribute) and
// the design page (typing and deleting text), each followed by the synchronisation the editor
// does after it. After every step no typed character is lost and the design BODY equals the
// BODY parsed from the source text.
//
// The crash journal follows every edit: after each step it holds the source text exactly.
//
// Each run takes a new seed for each page and prints it, so that every run checks other
// edits; QV_TORTURE_SEED=<seed> repeats a run's edits on the page it was printed for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <iostream>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>
#include <unistd.h>

#include "app/CrashJournal.h"
#include "tests/support/HeadlessDriver.h"
#include "app/MainFrame.h"
#include "sync/UpdateLocA2.h"
#include "platform/base/Utf.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/Element.h"
#include "platform/engine/dom/TextNode.h"
#include "platform/win/Input.h"
#include "source/RichSView.h"
#include "tests/app/EndToEndPage.h"
#include "tests/app/EndToEndTree.h"

namespace {

namespace fs = std::filesystem;

constexpr UINT kVkDelete = 0x2E;

// A Japanese page with the usual parts: headings, paragraphs with inline markup and an
// attribute, a list and a table.
const char kJapanesePage[] =
    "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n<title>日本語の見本</title>\n</head>\n"
    "<body>\n<h1>見出し：ひらがな・カタカナ・漢字</h1>\n"
    "<p title=\"段落の説明です\">これは日本語の段落です。<b>漢字</b>とかなを含みます。「東京」と『大阪』へ行きました。</p>\n"
    "<h2>買い物の一覧</h2>\n<ul>\n<li>りんご</li>\n<li>ミカン</li>\n<li>葡萄</li>\n</ul>\n"
    "<table border=\"1\">\n<tr><th>品名</th><th>価格</th></tr>\n<tr><td>お茶</td><td class=\"price\">百二十円</td></tr>\n"
    "</table>\n<p>最後の段落には<a href=\"#top\">リンク</a>があります。</p>\n</body>\n</html>\n";


class Torture {
 public:
  Torture(CHeadlessDriver& driver, unsigned seed) : m_driver(driver), m_random(seed) {}

  // One edit, then the synchronisation that follows it; the description of what was done.
  std::string Step(int step) {
    std::string what = step % 2 == 0 ? SourceEdit(step) : DesignEdit(step);
    Synchronise();
    return what;
  }

  // Every token typed and not deleted since, missing from a view; empty when none is.
  std::vector<std::u16string> LostTokens() {
    std::vector<std::u16string> lost;
    engine::Document* document = m_driver.DesignDocument();
    const std::u16string design = document ? VisibleChars(document->body()) : std::u16string();
    const std::u16string source = m_driver.SourceText().GetString();
    for (const std::u16string& token : m_tokens)
      if (design.find(token) == std::u16string::npos || source.find(token) == std::u16string::npos)
        lost.push_back(token);
    return lost;
  }

 private:
  int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(m_random); }

  std::u16string NewToken(int step) {
    std::u16string token = u"qz" + Utf8ToUtf16(std::to_string(step)) + u"k";
    m_tokens.push_back(token);
    return token;
  }

  // For each character of the text, whether it belongs to a token (one pass per token).
  std::vector<bool> TokenMask(const std::u16string& text) const {
    std::vector<bool> mask(text.size(), false);
    for (const std::u16string& token : m_tokens)
      for (size_t at = text.find(token); at != std::u16string::npos; at = text.find(token, at + 1))
        std::fill(mask.begin() + static_cast<std::ptrdiff_t>(at),
                  mask.begin() + static_cast<std::ptrdiff_t>(at + token.size()), true);
    return mask;
  }

  // Positions of the source text that lie in the BODY's text (between a '>' and the next
  // '<', not blank), optionally only those not inside a token.
  std::vector<int> TextPositions(bool avoidTokens) {
    const std::u16string text = m_driver.SourceText().GetString();
    std::vector<int> positions;
    const size_t body = text.find(u"<body");
    if (body == std::u16string::npos) return positions;
    const std::vector<bool> inToken = avoidTokens ? TokenMask(text) : std::vector<bool>(text.size(), false);
    bool inText = false;
    bool inRaw = false;
    for (size_t i = body; i < text.size(); ++i) {
      const char16_t c = text[i];
      if (c == u'<') {
        inText = false;
        inRaw = text.compare(i, 7, u"<script") == 0 || text.compare(i, 6, u"<style") == 0;
        continue;
      }
      if (c == u'>') {
        inText = !inRaw;
        continue;
      }
      if (inText && c > u' ' && c != u'&' && c != u';' && !inToken[i])
        positions.push_back(static_cast<int>(i));
    }
    return positions;
  }

  std::string SourceEdit(int step) {
    CRichSView* edit = m_driver.SourceEdit();
    const int kind = Pick(4);
    if (kind == 0) {
      const std::vector<int> at = TextPositions(true);
      if (at.empty()) return "nothing to type into";
      const int position = at[Pick(static_cast<int>(at.size()))];
      edit->SetSel(position, position);
      const std::u16string token = NewToken(step);
      m_driver.TypeText(m_driver.SourceWindow(), token);
      return "typed " + Utf16ToUtf8(token) + " in the source at " + std::to_string(position);
    }
    if (kind == 1) {
      const std::vector<int> at = TextPositions(true);
      if (at.empty()) return "nothing to delete";
      const int position = at[Pick(static_cast<int>(at.size()))];
      edit->SetSel(position, position);
      m_driver.PressKey(m_driver.SourceWindow(), kVkDelete);
      return "deleted a character of the source at " + std::to_string(position);
    }
    if (kind == 2) {
      const std::vector<int> at = TextPositions(true);
      if (at.empty()) return "nothing to paste into";
      const int position = at[Pick(static_cast<int>(at.size()))];
      edit->SetSel(position, position);
      const std::u16string token = NewToken(step);
      const std::u16string fragment = u"<b>" + token + u"</b>";
      // The paste primitive, then what the main frame does after a paste.
      edit->ReplaceSel(fragment.c_str());
      m_driver.Frame()->GetViewSync().GetSourceUpdateQueue().QueueSelectionNow();
      m_driver.Pump();
      return "pasted " + Utf16ToUtf8(fragment) + " at " + std::to_string(position);
    }
    // An attribute value in a start tag of the BODY: typed after its opening quote.
    const std::u16string text = m_driver.SourceText().GetString();
    std::vector<int> quotes;
    const size_t body = text.find(u"<body");
    for (size_t i = body == std::u16string::npos ? text.size() : body; i + 1 < text.size(); ++i)
      if (text[i] == u'=' && text[i + 1] == u'"') quotes.push_back(static_cast<int>(i + 2));
    if (quotes.empty()) return "no attribute to change";
    const int position = quotes[Pick(static_cast<int>(quotes.size()))];
    edit->SetSel(position, position);
    m_driver.TypeText(m_driver.SourceWindow(), u"v" + Utf8ToUtf16(std::to_string(step)));
    return "changed an attribute at " + std::to_string(position);
  }

  std::string DesignEdit(int step) {
    engine::Document* document = m_driver.DesignDocument();
    if (!document || !document->body()) return "no design page";
    std::vector<engine::Node*> texts;
    CollectTextNodes(document->body(), texts);
    if (texts.empty()) return "no design text";
    engine::Node* node = texts[Pick(static_cast<int>(texts.size()))];
    const std::u16string data = node->data();
    engine::Element* parent = node->parentElement();
    if (Pick(2) == 0) {
      const size_t at = static_cast<size_t>(Pick(static_cast<int>(data.size()) + 1));
      if (at > 0 && at < data.size() && TokenMask(data)[at]) return "skipped: inside a token";
      const std::u16string token = NewToken(step);
      engine::Document::ReplaceData(node, at, 0, token);
      m_driver.Frame()->CommitEdit(CEditCommit{true, CEditCommit::Follow::ElementLive, parent, u""});
      m_driver.Pump();
      return "typed " + Utf16ToUtf8(token) + " in the design page";
    }
    std::vector<size_t> deletable;
    const std::vector<bool> inToken = TokenMask(data);
    for (size_t i = 0; i < data.size(); ++i)
      if (data[i] > u' ' && !inToken[i]) deletable.push_back(i);
    if (deletable.empty()) return "nothing to delete in the design page";
    engine::Document::ReplaceData(node, deletable[Pick(static_cast<int>(deletable.size()))], 1, u"");
    m_driver.Frame()->CommitEdit(CEditCommit{true, CEditCommit::Follow::ElementLive, parent, u""});
    m_driver.Pump();
    return "deleted a character in the design page";
  }

  // The queues' timers, then the full update the signal asks for, as the user presses it.
  void Synchronise() {
    m_driver.Advance(1500, 250);
    const int state = m_driver.SyncState();
    if (state == 1) m_driver.Command(32798);
    if (state == 2 || state == 3) {
      m_driver.Command(32799);
      m_driver.WaitReady();
    }
  }

  CHeadlessDriver& m_driver;
  std::mt19937 m_random;
  std::vector<std::u16string> m_tokens;
};

// 200 edits in all: most on the Japanese page, the rest on two real documentation pages; each
// page is a case of its own, so that the three run side by side.
struct TorturePage {
  const char* label;
  const char* name;  // a file of the fixtures' pages; null for the Japanese page
  int steps;
};

// The text the running editor's crash journal holds; "(none)" without one.
std::u16string JournalText(const fs::path& home) {
  std::error_code error;
  for (const auto& session : fs::directory_iterator(home / "Sessions", error)) {
    std::u16string text;
    if (CCrashJournal::ReadText(session.path().string(), text)) return text;
  }
  return u"(none)";
}

// QV_TORTURE_SEED when it is set (decimal, or hexadecimal after 0x), else a new seed.
unsigned SeedOfThisRun() {
  if (const char* given = std::getenv("QV_TORTURE_SEED"); given && *given)
    return static_cast<unsigned>(std::strtoul(given, nullptr, 0));
  return std::random_device{}();
}

class EndToEndTorture : public ::testing::TestWithParam<TorturePage> {};

// Runs of this test side by side in separate processes must each keep their own page: every
// driver has its own home, which holds the documents folder and so the design working copy.
TEST_P(EndToEndTorture, RandomEditsKeepBothViewsOnePage) {
  const TorturePage& param = GetParam();
  const fs::path home = fs::temp_directory_path() / ("qv-torture-" + std::to_string(::getpid()));
  fs::create_directories(home);
  fs::path page = home / "japanese.html";
  if (param.name)
    page = fs::path(QV_FIXTURES) / "pages" / param.name;
  else
    std::ofstream(page, std::ios::binary) << kJapanesePage;
  {
    CHeadlessDriver driver(home.string());
    ASSERT_TRUE(driver.Start({}, true));
    ASSERT_TRUE(ShowPage(driver, page.string()));
    ASSERT_EQ(CanonicalBody(driver.DesignDocument()), CanonicalBodyOfText(driver.SourceText().GetString()))
        << "in step before any edit";
    const unsigned seed = SeedOfThisRun();
    std::cout << "[   SEED   ] " << param.label << ": " << seed << " (QV_TORTURE_SEED=" << seed
              << " repeats these edits)" << std::endl;
    RecordProperty("seed", std::to_string(seed));
    SCOPED_TRACE("seed " + std::to_string(seed) + " (QV_TORTURE_SEED=" + std::to_string(seed) + " repeats it)");
    Torture torture(driver, seed);
    for (int step = 0; step < param.steps; ++step) {
      const std::string what = torture.Step(step);
      SCOPED_TRACE("step " + std::to_string(step) + ": " + what);
      const std::vector<std::u16string> lost = torture.LostTokens();
      ASSERT_TRUE(lost.empty()) << "lost " << Utf16ToUtf8(lost.front());
      ASSERT_EQ(CanonicalBody(driver.DesignDocument()), CanonicalBodyOfText(driver.SourceText().GetString()));
      // A kill now would give back exactly this text.
      ASSERT_EQ(JournalText(home), driver.SourceText().str());
    }
  }
  fs::remove_all(home);
}

INSTANTIATE_TEST_SUITE_P(ThreePages, EndToEndTorture,
                         ::testing::Values(TorturePage{"Japanese", nullptr, 100},
                                           TorturePage{"ClosureApi", "The-Closure-API.html", 50},
                                           TorturePage{"Index", "Index.html", 50}),
                         [](const ::testing::TestParamInfo<TorturePage>& info) { return std::string(info.param.label); });

}  // namespace
