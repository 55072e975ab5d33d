#pragma once
// Helpers of the tag analyser tests: a tree written as text, so that a table row can state
// a whole analysis in one line.
#include <string>

#include "text/TagAnalConstructs.h"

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

inline std::string DescribeChildren(const CTagAnal::CFinder& root) {
  std::string out;
  for (INT_PTR k = 0; k < root.ChildCount(); ++k) {
    if (k) out += "; ";
    out += Describe(*root.ChildAt(k));
  }
  return out;
}

}  // namespace taganal_test
