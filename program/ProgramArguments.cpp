/*
 * Walks the arguments once: the program's own options set fields, and what is left goes on to the
 * application as UTF-16 in its original order. The tests run from option names to file names, so a
 * file called "--headless" counts as a page only after "--".
 */
#include "program/ProgramArguments.h"

#include <sys/stat.h>

#include "platform/base/Utf.h"

namespace {

bool NamesExistingFile(const std::string& name) {
  struct stat info {};
  return ::stat(name.c_str(), &info) == 0;
}

// A page as the application must be given it: a name beginning with '-' would be a flag.
std::u16string AsPage(const std::string& name) { return Utf8ToUtf16(name[0] == '-' ? "./" + name : name); }

}  // namespace

ProgramArguments ProgramArguments::Parse(const std::vector<std::string>& args) {
  ProgramArguments parsed;
  bool options = true;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (!options || arg.empty() || arg[0] != '-') {
      parsed.application.push_back(arg.empty() ? std::u16string() : AsPage(arg));
    } else if (arg == "--") {
      options = false;
    } else if (arg == "--headless") {
      parsed.headless = true;
    } else if (arg == "--reset-settings") {
      parsed.resetSettings = true;
    } else if (arg == "--screenshot") {
      if (i + 1 >= args.size()) {
        parsed.error = "--screenshot needs the name of the picture to write";
        return parsed;
      }
      // The next argument is taken whatever it looks like: "--screenshot --headless" names a
      // picture "--headless" and leaves headless false.
      parsed.screenshot = args[++i];
    } else if (NamesExistingFile(arg)) {
      parsed.application.push_back(AsPage(arg));
    } else {
      parsed.application.push_back(Utf8ToUtf16(arg));
    }
  }
  return parsed;
}
