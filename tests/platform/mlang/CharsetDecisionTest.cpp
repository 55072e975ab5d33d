// The one charset decision: a byte-order mark before everything, then the caller's sources in
// order, then the chooser, a guess and a default, and a Japanese refusal when none decides.
#include <gtest/gtest.h>

#include <string>

#include "platform/mlang/CharsetDecision.h"
#include "platform/mlang/PageCharset.h"

namespace {

using mlang::CharsetOrigin;

constexpr const char* kNoChooser = nullptr;
constexpr const char* kCancel = "";

struct Case {
  const char* what;
  std::string bytes;
  const char* hint;     // the page's charset a style sheet is read in; "" for none
  const char* chooser;  // kNoChooser, kCancel or the name the user picks
  const char* guess;    // what detection answers; nullptr when the caller does not guess
  const char* fallback;
  bool unknownRefuses;
  // expected
  const char* charset;
  CharsetOrigin origin;
  std::size_t skip;
  int asked;
  const char16_t* refusal;  // a part of the message; nullptr when decided
};

// The rules as the callers build them: the page's META (the prescan), then the hint; names
// are known when they are labels of the Encoding Standard.
mlang::CharsetRules RulesOf(const Case& c, int& asked) {
  mlang::CharsetRules rules;
  rules.name = u"見本.css";
  rules.sources.push_back({CharsetOrigin::Declaration, [](std::string_view b) { return mlang::PrescanCharset(b); }});
  const std::string hint = c.hint;
  rules.sources.push_back({CharsetOrigin::Hint, [hint](std::string_view) { return hint; }});
  rules.known = [](const std::string& name) { return !mlang::CharsetOfLabel(name).empty(); };
  rules.unknownRefuses = c.unknownRefuses;
  if (c.chooser) {
    const std::string answer = c.chooser;
    rules.choose = [answer, &asked](std::string& charset) {
      ++asked;
      charset = answer;
      return !answer.empty();
    };
  }
  if (c.guess) {
    const std::string guess = c.guess;
    rules.detect = [guess](std::string_view) { return guess; };
  }
  rules.fallback = c.fallback;
  return rules;
}

TEST(CharsetDecision, EachStepDecidesOnlyWhenTheOnesBeforeItDoNot) {
  const Case cases[] = {
      // A mark outranks every declaration, hint and question.
      {"utf-8 mark over a META and a hint", "\xEF\xBB\xBF<meta charset=euc-jp>", "shift_jis", "gbk", "big5", "",
       false, "utf-8", CharsetOrigin::Mark, 3, 0, nullptr},
      {"utf-16le mark", std::string("\xFF\xFE<\0p\0", 6), "shift_jis", "gbk", nullptr, "", false, "utf-16le",
       CharsetOrigin::Mark, 2, 0, nullptr},
      {"utf-16be mark", std::string("\xFE\xFF\0<\0p", 6), "", kNoChooser, nullptr, "", false, "utf-16be",
       CharsetOrigin::Mark, 2, 0, nullptr},
      {"utf-16 without a mark, by its zero bytes", std::string("<\0p\0>\0x\0", 8), "shift_jis", "gbk", nullptr, "",
       false, "utf-16le", CharsetOrigin::Mark, 0, 0, nullptr},
      // The page's own declaration before the hint.
      {"META charset attribute", "<meta charset=euc-jp><p>", "shift_jis", "gbk", "big5", "", false, "euc-jp",
       CharsetOrigin::Declaration, 0, 0, nullptr},
      {"META Content-Type", "<meta http-equiv=content-type content='text/html; charset=Shift_JIS'>", "euc-jp", "gbk",
       nullptr, "", false, "shift_jis", CharsetOrigin::Declaration, 0, 0, nullptr},
      {"a META in a comment declares nothing", "<!-- <meta charset=euc-jp> --><p>", "iso-2022-jp", "gbk", nullptr, "",
       false, "iso-2022-jp", CharsetOrigin::Hint, 0, 0, nullptr},
      // The hint, as a server's Content-Type, when the bytes say nothing.
      {"hint", "p { color: red }", "shift_jis", "gbk", "big5", "", false, "shift_jis", CharsetOrigin::Hint, 0, 0,
       nullptr},
      {"an unknown hint is passed over", "p { color: red }", "x-no-such", kNoChooser, "big5", "", false, "big5",
       CharsetOrigin::Detection, 0, 0, nullptr},
      {"an unknown name refuses where the caller says so", "p {}", "x-no-such", "gbk", "big5", "utf-8", true, "",
       CharsetOrigin::Hint, 0, 0, u"文字セット「x-no-such」は扱えないため"},
      // The chooser only when nothing decides, and before any guess.
      {"chooser", "p {}", "", "euc-jp", "big5", "utf-8", false, "euc-jp", CharsetOrigin::Chooser, 0, 1, nullptr},
      {"a cancelled chooser refuses", "p {}", "", kCancel, "big5", "utf-8", false, "", CharsetOrigin::Chooser, 0, 1,
       u"ファイル：見本.cssの文字セットが選ばれなかったため、読み込みを取りやめました。"},
      // Without a chooser: a guess, else the default, else a refusal.
      {"detection", "p {}", "", kNoChooser, "euc-jp", "utf-8", false, "euc-jp", CharsetOrigin::Detection, 0, 0,
       nullptr},
      {"a guess of an unknown name", "p {}", "", kNoChooser, "x-no-such", "utf-8", false, "utf-8",
       CharsetOrigin::Default, 0, 0, nullptr},
      {"default", "p {}", "", kNoChooser, "", "utf-8", false, "utf-8", CharsetOrigin::Default, 0, 0, nullptr},
      {"nothing decides", "p {}", "", kNoChooser, nullptr, "", false, "", CharsetOrigin::None, 0, 0,
       u"ファイル：見本.cssを読み込むための文字セットがわかりません！"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int asked = 0;
    const mlang::CharsetDecision decision = mlang::DecideCharset(c.bytes, RulesOf(c, asked));
    EXPECT_EQ(decision.charset, c.charset);
    EXPECT_EQ(decision.origin, c.origin);
    EXPECT_EQ(decision.skip, c.skip);
    EXPECT_EQ(asked, c.asked);
    if (c.refusal)
      EXPECT_NE(decision.refusal.find(c.refusal), std::u16string::npos);
    else
      EXPECT_TRUE(decision.refusal.empty());
  }
}

TEST(CharsetDecision, SourcesAreAskedInTheCallersOrderAndStopAtTheFirstName) {
  // A style sheet's @charset rule before the page's hint, which goes before the sheet's own
  // META; the sources after the deciding one are not read at all.
  std::string read;
  mlang::CharsetRules rules;
  rules.sources.push_back({CharsetOrigin::Declaration, [&read](std::string_view) {
                             read += "rule ";
                             return std::string();
                           }});
  rules.sources.push_back({CharsetOrigin::Hint, [&read](std::string_view) {
                             read += "hint ";
                             return std::string("euc-jp");
                           }});
  rules.sources.push_back({CharsetOrigin::Declaration, [&read](std::string_view) {
                             read += "meta ";
                             return std::string("shift_jis");
                           }});
  const mlang::CharsetDecision decision = mlang::DecideCharset("<meta charset=shift_jis>", rules);
  EXPECT_EQ(decision.charset, "euc-jp");
  EXPECT_EQ(decision.origin, CharsetOrigin::Hint);
  EXPECT_EQ(read, "rule hint ");
}

// A declared label is read as the design view reads the page, by a name the reader knows: a
// reader that knows only its own names (the service's "shift_jis", "windows-1252",
// "iso-8859-1") takes "x-sjis" as shift_jis and the Latin-1 labels as windows-1252, keeps a
// name it knows as written, and never turns a label into a 16-bit charset.
TEST(CharsetDecision, ADeclaredLabelIsReadByANameTheReaderKnows) {
  const auto known = [](const std::string& name) {
    for (const char* own : {"shift_jis", "euc-jp", "windows-1252", "iso-8859-1", "unicode", "utf-8", "Shift_JIS"})
      if (name == own) return true;
    return false;
  };
  const struct {
    const char* declared;
    const char* read;
  } cases[] = {
      {"x-sjis", "shift_jis"},   {"Windows-31J", "shift_jis"}, {"SJIS", "shift_jis"},
      {"x-euc-jp", "euc-jp"},    {"iso-8859-1", "windows-1252"}, {"us-ascii", "windows-1252"},
      {"Shift_JIS", "Shift_JIS"}, {"utf-16", "utf-16"},       {"unicode", "unicode"},
      {"no-such-charset", "no-such-charset"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.declared);
    EXPECT_EQ(mlang::ReadableCharsetName(c.declared, known), c.read);
    // The decision reads a META's label the same way.
    mlang::CharsetRules rules;
    const std::string declared = c.declared;
    rules.sources.push_back({CharsetOrigin::Declaration, [declared](std::string_view) { return declared; }});
    rules.known = known;
    rules.fallback = "utf-8";
    const mlang::CharsetDecision decision = mlang::DecideCharset("<p>x</p>", rules);
    EXPECT_EQ(decision.charset, known(c.read) ? c.read : "utf-8");
  }
}

}  // namespace
