// The whole box tree of each layout fixture page, laid out with the fixed-metric
// measurer in an 800 × 600 view, compared with the dump stored beside the page
// (<page>.boxes.txt), so that boxes no assertion names are checked too. After a
// change of layout that is meant, QV_UPDATE_GOLDEN=1 rewrites the stored dumps; read
// the difference before committing it. Boxes known to be wrong in a stored dump are
// listed in <page>.known-wrong.txt.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine/layout/BoxTreeDump.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/layout/LayoutView.h"
#include "tests/platform/engine/EngineTestUtil.h"

using namespace engine;

namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

class LayoutBoxTree : public ::testing::TestWithParam<const char*> {};

TEST_P(LayoutBoxTree, MatchesTheStoredDump) {
  std::string page = GetParam();
  std::string dir = std::string(QV_LAYOUT_FIXTURES) + "/";
  CComPtr<Document> doc = Document::Create();
  ASSERT_TRUE(SUCCEEDED(doc->loadFromFile(dir + page + ".html")));
  std::string dump = DumpBoxTree(enginetest::FixedMetricLayout(doc));
  ASSERT_FALSE(dump.empty());
  std::string stored = dir + page + ".boxes.txt";
  const char* update = std::getenv("QV_UPDATE_GOLDEN");
  if (update && std::string(update) == "1") {
    std::ofstream(stored, std::ios::binary) << dump;
    GTEST_SKIP() << "rewrote " << stored;
  }
  std::ifstream in(stored, std::ios::binary);
  ASSERT_TRUE(in) << stored << " is missing; QV_UPDATE_GOLDEN=1 writes it";
  std::stringstream expected;
  expected << in.rdbuf();
  // The first line that differs says where; the whole dump follows for the rest.
  std::vector<std::string> want = Lines(expected.str()), got = Lines(dump);
  for (size_t i = 0; i < std::max(want.size(), got.size()); ++i) {
    std::string w = i < want.size() ? want[i] : "(end)", g = i < got.size() ? got[i] : "(end)";
    if (w != g) {
      ADD_FAILURE() << page << ".boxes.txt line " << i + 1 << "\n  stored: " << w << "\n  now:    " << g
                    << "\nwhole dump now:\n"
                    << dump;
      break;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Pages, LayoutBoxTree,
                         ::testing::Values("docs", "flow", "form", "japanese", "manual", "positioned", "retro", "tables"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
