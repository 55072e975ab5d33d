/*
 * Finds the places where a source tree breaks its table of folder dependencies and returns each as
 * a line of text, so an empty result means no fault. For includes, the text of a file is scanned
 * line by line, each header is resolved to a path from the root, and the table is asked whether
 * the one path may use the other. Library names and the build's folder list are turned into
 * folders and put to the same question. CheckTree runs all of these over the whole tree. Nothing
 * is changed or cached, so the checks can run in any order.
 */
#include "tests/layers/LayerCheck.h"

#include <algorithm>
#include <iterator>
#include <set>
#include <sstream>

#include "tests/support/TestRegex.h"

namespace layers {

namespace {

// The path with "." and ".." taken out; empty when it climbs out of the root.
std::string NormalPath(const std::string& path) {
  std::vector<std::string> parts;
  std::istringstream in(path);
  for (std::string part; std::getline(in, part, '/');) {
    // Empty parts come from a leading or doubled slash. Dropping them lets Resolve join a root
    // file's empty folder with a header: "/x.h" becomes "x.h".
    if (part.empty() || part == ".") continue;
    if (part != "..") {
      parts.push_back(part);
    } else if (parts.empty()) {
      // Nothing is left to go up from, so the path has left the root, even if later parts would
      // lead back in.
      return {};
    } else {
      parts.pop_back();
    }
  }
  std::string joined;
  for (const std::string& part : parts) joined += (joined.empty() ? "" : "/") + part;
  return joined;
}

std::string FolderOfFile(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

bool IsCompiled(const std::string& path) {
  static const char* const kExtensions[] = {".h",   ".hh",  ".hpp", ".hxx", ".c",   ".cc", ".cpp",
                                            ".cxx", ".inc", ".inl", ".ipp", ".tcc", ".def"};
  const size_t dot = path.rfind('.');
  // A dot with a slash after it belongs to a folder name, as in "a.b/README", and is no extension.
  if (dot == std::string::npos || path.find('/', dot) != std::string::npos) return false;
  return std::find(std::begin(kExtensions), std::end(kExtensions), path.substr(dot)) != std::end(kExtensions);
}

}  // namespace

// Reads lines without preprocessing, so an include inside an #if branch is listed whatever its
// condition.
std::vector<Include> IncludesOf(const std::string& text) {
  std::vector<Include> found;
  std::istringstream in(text);
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    size_t at = line.find_first_not_of(" \t");
    if (at == std::string::npos || line[at] != '#') continue;
    at = line.find_first_not_of(" \t", at + 1);
    // This matches the first seven letters alone, so "include_next" gets through here and is
    // dropped below, where its next character is neither a quote nor an angle bracket.
    if (at == std::string::npos || line.compare(at, 7, "include") != 0) continue;
    at = line.find_first_not_of(" \t", at + 7);
    if (at == std::string::npos || (line[at] != '"' && line[at] != '<')) continue;
    const size_t end = line.find(line[at] == '"' ? '"' : '>', at + 1);
    if (end == std::string::npos) continue;
    // For `#include "a.h"` the opening quote is at 9 and the closing one at 13, so the header is
    // the 3 characters from 10.
    found.push_back({number, line[at], line.substr(at + 1, end - at - 1)});
  }
  return found;
}

LayerCheck::LayerCheck(const LayerTable& table, const SourceTree& tree) : table_(table), tree_(tree) {}

bool LayerCheck::IsTreeFolder(const std::string& top) const {
  for (const Row& row : table_.Rows())
    if (IsInside(row.folder, top)) return true;
  // The paths are sorted, so if any path starts with "app/", the first one not below "app/" does.
  // The slash keeps "app" from matching a folder such as "apple".
  const auto after = tree_.lower_bound(top + "/");
  return after != tree_.end() && after->first.rfind(top + "/", 0) == 0;
}

std::string LayerCheck::Resolve(const std::string& includer, const Include& include) const {
  if (include.form == '"') {
    const std::string beside = NormalPath(FolderOfFile(includer) + "/" + include.header);
    // A path that starts with a dot is relative to the including file even when nothing is
    // there: from the root it would climb out of the tree.
    if (tree_.count(beside) || include.header.find('/') == std::string::npos || include.header[0] == '.') return beside;
    // The result need not exist in the tree: a header that is absent there is still judged by the
    // folder it names.
    return NormalPath(include.header);
  }
  const std::string path = NormalPath(include.header);
  if (path.empty()) return {};
  // A header without a slash is its own first part, so <vector> asks for a folder called "vector"
  // and comes out empty.
  return IsTreeFolder(path.substr(0, path.find('/'))) ? path : std::string();
}

std::vector<std::string> LayerCheck::Sources() const {
  std::vector<std::string> waiting;
  for (const auto& [path, text] : tree_)
    if (IsCompiled(path)) waiting.push_back(path);
  std::set<std::string> found(waiting.begin(), waiting.end());
  while (!waiting.empty()) {
    const std::string path = waiting.back();
    waiting.pop_back();
    for (const Include& include : IncludesOf(tree_.at(path))) {
      const std::string target = Resolve(path, include);
      // The insertion succeeds once per path, so files that include each other are read once and
      // the loop ends.
      if (tree_.count(target) && found.insert(target).second) waiting.push_back(target);
    }
  }
  return {found.begin(), found.end()};
}

std::vector<std::string> LayerCheck::CheckFile(const std::string& path, const std::string& text) const {
  // Without a row there is no rule to judge the includes by, so this is the file's one fault.
  if (const std::string why = table_.WhyNoRow(path); !why.empty()) return {path + ": " + why};
  std::vector<std::string> wrong;
  for (const Include& include : IncludesOf(text)) {
    const std::string target = Resolve(path, include);
    if (target.empty()) continue;
    if (const std::string why = table_.WhyNot(path, target); !why.empty())
      wrong.push_back(path + ":" + std::to_string(include.line) + " includes " + include.header + ", but " + why);
  }
  return wrong;
}

std::vector<std::string> LayerCheck::CheckLibraries(const std::string& folder, const std::string& text) const {
  std::vector<std::string> wrong;
  // Every qv_ word counts, including the folder's own library, which lands in the same row and
  // passes, and the command qv_library, which names no folder.
  for (const auto& match : testregex::FindAll(text, R"(\bqv_[a-z_]+)")) {
    const std::string& name = match[0];
    const std::string target = table_.FolderOfLibrary(name);
    if (target.empty()) continue;
    if (const std::string why = table_.WhyNot(folder, target); !why.empty())
      wrong.push_back(folder + "/CMakeLists.txt links " + name + ", but " + why);
  }
  return wrong;
}

std::vector<std::string> LayerCheck::CheckBuildOrder(const std::string& text) const {
  const size_t start = text.find("set(QV_FOLDERS");
  if (start == std::string::npos) return {"CMakeLists.txt sets no QV_FOLDERS"};
  std::vector<std::string> folders;
  // 14 is the length of "set(QV_FOLDERS", so reading starts just after the name.
  std::istringstream in(text.substr(start + 14));
  bool ended = false;
  for (std::string line; !ended && std::getline(in, line);) {
    std::istringstream words(line.substr(0, line.find('#')));
    for (std::string word; !ended && words >> word;) {
      ended = word.back() == ')';
      // The bracket may be joined to the last folder, as in "app)", or stand alone, in which case
      // the word is now empty and is not added.
      if (ended) word.pop_back();
      if (!word.empty()) folders.push_back(word);
    }
  }
  std::vector<std::string> wrong;
  for (size_t i = 0; i < folders.size(); ++i) {
    if (!table_.Find(folders[i])) {
      wrong.push_back("CMakeLists.txt: QV_FOLDERS lists " + folders[i] + ", which has no row in docs/Layers.txt");
      // WhyNot finds no objection to a folder outside every row, so comparing this one with the
      // others would report false order faults.
      continue;
    }
    // Each folder is compared with all those listed after it; being allowed to use a later one is
    // the fault. A folder listed twice is reported too, since a row may use itself.
    for (size_t j = i + 1; j < folders.size(); ++j)
      if (table_.Find(folders[j]) && table_.WhyNot(folders[i], folders[j]).empty())
        wrong.push_back("CMakeLists.txt: QV_FOLDERS lists " + folders[i] + " before " + folders[j] +
                        ", which it may use");
  }
  return wrong;
}

std::vector<std::string> LayerCheck::CheckTree() const {
  std::vector<std::string> wrong;
  // The table's own errors come first, then includes, libraries and the build order. The tests
  // look at the first fault, so this order matters to them.
  for (const std::string& error : table_.Errors()) wrong.push_back("docs/Layers.txt: " + error);
  for (const std::string& path : Sources())
    for (std::string& fault : CheckFile(path, tree_.at(path))) wrong.push_back(std::move(fault));
  for (const Row& row : table_.Rows()) {
    const auto lists = tree_.find(row.folder + "/CMakeLists.txt");
    if (lists == tree_.end()) continue;
    for (std::string& fault : CheckLibraries(row.folder, lists->second)) wrong.push_back(std::move(fault));
  }
  if (const auto lists = tree_.find("CMakeLists.txt"); lists != tree_.end())
    for (std::string& fault : CheckBuildOrder(lists->second)) wrong.push_back(std::move(fault));
  return wrong;
}

}  // namespace layers
