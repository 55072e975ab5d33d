// Our layout beside a browser's: every page of the layout fixtures, and of the real
// documentation pages (tests/fixtures/pages), that has the rectangles a browser gave its
// elements stored beside it (<page>.rects.txt, made by scripts/make-layout-reference) is
// laid out here at the same viewport with the fonts text is drawn in, and each element's
// border box compared with the browser's.
// An element matches when its left, top, width and height each lie within 2 px, or
// within 5 % of the browser's value. At least 95 % of a page's elements must match,
// and every element that does not must be listed, with the reason, in
// <page>.layout-exceptions.txt: a line "path: why" (indented lines continue it);
// "path/**: why" covers the element and everything inside it. A page showing what
// the layout does not do yet may lower its bar with a line "rate N: why", so that it
// can only get better.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/Element.h"
#include "platform/engine/layout/LayoutView.h"
#include "platform/engine/layout/TextMeasurer.h"

using namespace engine;

namespace {

constexpr int kLayoutComparisonWidth = 1024, kLayoutComparisonHeight = 768;

struct Rect {
  double left = 0, top = 0, width = 0, height = 0;
};

std::string Dir() { return std::string(QV_LAYOUT_FIXTURES) + "/"; }

// The pages that have reference rectangles, by their path relative to the layout fixtures.
// Pages whose markup the random editing tests of other folders do not take yet (inline SVG)
// stand apart, in a folder of their own; the real documentation pages, which the source
// tests read too, are measured where they lie, as "../pages/<name>".
std::vector<std::string> ComparedPages() {
  std::vector<std::string> out;
  for (const std::string& folder : {Dir(), Dir() + "../pages/"}) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, ec)) {
      std::string name = std::filesystem::relative(entry.path(), Dir(), ec).generic_string();
      const std::string suffix = ".rects.txt";
      if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
        out.push_back(name.substr(0, name.size() - suffix.size()));
    }
  }
  std::sort(out.begin(), out.end());
  return out;
}

std::map<std::string, Rect> ReadReference(const std::string& file) {
  std::map<std::string, Rect> out;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string path;
    Rect r;
    if (fields >> path >> r.left >> r.top >> r.width >> r.height) out[path] = r;
  }
  return out;
}

struct Exceptions {
  std::set<std::string> paths;     // single elements
  std::vector<std::string> trees;  // "a/b" for "a/b/**"
  double rate = 95.0;              // the share of elements that must match
  bool covers(const std::string& path) const {
    if (paths.count(path)) return true;
    for (const auto& t : trees)
      if (path == t || (path.size() > t.size() && path.compare(0, t.size(), t) == 0 && path[t.size()] == '/'))
        return true;
    return false;
  }
};

// An exceptions file; a line without a reason is an error.
Exceptions ReadExceptions(const std::string& file, std::vector<std::string>& unexplained) {
  Exceptions out;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#' || line[0] == ' ' || line[0] == '\t') continue;
    size_t colon = line.find(": ");
    if (colon == std::string::npos || line.find_first_not_of(' ', colon + 1) == std::string::npos) {
      unexplained.push_back(line);
      continue;
    }
    std::string what = line.substr(0, colon);
    if (what.rfind("rate ", 0) == 0) {
      out.rate = std::atof(what.c_str() + 5);
    } else if (what.size() > 3 && what.compare(what.size() - 3, 3, "/**") == 0) {
      out.trees.push_back(what.substr(0, what.size() - 3));
    } else {
      out.paths.insert(what);
    }
  }
  return out;
}

// The same path the reference script writes: local names with their 1-based index
// among the element siblings of the same name, from the root down.
std::string PathOf(Element* e) {
  std::vector<std::string> parts;
  for (Node* n = e; n && n->isElement(); n = n->parent()) {
    auto* el = static_cast<Element*>(n);
    int index = 1;
    Node* parent = el->parent();
    if (parent) {
      for (const auto& sibling : parent->children()) {
        if (sibling.p == el) break;
        if (sibling->isElement() && static_cast<Element*>(sibling.p)->localName() == el->localName()) ++index;
      }
    }
    std::string name(el->localName().begin(), el->localName().end());
    parts.push_back(name + "[" + std::to_string(index) + "]");
  }
  std::string out;
  for (auto it = parts.rbegin(); it != parts.rend(); ++it) out += (out.empty() ? "" : "/") + *it;
  return out;
}

