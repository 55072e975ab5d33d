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
  // Comment lines and lines the reader could not read in the key's section of the file, as
  // they were: written back after the values so that nobody's notes or settings are lost.
  // A value continued over several lines is one entry, its lines joined by '\n'.
  std::vector<std::string> kept;
};

std::u16string Fold(const std::u16string& name);

// Top-level keys by their folded root name ("hkey_current_user").
using Roots = std::map<std::u16string, std::unique_ptr<Key>>;

// The file's text, in UTF-8; loose are the kept lines outside any key, written first.
std::string FormatText(const Roots& roots, const std::vector<std::string>& loose);
// Reads what it can from UTF-8 text or UTF-16 text with a byte-order mark; lines it does
// not understand are kept in their key's section, or in loose outside any key.
void ParseText(const std::string& text, Roots& roots, std::vector<std::string>& loose);

}  // namespace registry
