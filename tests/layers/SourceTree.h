#pragma once
// The files of a source tree by their path from its root ("design/DesignView.cpp"), with their
// text: the real tree read from disk, or a small one made up by a test.
#include <filesystem>
#include <map>
#include <string>

namespace layers {

using SourceTree = std::map<std::string, std::string>;

// Every file of the folders at the root that hold the program's sources: not the tests,
// benchmarks and fuzz targets (which sit above everything), build folders or hidden ones. The
// root's own files are read too (its CMakeLists.txt lists the folders in build order).
SourceTree ReadSourceTree(const std::filesystem::path& root);

}  // namespace layers
