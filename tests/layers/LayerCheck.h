#pragma once
// A source tree checked against the table of folder dependencies: every include of every file
// the sources read, every qv_ library a row's folder links, and the order in which the root
// CMakeLists.txt adds the folders.
#include <string>
#include <vector>

#include "tests/layers/LayerTable.h"
#include "tests/layers/SourceTree.h"

namespace layers {

// One #include line: its number, '"' or '<', and the header as written.
struct Include {
  int line = 0;
  char form = '"';
  std::string header;
};

std::vector<Include> IncludesOf(const std::string& text);

class LayerCheck {
 public:
  // Both must outlive the check.
  LayerCheck(const LayerTable& table, const SourceTree& tree);

  // The path from the root of the file an include of `includer` lands on, as the compiler finds
  // it with the root as the one include folder: a quoted header beside the including file first,
  // then from the root; a header in angle brackets from the root when it names a folder of the
  // tree or the table. Empty for a header outside the tree (the standard library, a system one).
  std::string Resolve(const std::string& includer, const Include& include) const;

  // The files whose includes are read: every C and C++ file, and every file they include
  // whatever its name (an .inc table, a .def list), by their paths.
  std::vector<std::string> Sources() const;

  // The faults of one file: its folder has no row, or an include lands in a folder its row may
  // not use.
  std::vector<std::string> CheckFile(const std::string& path, const std::string& text) const;

  // The faults of the CMakeLists.txt of a row's folder: a qv_ library its row may not use.
  std::vector<std::string> CheckLibraries(const std::string& folder, const std::string& text) const;

  // The faults of the root CMakeLists.txt's QV_FOLDERS: a folder without a row, or one listed
  // after a folder that may use it (the list adds the folders lowest first).
  std::vector<std::string> CheckBuildOrder(const std::string& text) const;

  // Every fault of the table and of the tree.
  std::vector<std::string> CheckTree() const;

 private:
  bool IsTreeFolder(const std::string& top) const;

  const LayerTable& table_;
  const SourceTree& tree_;
};

}  // namespace layers
