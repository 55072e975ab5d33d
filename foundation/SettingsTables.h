#pragma once
// The built-in defaults the settings store is made from. Their rows, in order, are the
// store's entries and so the order in which they are saved; they also decide which settings
// exist at all. Document-type names and texts write every blank as "%20".
//
// Threads: constant data, any thread.
#include <span>

#include "platform/base/Types.h"

struct SettingsFlagRow {
  int value;
  const char16_t* valueName;
  int bit;
  const char16_t* flagName;
};
struct SettingsNumberRow {
  const char16_t* valueName;
  int value;
};
struct SettingsDoctypeRow {
  const char16_t* valueName;
  const char16_t* displayName;
  const char16_t* doctype;
};
struct SettingsLayoutRow {
  const char16_t* valueName;
  const char16_t* ids;  // command ids joined by ",", 0 for a separator
};
struct SettingsNamedRow {
  const char16_t* valueName;
  const char16_t* value;
};
struct SettingsClassRow {
  const char16_t* label;
  const char16_t* className;
  const char16_t* css;
};
struct SettingsTagRow {
  const char16_t* tag;
  int kind;
};

std::span<const SettingsFlagRow> DownloadControlTable();   // 19 download-control flags
std::span<const SettingsNumberRow> NumberTable();          // 5 numeric settings
std::span<const SettingsDoctypeRow> DoctypeTable();        // 20 document types
std::span<const SettingsLayoutRow> ToolbarLayoutTable();   // 5 tool-bar layouts
std::span<const SettingsNamedRow> NamedStringTable();      // named texts after the two folders
std::span<const SettingsClassRow> ColorClassTable();       // 31 colouring classes
std::span<const SettingsTagRow> TagBreakTable();           // 128 tags
