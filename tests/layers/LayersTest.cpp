// The folders link in one order: every #include of the tree and every library a folder's
// CMakeLists.txt links must be allowed by the table of folder dependencies (docs/Layers.txt),
// whose rows name only folders listed above them, so no two libraries can reach each other.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/TestRegex.h"

namespace {

namespace fs = std::filesystem;

// One row of the table: a folder and the folders its files may include besides its own.
struct Row {
  std::string folder;
  std::set<std::string> allowed;
  int line = 0;
};

struct Table {
  std::vector<Row> rows;
  std::vector<std::string> errors;  // rows that break the table's own rules

  const Row* Find(const std::string& folder) const {
    for (const Row& row : rows)
      if (row.folder == folder) return &row;
    return nullptr;
  }

  // The row a path belongs to: the longest folder of the table that holds it; every folder
  // under platform/ is "platform". Empty when no row holds it.
  std::string FolderOf(const std::string& path) const {
    if (path.rfind("platform/", 0) == 0) return "platform";
    std::string best;
    for (const Row& row : rows)
      if (path.rfind(row.folder + "/", 0) == 0 && row.folder.size() > best.size()) best = row.folder;
    return best;
  }

  // qv_foundation names foundation, qv_platform_engine the platform; empty for a name
  // that is no folder's library (qv_library, a test program).
  std::string FolderOfLibrary(const std::string& library) const {
    if (library.rfind("qv_platform_", 0) == 0) return "platform";
    for (const Row& row : rows) {
      std::string name = "qv_" + row.folder;
      std::replace(name.begin(), name.end(), '/', '_');
      if (name == library) return row.folder;
    }
    return {};
  }
};

Table ParseTable(const std::string& text) {
  Table table;
  std::istringstream in(text);
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (line.empty() || line[0] == '#') continue;
    const size_t colon = line.find(':');
    if (colon == std::string::npos) {
      table.errors.push_back("line " + std::to_string(number) + " has no colon");
      continue;
    }
    Row row{line.substr(0, colon), {}, number};
    std::istringstream names(line.substr(colon + 1));
    for (std::string name; names >> name;) {
      if (!table.Find(name)) table.errors.push_back(row.folder + " names " + name + ", which is not above it");
      row.allowed.insert(name);
    }
    if (table.Find(row.folder)) table.errors.push_back(row.folder + " has two rows");
    table.rows.push_back(row);
  }
  return table;
}

// The #include "…" lines of a source text with their line numbers; headers without a folder
// are the including file's neighbours.
std::vector<std::pair<int, std::string>> IncludesOf(const std::string& text) {
  std::vector<std::pair<int, std::string>> found;
  std::istringstream in(text);
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    size_t at = line.find_first_not_of(" \t");
    if (at == std::string::npos || line[at] != '#') continue;
    at = line.find_first_not_of(" \t", at + 1);
    if (at == std::string::npos || line.compare(at, 7, "include") != 0) continue;
    at = line.find_first_not_of(" \t", at + 7);
    if (at == std::string::npos || line[at] != '"') continue;
    const size_t end = line.find('"', at + 1);
    if (end == std::string::npos) continue;
    const std::string header = line.substr(at + 1, end - at - 1);
    if (header.find('/') != std::string::npos) found.emplace_back(number, header);
  }
  return found;
}

// What is wrong with one file (its path from the root) and its text: a folder without a row,
// or an include the row does not allow.
std::vector<std::string> CheckFile(const Table& table, const std::string& path, const std::string& text) {
  std::vector<std::string> wrong;
  const std::string folder = table.FolderOf(path);
  const Row* row = folder.empty() ? nullptr : table.Find(folder);
  if (!row) return {path + ": its folder has no row in docs/Layers.txt"};
  for (const auto& [line, header] : IncludesOf(text)) {
    const std::string target = table.FolderOf(header);
    if (target.empty() || target == folder || row->allowed.count(target)) continue;
    wrong.push_back(path + ":" + std::to_string(line) + " includes " + header + ", but " + folder +
                    " may not include " + target);
  }
  return wrong;
}

