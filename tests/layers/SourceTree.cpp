/*
 * Loads a directory into a map of path to text, taking the root's own files directly and recursing
 * into the folders that pass the name filter.
 */
#include "tests/layers/SourceTree.h"

#include <fstream>
#include <iterator>

namespace layers {

namespace {

std::string ReadWhole(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

SourceTree ReadSourceTree(const std::filesystem::path& root) {
  namespace fs = std::filesystem;
  SourceTree tree;
  for (const fs::directory_entry& top : fs::directory_iterator(root)) {
    const std::string name = top.path().filename().string();
    if (top.is_regular_file()) {
      tree[name] = ReadWhole(top.path());
      continue;
    }
    // Only top-level names are tested, and "build" is a prefix: "build-debug" is skipped,
    // "design/tests" is read.
    if (!top.is_directory() || name[0] == '.' || name.rfind("build", 0) == 0 || name == "tests" || name == "bench" ||
        name == "fuzz")
      continue;
    // generic_string gives forward slashes on Windows too, so keys match across platforms.
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(top.path()))
      if (entry.is_regular_file()) tree[fs::relative(entry.path(), root).generic_string()] = ReadWhole(entry.path());
  }
  return tree;
}

}  // namespace layers
