#pragma once
// Helpers shared by the CSS parser tests: a parser over a UTF-8 text and readable dumps of
// its region tree, tokens and colour marks.
#include <string>

#include "css/CssArea.h"
#include "platform/mfc/String.h"

namespace csstest {

using Dic = CMildCss::CAreaDic;
using CArea = Dic::CArea;

inline std::string U8(const CString& s) { return s.ToUtf8(); }
inline CString W(const char* utf8) { return CString::FromUtf8(utf8); }

// A parser holding the text, scanned over the whole text and, when asked, analysed.
struct Parsed {
  CMildCss2 css;
  explicit Parsed(const char* utf8, bool analyse = true) {
    css.Text().SetText(W(utf8).GetString());
    css.Dic().ParseRange(0, css.Text().GetLength() - 1);
    if (analyse) css.Dic().Root().AnalyseAndReset();
  }
  CArea& Root() { return css.Dic().Root(); }
  std::string TextOf(int first, int last) {
    if (first < 0 || last < first) return "";
    return U8(css.Text().GetText().Mid(first, last - first + 1));
  }
};

// «kind[start,end]» for every region, children in braces: «10[0,0] 2[1,11]{...}».
inline std::string Regions(const CArea& a) {
  std::string out;
  for (INT_PTR i = 0; i < a.children.GetSize(); ++i) {
    const CArea& c = *a.children[i];
    if (i) out += ' ';
    out += std::to_string(c.kind) + "[" + std::to_string(c.start) + "," + std::to_string(c.end) + "]";
    if (!c.children.IsEmpty()) out += "{" + Regions(c) + "}";
  }
  return out;
}

// «code:text» of every token of every region, depth first (children before the region).
inline std::string Tokens(const CArea& a) {
  std::string out;
  for (const CMyPtr<CArea>& c : a.children) {
    const std::string inner = Tokens(*c);
    if (!inner.empty()) out += (out.empty() ? "" : " ") + inner;
  }
  for (const Dic::CSubPtr& t : a.tokens) {
    CString text;
    t->GetText(text);
    out += (out.empty() ? "" : " ") + std::to_string(t->code) + ":" + U8(text);
  }
  return out;
}

// «+code[a,b]» for start marks and «-code[b]» for end marks, in array order.
inline std::string Marks(const Dic::ColRangeA& marks) {
  std::string out;
  for (const Dic::c_range& m : marks) {
    if (!out.empty()) out += ' ';
    if (m.m_bStart)
      out += "+" + std::to_string(m.type) + "[" + std::to_string(m.loc) + "," + std::to_string(m.loc2) + "]";
    else
      out += "-" + std::to_string(m.type) + "[" + std::to_string(m.loc) + "]";
  }
  return out;
}

}  // namespace csstest
