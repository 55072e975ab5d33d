#include "tests/layers/LayerTable.h"

#include <algorithm>
#include <sstream>

namespace layers {

bool IsInside(const std::string& path, const std::string& folder) {
  return path.size() >= folder.size() && path.compare(0, folder.size(), folder) == 0 &&
         (path.size() == folder.size() || path[folder.size()] == '/');
}

LayerTable LayerTable::Parse(const std::string& text) {
  LayerTable table;
  std::istringstream in(text);
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (line.empty() || line[0] == '#') continue;
    const size_t colon = line.find(':');
    if (colon == std::string::npos) {
      table.errors_.push_back("line " + std::to_string(number) + " has no colon");
      continue;
    }
    Row row{line.substr(0, colon), {}, number};
    std::istringstream names(line.substr(colon + 1));
    for (std::string name; names >> name;) {
      if (!table.Find(name)) table.errors_.push_back(row.folder + " names " + name + ", which is not above it");
      row.allowed.insert(name);
    }
    if (table.Find(row.folder)) table.errors_.push_back(row.folder + " has two rows");
    table.rows_.push_back(row);
  }
  // Only once every row is known is it clear which row holds which: a row naming a folder
  // inside another row, or outside its own, would compare layers of different floors.
  for (const Row& row : table.rows_)
    for (const std::string& name : row.allowed)
      if (table.Find(name) && table.OuterOf(name) != table.OuterOf(row.folder))
        table.errors_.push_back(row.folder + " names " + name + ", which is not beside it");
  return table;
}

const Row* LayerTable::Find(const std::string& folder) const {
  for (const Row& row : rows_)
    if (row.folder == folder) return &row;
  return nullptr;
}

std::string LayerTable::OuterOf(const std::string& folder) const {
  std::string best;
  for (const Row& row : rows_)
    if (row.folder != folder && IsInside(folder, row.folder) && row.folder.size() > best.size()) best = row.folder;
  return best;
}

bool LayerTable::HasLayers(const std::string& folder) const {
  return std::any_of(rows_.begin(), rows_.end(), [&](const Row& row) { return OuterOf(row.folder) == folder; });
}

std::vector<const Row*> LayerTable::RowsHolding(const std::string& path) const {
  std::vector<const Row*> holding;
  for (const Row& row : rows_)
    if (IsInside(path, row.folder)) holding.push_back(&row);
  std::sort(holding.begin(), holding.end(),
            [](const Row* a, const Row* b) { return a->folder.size() < b->folder.size(); });
  return holding;
}

std::string LayerTable::WhyNot(const std::string& from, const std::string& to) const {
  const std::vector<const Row*> source = RowsHolding(from);
  const std::vector<const Row*> target = RowsHolding(to);
  for (size_t i = 0; i < source.size() && i < target.size(); ++i) {
    if (source[i] == target[i]) continue;
    // The first rows that differ stand beside each other, inside the same outer row.
    if (source[i]->allowed.count(target[i]->folder)) return {};
    return source[i]->folder + " may not use " + target[i]->folder;
  }
  return {};
}

std::string LayerTable::WhyNoRow(const std::string& path) const {
  const std::vector<const Row*> holding = RowsHolding(path);
  if (holding.empty()) return "its folder has no row in docs/Layers.txt";
  const std::string& deepest = holding.back()->folder;
  if (!HasLayers(deepest)) return {};
  // The row's layers are rows of their own: a file stands either in one of them or in a folder
  // above them (the engine's CMakeLists.txt above its DOM, style and layout).
  const std::string folder = path.substr(0, path.rfind('/'));
  for (const Row& row : rows_)
    if (OuterOf(row.folder) == deepest && IsInside(row.folder, folder)) return {};
  return "its folder has no row of its own among the layers of " + deepest + " in docs/Layers.txt";
}

std::string LayerTable::FolderOfLibrary(const std::string& library) const {
  for (const Row& row : rows_) {
    std::string name = "qv_" + row.folder;
    std::replace(name.begin(), name.end(), '/', '_');
    if (name == library) return row.folder;
  }
  const std::string platform = "qv_platform_";
  if (library.rfind(platform, 0) == 0) return "platform/" + library.substr(platform.size());
  return {};
}

}  // namespace layers