bool Near(double ours, double theirs) {
  double d = std::fabs(ours - theirs);
  return d <= 2.0 || d <= 0.05 * std::fabs(theirs);
}

std::string Show(const Rect& r) {
  std::ostringstream s;
  s << r.left << "," << r.top << " " << r.width << "x" << r.height;
  return s.str();
}

class LayoutComparison : public ::testing::TestWithParam<std::string> {};

TEST_P(LayoutComparison, MatchesTheBrowserOrListsWhyNot) {
  const std::string page = GetParam();
  std::map<std::string, Rect> reference = ReadReference(Dir() + page + ".rects.txt");
  ASSERT_FALSE(reference.empty()) << page << ".rects.txt holds no rectangles";
  std::vector<std::string> unexplained;
  Exceptions exceptions = ReadExceptions(Dir() + page + ".layout-exceptions.txt", unexplained);
  for (const auto& line : unexplained) ADD_FAILURE() << page << ".layout-exceptions.txt lists without a reason: " << line;

  CComPtr<Document> doc = Document::Create();
  ASSERT_TRUE(SUCCEEDED(doc->loadFromFile(Dir() + page + ".html")));
  LayoutView& view = doc->layout();
  view.setTextMeasurer(CreateFixedMetricMeasurer());
  view.setViewportSize(kLayoutComparisonWidth, kLayoutComparisonHeight);
  view.update();

  std::map<std::string, Rect> ours;
  for (Node* n = doc.p; n; n = n->nextInTree(doc.p)) {
    if (!n->isElement()) continue;
    auto* e = static_cast<Element*>(n);
    if (!view.boxOf(e) && view.clientRects(e).empty()) continue;
    RECT r = view.boundingClientRect(e);
    POINT scroll = view.documentScroll();
    ours[PathOf(e)] = Rect{double(r.left + scroll.x), double(r.top + scroll.y), double(r.right - r.left),
                           double(r.bottom - r.top)};
  }

  int matched = 0;
  std::ostringstream unlisted;
  std::vector<std::string> nowMatching;
  for (const auto& [path, theirs] : reference) {
    auto it = ours.find(path);
    bool match = it != ours.end() && Near(it->second.left, theirs.left) && Near(it->second.top, theirs.top) &&
                 Near(it->second.width, theirs.width) && Near(it->second.height, theirs.height);
    if (match) {
      ++matched;
      if (exceptions.paths.count(path)) nowMatching.push_back(path);
    } else if (!exceptions.covers(path)) {
      unlisted << "\n  " << path << ": browser " << Show(theirs) << ", ours "
               << (it == ours.end() ? std::string("no box") : Show(it->second));
    }
  }
  double rate = 100.0 * matched / reference.size();
  std::cout << "[ layout  ] " << page << ": " << matched << " of " << reference.size() << " elements match ("
            << std::round(rate * 10) / 10 << " %)\n";
  for (const auto& path : nowMatching) std::cout << "[ layout  ] " << page << ": listed but matching now: " << path << "\n";
  EXPECT_GE(rate, exceptions.rate) << page << ": too few elements where the browser puts them";
  if (exceptions.rate < 95.0) std::cout << "[ layout  ] " << page << ": bar lowered to " << exceptions.rate << " %\n";
  EXPECT_TRUE(unlisted.str().empty()) << page << ": elements off and not listed in " << page
                                      << ".layout-exceptions.txt:" << unlisted.str();
}

INSTANTIATE_TEST_SUITE_P(Pages, LayoutComparison, ::testing::ValuesIn(ComparedPages()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           std::string name = info.param;
                           if (name.rfind("../", 0) == 0) name.erase(0, 3);
                           for (auto& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

}  // namespace
