#pragma once
// Helpers of the tag analyser tests: a tree written as text, so that a table row can state
// a whole analysis in one line, and one recorder for every colour collector.
#include <string>
#include <vector>

#include "text/TagAnalConstructs.h"
#include "text/TagColourSinks.h"

namespace taganal_test {

inline std::string Utf8(const CString& s) { return s.ToUtf8(); }

// type:name@elem.first-elem.last s=stag e=etag {children}
inline std::string Describe(const CTagAnal::CFinder& n) {
  std::string out = std::to_string(n.type) + ":" + Utf8(n.name) + "@" +
                    std::to_string(n.elem.first) + "-" + std::to_string(n.elem.last) +
                    " s=" + std::to_string(n.stag.first) + "-" + std::to_string(n.stag.last) +
                    " e=" + std::to_string(n.etag.first) + "-" + std::to_string(n.etag.last);
  if (n.HasChildren()) {
    out += " {";
    for (INT_PTR k = 0; k < n.ChildCount(); ++k) {
      if (k) out += "; ";
      out += Describe(*n.ChildAt(k));
    }
    out += "}";
  }
  return out;
}

// The whole tree with each node's horizon, for comparing an analysis brought up to a text by
// updates with a fresh analysis of it.
inline std::string Shape(const CTagAnal::CFinder& n) {
  std::string out = std::to_string(n.type) + ":" + Utf8(n.name) + "@" + std::to_string(n.elem.first) + "-" +
                    std::to_string(n.elem.last) + "/" + std::to_string(n.stag.first) + "-" +
                    std::to_string(n.stag.last) + "/" + std::to_string(n.etag.first) + "-" +
                    std::to_string(n.etag.last) + "h" + std::to_string(n.parent ? n.horizon : 0) + "{";
  for (INT_PTR k = 0; k < n.ChildCount(); ++k) out += Shape(*n.ChildAt(k)) + ";";
  return out + "}";
}

// The shape of a fresh analysis of the text.
template <class Analyser = CTagAnal>
std::string FreshShape(const std::u16string& text) {
  Analyser fresh;
  fresh.UpdateText(text.c_str());
  return Shape(fresh.root);
}

inline std::string DescribeChildren(const CTagAnal::CFinder& root) {
  std::string out;
  for (INT_PTR k = 0; k < root.ChildCount(); ++k) {
    if (k) out += "; ";
    out += Describe(*root.ChildAt(k));
  }
  return out;
}

// The class of every marked character and every styled range as «start-end:class»; the
// recorder is its own job, whose ranges are its own entries.
class Marks : public ITagClassMap, public ITagStyledRanges, public ITagColourJob {
 public:
  void MarkLines(int first, int last, LPCWSTR cls, LPCWSTR) override {
    if (first < 0 || last < first) return;
    if (static_cast<int>(classes.size()) <= last) classes.resize(last + 1);
    for (int i = first; i <= last; ++i) classes[i] = Utf8(cls);
  }
  void AddEntry(int start, int end, LPCWSTR cls) override {
    entries.push_back(std::to_string(start) + "-" + std::to_string(end) + ":" + Utf8(cls));
  }
  CString GetDefaultExtra() const override { return u"x"; }
  CString GetClassName() const override { return u"text"; }
  ITagStyledRanges& GetRanges() override { return *this; }

  std::vector<std::string> classes;
  std::vector<std::string> entries;
};

}  // namespace taganal_test
