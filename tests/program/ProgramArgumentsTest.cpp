// The program's command line: its own options, and pages whose names look like options.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "program/ProgramArguments.h"

namespace {

namespace fs = std::filesystem;

struct ProgramArgumentsCase {
  const char* name;
  std::vector<std::string> args;
  std::vector<std::u16string> application;
  bool headless;
  std::string screenshot;
};

TEST(ProgramArguments, PagesThatLookLikeOptionsStayPages) {
  // The pages exist in the directory the command line is read in.
  char pattern[] = "/tmp/qv-args-XXXXXX";
  const fs::path folder = ::mkdtemp(pattern);
  const fs::path previous = fs::current_path();
  fs::current_path(folder);
  for (const char* page : {"-dash.html", "--headless", "-browse.htm"}) std::ofstream(page) << "<p>x</p>";
  const std::vector<ProgramArgumentsCase> cases = {
      {"a page", {"a.html"}, {u"a.html"}, false, ""},
      {"an existing page named with a dash", {"-dash.html"}, {u"./-dash.html"}, false, ""},
      {"a flag that names no file", {"-browse", "a.html"}, {u"-browse", u"a.html"}, false, ""},
      {"a page named like a flag", {"-browse.htm"}, {u"./-browse.htm"}, false, ""},
      {"after -- everything is a page", {"--", "-missing.html", "--headless"}, {u"./-missing.html", u"./--headless"}, false, ""},
      {"options before --", {"--headless", "--screenshot", "p.png", "--", "-dash.html"}, {u"./-dash.html"}, true, "p.png"},
      // The program's own options stay options, even where a file has their name.
      {"an option a file is named after", {"--headless", "-dash.html"}, {u"./-dash.html"}, true, ""},
      {"a Japanese page", {"見本.html"}, {u"見本.html"}, false, ""},
  };
  for (const ProgramArgumentsCase& c : cases) {
    SCOPED_TRACE(c.name);
    const ProgramArguments parsed = ProgramArguments::Parse(c.args);
    EXPECT_EQ(parsed.application, c.application);
    EXPECT_EQ(parsed.headless, c.headless);
    EXPECT_EQ(parsed.screenshot, c.screenshot);
    EXPECT_TRUE(parsed.error.empty()) << parsed.error;
  }
  EXPECT_FALSE(ProgramArguments::Parse({"--screenshot"}).error.empty());
  fs::current_path(previous);
  fs::remove_all(folder);
}

}  // namespace
