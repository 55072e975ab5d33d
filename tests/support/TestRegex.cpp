/*
 * Searches, replaces and collects regex matches for tests, with every pattern passed as a string
 * and its compiled form fetched from one per-thread cache.
 */
#include "tests/support/TestRegex.h"

#include <map>
#include <regex>
#include <utility>

namespace testregex {

namespace {

// A pattern is compiled once per thread: property tests match the same few patterns against
// thousands of texts. Each thread keeps its own table, so no lock is needed.
const std::regex& Compiled(const std::string& pattern, bool ignoreCase) {
  thread_local std::map<std::pair<std::string, bool>, std::regex> compiled;
  auto key = std::make_pair(pattern, ignoreCase);
  auto found = compiled.find(key);
  if (found == compiled.end()) {
    const auto flags = ignoreCase ? std::regex::ECMAScript | std::regex::icase : std::regex::ECMAScript;
    found = compiled.emplace(std::move(key), std::regex(pattern, flags)).first;
  }
  // Map entries never move and none is erased, so the reference stays good while later patterns
  // are added, until the thread ends.
  return found->second;
}

}  // namespace

bool Search(const std::string& text, const std::string& pattern) {
  return std::regex_search(text, Compiled(pattern, false));
}

// The match must begin at the first character but may stop before the end: "a+" matches "aab", not
// "baa".
bool MatchesAtStart(const std::string& text, const std::string& pattern, bool ignoreCase) {
  return std::regex_search(text, Compiled(pattern, ignoreCase), std::regex_constants::match_continuous);
}

std::string Replace(const std::string& text, const std::string& pattern, const std::string& format) {
  return std::regex_replace(text, Compiled(pattern, false), format);
}

std::vector<std::vector<std::string>> FindAll(const std::string& text, const std::string& pattern) {
  std::vector<std::vector<std::string>> matches;
  const std::regex& compiled = Compiled(pattern, false);
  for (auto it = std::sregex_iterator(text.begin(), text.end(), compiled); it != std::sregex_iterator(); ++it) {
    std::vector<std::string> groups;
    // Group 0 is the whole match. An unmatched group becomes an empty string, so positions hold:
    // "(a)|(b)" over "ab" gives {a, a, empty} and {b, empty, b}.
    for (const auto& group : *it) groups.push_back(group.matched ? group.str() : std::string());
    matches.push_back(std::move(groups));
  }
  return matches;
}

}  // namespace testregex