// What is wrong with a folder's CMakeLists.txt: a qv_ library it names that its row does not
// allow (its own library apart).
std::vector<std::string> CheckLibraries(const Table& table, const std::string& folder, const std::string& text) {
  std::vector<std::string> wrong;
  const Row* row = table.Find(folder);
  for (const auto& match : testregex::FindAll(text, R"(\bqv_[a-z_]+)")) {
    const std::string& name = match[0];
    const std::string target = table.FolderOfLibrary(name);
    if (target.empty() || target == folder || (row && row->allowed.count(target))) continue;
    wrong.push_back(folder + "/CMakeLists.txt links " + name + ", but " + folder + " may not use " + target);
  }
  return wrong;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

const fs::path kRoot = QV_SOURCE_DIR;

Table TheTable() { return ParseTable(ReadFile(kRoot / "docs" / "Layers.txt")); }

// The tree's sources: every .h and .cpp outside the tests, benchmarks, fuzz targets and build
// folders, by their path from the root.
std::vector<std::string> TreeSources() {
  std::vector<std::string> paths;
  for (const fs::directory_entry& top : fs::directory_iterator(kRoot)) {
    const std::string name = top.path().filename().string();
    if (!top.is_directory() || name[0] == '.' || name.rfind("build", 0) == 0 || name == "tests" || name == "bench" ||
        name == "fuzz")
      continue;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(top.path())) {
      const std::string extension = entry.path().extension().string();
      if (entry.is_regular_file() && (extension == ".h" || extension == ".cpp"))
        paths.push_back(fs::relative(entry.path(), kRoot).generic_string());
    }
  }
  std::sort(paths.begin(), paths.end());
  return paths;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

const char kSmallTable[] =
    "# a comment\n"
    "platform:\n"
    "text: platform\n"
    "foundation: platform text\n"
    "design: platform text foundation\n"
    "app: platform text foundation design\n";

TEST(Layers, TheCheckRefusesAnIncludeUpwardsOrAcrossAndAllowsWhatTheRowNames) {
  const Table table = ParseTable(kSmallTable);
  ASSERT_TRUE(table.errors.empty()) << Joined(table.errors);
  struct Case {
    const char* path;
    const char* include;
    bool allowed;
  } cases[] = {
      {"design/DesignView.cpp", "foundation/Settings.h", true},
      {"design/DesignView.cpp", "platform/engine/dom/Document.h", true},
      {"design/DesignView.cpp", "design/DRange.h", true},
      {"design/DesignView.cpp", "app/MainFrame.h", false},  // the frame is above the views
      {"foundation/HtmlFile.cpp", "app/MainFrame.h", false},
      {"foundation/HtmlFile.cpp", "design/DesignView.h", false},
      {"app/MainFrame.cpp", "foundation/Settings.h", true},
      {"app/MainFrame.cpp", "design/DesignView.h", true},
      {"text/HtmlStr.cpp", "design/DRange.h", false},
      {"platform/win/Window.cpp", "text/HtmlStr.h", false},  // the platform includes no editor folder
      {"platform/mfc/Wnd.cpp", "platform/engine/dom/Document.h", true},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> wrong =
        CheckFile(table, c.path, std::string("// x\n#include <vector>\n#include \"") + c.include + "\"\n");
    EXPECT_EQ(wrong.empty(), c.allowed) << c.path << " -> " << c.include << "\n" << Joined(wrong);
    if (!c.allowed && !wrong.empty()) EXPECT_NE(wrong[0].find(std::string(c.path) + ":3 "), std::string::npos);
  }
  EXPECT_FALSE(CheckFile(table, "widgets/MyRect.cpp", "").empty()) << "a folder without a row";
}

TEST(Layers, ATableRowMayNameOnlyFoldersAboveIt) {
  EXPECT_FALSE(ParseTable("text: platform\nplatform:\n").errors.empty()) << "platform named before its row";
  EXPECT_FALSE(ParseTable("platform:\ntext: platform design\ndesign: platform text\n").errors.empty());
  EXPECT_FALSE(ParseTable("platform:\nplatform:\n").errors.empty()) << "two rows";
  EXPECT_FALSE(ParseTable("platform\n").errors.empty()) << "no colon";
  EXPECT_TRUE(ParseTable(kSmallTable).errors.empty());
}

TEST(Layers, TheLibraryCheckRefusesALinkTheRowDoesNotAllow) {
  const Table table = ParseTable(kSmallTable);
  EXPECT_TRUE(CheckLibraries(table, "design", "qv_library(qv_design LIBS qv_foundation qv_platform_mfc)").empty());
  EXPECT_TRUE(CheckLibraries(table, "app", "qv_library(qv_app EXCLUDE foundation LIBS qv_design qv_text)").empty());
  EXPECT_FALSE(CheckLibraries(table, "design", "qv_library(qv_design LIBS qv_app qv_text)").empty());
  EXPECT_FALSE(CheckLibraries(table, "foundation", "qv_library(qv_foundation LIBS qv_design)").empty());
}

TEST(Layers, TheTreesTableListsEveryFolderBelowTheOnesThatUseIt) {
  const Table table = TheTable();
  EXPECT_TRUE(table.errors.empty()) << Joined(table.errors);
  EXPECT_GT(table.rows.size(), 10u);
  EXPECT_EQ(table.rows.front().folder, "platform");
}

TEST(Layers, EveryIncludeOfTheTreeFollowsTheTable) {
  const Table table = TheTable();
  const std::vector<std::string> sources = TreeSources();
  ASSERT_GT(sources.size(), 500u) << "the tree was not found at " << kRoot;
  std::vector<std::string> wrong;
  for (const std::string& path : sources)
    for (const std::string& fault : CheckFile(table, path, ReadFile(kRoot / path))) wrong.push_back(fault);
  EXPECT_TRUE(wrong.empty()) << Joined(wrong);
}

TEST(Layers, EveryFoldersLibraryLinksOnlyWhatTheTableAllows) {
  const Table table = TheTable();
  int checked = 0;
  std::vector<std::string> wrong;
  for (const Row& row : table.rows) {
    const fs::path lists = kRoot / row.folder / "CMakeLists.txt";
    if (row.folder == "platform" || !fs::exists(lists)) continue;
    ++checked;
    for (const std::string& fault : CheckLibraries(table, row.folder, ReadFile(lists))) wrong.push_back(fault);
  }
  EXPECT_GT(checked, 10);
  EXPECT_TRUE(wrong.empty()) << Joined(wrong);
}

// The rendering engine's layers (the platform/engine/... rows): every engine file includes only
// its own folder, the engine folders its row names, and folders outside the engine.
constexpr char kEngine[] = "platform/engine/";

bool IsEngineRow(const std::string& folder) { return folder.rfind(kEngine, 0) == 0; }

// The engine row holding a path (its longest folder); empty for a path outside the engine's rows.
std::string EngineFolderOf(const Table& table, const std::string& path) {
  std::string best;
  for (const Row& row : table.rows)
    if (IsEngineRow(row.folder) && path.rfind(row.folder + "/", 0) == 0 && row.folder.size() > best.size())
      best = row.folder;
  return best;
}

std::vector<std::string> CheckEngineFile(const Table& table, const std::string& path, const std::string& text) {
  const std::string folder = EngineFolderOf(table, path);
  if (folder.empty()) {
    // Files of the engine's own folder (its CMakeLists) stand above the layers; any file deeper needs a row.
    if (path.find('/', sizeof(kEngine) - 1) == std::string::npos) return {};
    return {path + ": its engine folder has no row in docs/Layers.txt"};
  }
  const Row* row = table.Find(folder);
  std::vector<std::string> wrong;
  for (const auto& [line, header] : IncludesOf(text)) {
    const std::string target = EngineFolderOf(table, header);
    if (target.empty() || target == folder || row->allowed.count(target)) continue;
    wrong.push_back(path + ":" + std::to_string(line) + " includes " + header + ", but " + folder +
                    " may not include " + target);
  }
  return wrong;
}

const char kEngineTable[] =
    "platform:\n"
    "platform/engine/dom:\n"
    "platform/engine/style: platform/engine/dom\n"
    "platform/engine/layout: platform/engine/dom platform/engine/style\n"
    "platform/engine/host: platform/engine/dom platform/engine/style platform/engine/layout\n";

TEST(Layers, AnEngineFileIncludesNoEngineFolderAboveItsOwn) {
  const Table table = ParseTable(kEngineTable);
  ASSERT_TRUE(table.errors.empty()) << Joined(table.errors);
  struct Case {
    const char* path;
    const char* include;
    bool allowed;
  } cases[] = {
      {"platform/engine/dom/Node.cpp", "platform/engine/dom/Document.h", true},
      {"platform/engine/dom/Node.cpp", "platform/engine/style/Cascade.h", false},  // the DOM is the lowest
      {"platform/engine/dom/Node.cpp", "platform/engine/host/PageHost.h", false},
      {"platform/engine/dom/Node.cpp", "platform/com/ComPtr.h", true},  // the platform outside the engine
      {"platform/engine/style/Cascade.cpp", "platform/engine/dom/Element.h", true},
      {"platform/engine/style/Cascade.cpp", "platform/engine/layout/LayoutView.h", false},
      {"platform/engine/layout/LayoutView.cpp", "platform/engine/style/BoxStyle.h", true},
      {"platform/engine/layout/LayoutView.cpp", "platform/engine/host/PageHost.h", false},
      {"platform/engine/host/PageHost.cpp", "platform/engine/layout/LayoutView.h", true},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> wrong =
        CheckEngineFile(table, c.path, std::string("// x\n#include <vector>\n#include \"") + c.include + "\"\n");
    EXPECT_EQ(wrong.empty(), c.allowed) << c.path << " -> " << c.include << "\n" << Joined(wrong);
    if (!c.allowed && !wrong.empty()) EXPECT_NE(wrong[0].find(std::string(c.path) + ":3 "), std::string::npos);
  }
  EXPECT_FALSE(CheckEngineFile(table, "platform/engine/paint/Painter.cpp", "").empty()) << "an engine folder without a row";
  EXPECT_TRUE(CheckEngineFile(table, "platform/engine/CMakeLists.txt", "").empty());
}

TEST(Layers, EveryIncludeOfTheEngineFollowsItsLayers) {
  const Table table = TheTable();
  int rows = 0;
  for (const Row& row : table.rows) rows += IsEngineRow(row.folder);
  EXPECT_GE(rows, 6) << "the engine's layers are missing from docs/Layers.txt";
  std::vector<std::string> wrong;
  int checked = 0;
  for (const std::string& path : TreeSources()) {
    if (path.rfind(kEngine, 0) != 0) continue;
    ++checked;
    for (const std::string& fault : CheckEngineFile(table, path, ReadFile(kRoot / path))) wrong.push_back(fault);
  }
  EXPECT_GT(checked, 150) << "the engine's sources were not found";
  EXPECT_TRUE(wrong.empty()) << Joined(wrong);
}

}  // namespace
