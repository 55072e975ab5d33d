#pragma once
// The registry tree in memory and its .reg text form (private to the registry).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Types.h"

namespace registry {

struct Value {
  std::u16string name;  // empty: the key's default value
  DWORD type = 0;
  std::vector<BYTE> data;
};

struct Key {
  std::u16string name;
  std::vector<Value> values;                         // in the order first written
  std::map<std::u16string, std::unique_ptr<Key>> subkeys;  // by case-folded name
};

std::u16string Fold(const std::u16string& name);

// Top-level keys by their folded root name ("hkey_current_user").
using Roots = std::map<std::u16string, std::unique_ptr<Key>>;

std::string FormatText(const Roots& roots);
// Reads what it can; lines it does not understand are skipped.
void ParseText(const std::string& text, Roots& roots);

}  // namespace registry
