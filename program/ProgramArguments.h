#pragma once
// ProgramArguments: the command line of the editor's program. The program's own options come
// first to it (--headless, --reset-settings, --screenshot FILE); every other argument goes on
// to the application, which opens the first plain one and takes one beginning with '-' as a
// flag. A page whose name begins with '-' must not become a flag, so an argument that names
// an existing file is a page, and every argument after "--" is a page whatever it looks like;
// such a page goes on as "./-name", which the application reads as the same file.
//
// Threads: the main thread, before the application starts.
#include <string>
#include <vector>

struct ProgramArguments {
  bool headless = false;
  bool resetSettings = false;
  std::string screenshot;
  // What the application parses: pages and its own flags, in their order.
  std::vector<std::u16string> application;
  // Why the command line cannot be used (empty when it can).
  std::string error;

  static ProgramArguments Parse(const std::vector<std::string>& args);
};
