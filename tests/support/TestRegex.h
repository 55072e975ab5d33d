#pragma once
// Regular expressions for the tests, behind plain functions: <regex> takes longer to read and
// instantiate than most test files take to compile, so only TestRegex.cpp includes it.
// Patterns are ECMAScript, as std::regex reads them.
#include <string>
#include <vector>

namespace testregex {

// Whether the pattern matches somewhere in the text.
bool Search(const std::string& text, const std::string& pattern);

// Whether the pattern matches a beginning of the text (not necessarily all of it), with case
// ignored when asked.
bool MatchesAtStart(const std::string& text, const std::string& pattern, bool ignoreCase = false);

// The text with every match replaced by the format ("$1" names a group, as in std::regex_replace).
std::string Replace(const std::string& text, const std::string& pattern, const std::string& format);

// Every match in the order found: the whole match, then each group of the pattern ("" for a
// group that took no part in the match).
std::vector<std::vector<std::string>> FindAll(const std::string& text, const std::string& pattern);

}  // namespace testregex
