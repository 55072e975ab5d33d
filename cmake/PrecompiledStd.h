#pragma once
// The standard library headers most of the tree reads, precompiled once for all libraries:
// they take longer to read than most of our own files take to compile.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>
