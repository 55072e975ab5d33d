// Everything the parser gives for real sheets, a long mixed sheet, a malformed one and a run
// of random edits stays what it was when these digests were recorded: the regions with their
// extents, the tokens, the colour marks, the rule rows, the comments and the description at
// every offset. The digests were taken from the parser before its objects moved to their own
// memory; a change of any answer changes them. Those of the sheet with an @supports group, of
// the malformed sheet and of the random edits were taken again when a block inside a block
// became a region of its own instead of ending the block around it, and a rule's selector
// stopped taking in the statement or stray closing brace before it.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "CssTestUtil.h"
#include "text/IntArray.h"
#include "text/StrArray.h"

using namespace csstest;

namespace {

std::uint64_t Fnv(const std::string& text, std::uint64_t hash = 1469598103934665603ull) {
  for (unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
  return hash;
}

// Every answer of the parser over its whole text, as one digest; the descriptions at every
// stride-th offset.
std::uint64_t DigestOf(CMildCss& css, int stride = 1) {
  std::string all = Regions(css.Dic().Root()) + "\n" + Tokens(css.Dic().Root()) + "\n";
  Dic::ColRangeA marks;
  css.Dic().CollectColourRanges(marks);
  all += Marks(marks) + "\n";
  std::uint64_t hash = Fnv(all);
  for (int offset = 0; offset < css.Text().GetLength(); offset += stride) {
    CString text, preceding;
    Dic::CSub* token = nullptr;
    const int code = css.Dic().DescribeAt(offset, text, &token, &preceding);
    std::string line = std::to_string(code) + " " + U8(text) + "|" + U8(preceding);
    if (token) line += " [" + std::to_string(token->start) + "," + std::to_string(token->end) + "]";
    hash = Fnv(line + "\n", hash);
  }
  CStrArray rows;
  css.ListRules(rows);
  CStrArray comments;
  CIntArray numbers;
  css.CollectComments(comments, numbers);
  std::string listed;
  for (INT_PTR i = 0; i < rows.GetSize(); ++i) listed += U8(rows[i]) + "\n";
  for (INT_PTR i = 0; i < comments.GetSize(); ++i) listed += U8(comments[i]) + " " + std::to_string(numbers[i]) + "\n";
  return Fnv(listed, hash);
}

std::uint64_t DigestOfFreshParse(const CString& text) {
  CMildCss2 css;
  css.Text().SetText(text.GetString());
  css.Dic().ParseRange(0, text.GetLength() - 1);
  css.Dic().Root().AnalyseAndReset();
  return DigestOf(css);
}

CString Fixture(const char* name) {
  std::ifstream in(std::filesystem::path(QV_FIXTURES) / "csswindow" / name, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return W(bytes.str().c_str());
}

CString Mixed(int size) {
  const char* const rules[] = {
      "/* section */\nbody, html { margin: 0; padding: 0; font-family: 'Noto Sans', sans-serif; }\n",
      "a[href^=\"http\"]:hover > span.note#n1::after { content: \"→\"; color: #ff8800; }\n",
      "@media screen and (max-width: 600px) {\n  .nav li + li { display: none; margin: 0 auto }\n"
      "  .box { background: rgb(10,20,30) url( 'img/a b.png' ) no-repeat, url(b.png); }\n}\n",
      "div.card { box-shadow: 0 1px 2px rgba(0,0,0,.2), inset 0 0 4px #333; width: calc(100% - (2px * 3)); }\n",
      "@font-face { font-family: X; src: url(x.woff) format('woff'); }\n",
      "@keyframes spin { from { transform: rotate(0deg) } 50% { opacity: .5 } to { transform: rotate(360deg) } }\n",
      "ul > li:nth-child(2n+1):not(.skip) ~ li { border: 1px solid hsl(120, 50%, 50%); }\n",
      "@import url(\"base.css\") screen;\n@charset \"UTF-8\";\n@namespace svg url(http://www.w3.org/2000/svg);\n",
      "@page :left { margin: 1cm }\np { color: &#x41; }\n"};
  std::string sheet;
  for (int i = 0; static_cast<int>(sheet.size()) < size; ++i) sheet += rules[i % std::size(rules)];
  return W(sheet.c_str());
}

const char kMalformed[] =
    "a { color: red; } } b { /* open { comment ; c: 'x\n d: \"y } @media { e { f: url( g.png ; }\n"
    "@font-face { src: url(\"a;b\") ; } @page :x { h: i } @keyframes { 50% { j } }\n"
    "@unknown k { l } ;; m:n; o[p=\"q\" { r: rgb(1, 2 } s::t ~ + > u { v: #12345g }\n"
    "@charset 'w' @import 'x' @namespace y 'z' /* never closed";

struct RecordedCase {
  const char* name;
  std::uint64_t digest;
};

}  // namespace

TEST(MildCssRecordedResults, RealAndMalformedSheetsGiveWhatTheyGaveBefore) {
  const RecordedCase cases[] = {
      {"node/style.css", 10587517886387768033ull},
      {"python/basic.css", 15936074681941709222ull},
      {"python/classic.css", 12297463653557517915ull},
      {"python/pydoctheme.css", 14749669079865213331ull},
      {"python/default.css", 7908396938503718338ull},
      {"mixed", 10511548626363262294ull},
      {"malformed", 7716391147404732785ull},
  };
  for (const RecordedCase& c : cases) {
    const std::string name = c.name;
    const CString text = name == "mixed" ? Mixed(64 * 1024) : name == "malformed" ? W(kMalformed) : Fixture(c.name);
    ASSERT_GT(text.GetLength(), 0) << name;
    EXPECT_EQ(DigestOfFreshParse(text), c.digest) << name;
  }
}

TEST(MildCssRecordedResults, RandomEditsGiveWhatTheyGaveBefore) {
  // Edits told to the parser and edits it finds by comparing, in turn; after each one the
  // whole of its answers joins the digest.
  const char16_t* pieces[] = {u"{", u"}", u"/*", u"*/", u"'", u"\"", u";", u":", u"@media ", u"url(",
                              u")", u"@page ", u"#fff", u"rgb(", u",", u" ", u"\n", u"a.b > c", u"@font-face"};
  CMildCss2 css;
  const CString start = Fixture("python/classic.css");
  css.Text().SetText(start.GetString());
  css.Dic().ParseRange(0, start.GetLength() - 1);
  css.Dic().Root().AnalyseAndReset();
  std::mt19937 random(59);
  std::uint64_t digest = 0;
  for (int step = 0; step < 30; ++step) {
    const int length = css.Text().GetLength();
    const int at = static_cast<int>(random() % static_cast<unsigned>(length + 1));
    const int removed = std::min(static_cast<int>(random() % 4), length - at);
    const CString inserted = pieces[random() % std::size(pieces)];
    if (step % 2 == 0) {
      if (removed > 0) css.Text().DeleteRange(at, at + removed - 1);
      css.Text().InsertAt(inserted.GetString(), at);
      ASSERT_EQ(css.Dic().ReparseEdit(at, removed, inserted.GetLength()), 0);
    } else {
      CString text = css.Text().GetText();
      text.Delete(at, removed);
      text.Insert(at, inserted.GetString());
      css.Text().SetText(text.GetString());
      ASSERT_EQ(css.Dic().ReparseFrom(at), 0);
    }
    ASSERT_EQ(css.Dic().ReanalyseFrom(at), 0);
    digest = Fnv(std::to_string(DigestOf(css, 7)), digest);
  }
  EXPECT_EQ(digest, 16464059752094627599ull);
}
