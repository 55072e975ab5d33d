#pragma once
// The table of folder dependencies (docs/Layers.txt): each row a folder and the folders its
// files may include and its library may link besides its own. A row inside another row's folder
// (platform/win inside platform, platform/engine/dom inside platform/engine) is one of its
// layers: it names only rows beside it, and the rows outside see the whole of the outer row.
#include <set>
#include <string>
#include <vector>

namespace layers {

struct Row {
  std::string folder;
  std::set<std::string> allowed;
  int line = 0;
};

class LayerTable {
 public:
  static LayerTable Parse(const std::string& text);

  // What breaks the table's own rules: a row naming a folder not above it or not beside it,
  // two rows of one folder, a line without a colon.
  const std::vector<std::string>& Errors() const { return errors_; }
  const std::vector<Row>& Rows() const { return rows_; }
  const Row* Find(const std::string& folder) const;

  // The rows that hold a path (a file or a folder), the outermost first: platform,
  // platform/engine, platform/engine/dom for a file of the DOM. Empty outside every row.
  std::vector<const Row*> RowsHolding(const std::string& path) const;

  // Why the file or folder `from` may not use the file or folder `to` (an include, a linked
  // library), judged by the first pair of rows beside each other that hold them; empty when it
  // may, and for a `to` outside every row.
  std::string WhyNot(const std::string& from, const std::string& to) const;

  // Why a file stands in no row: outside every row, or in a sub-folder of a row whose layers
  // are rows of their own but none of them. Empty when a row holds it.
  std::string WhyNoRow(const std::string& path) const;

  // The folder a qv_ library is built from: qv_foundation is foundation, qv_platform_engine is
  // platform/engine (platform/<name> for any qv_platform_<name>). Empty for a name that is no
  // folder's library (qv_library, a test program).
  std::string FolderOfLibrary(const std::string& library) const;

 private:
  // The row holding the row of `folder` (its longest row folder that holds it); empty at the top.
  std::string OuterOf(const std::string& folder) const;
  bool HasLayers(const std::string& folder) const;

  std::vector<Row> rows_;
  std::vector<std::string> errors_;
};

// Whether `path` is `folder` or lies inside it.
bool IsInside(const std::string& path, const std::string& folder);

}  // namespace layers
