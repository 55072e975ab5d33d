// Opening a page and saving it without an edit gives back the file's own bytes. The editor
// writes the source view's text, which it renders from the design view's page, so a few
// differences are made on purpose; each is listed below with the behaviour that causes it, and
// any other difference (a lost byte-order mark, changed line ends, re-encoded characters,
// reordered attributes, changed character references...) fails the test, every one reported.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include "tests/support/HeadlessDriver.h"
#include "tests/app/EndToEndPage.h"
#include "platform/base/Utf.h"

namespace {

namespace fs = std::filesystem;

const fs::path kSaveBytesFixtures = fs::path(QV_FIXTURES) / "app";

using Bytes = std::string;

Bytes SaveBytesReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The editor's home for one page, removed afterwards.
class SaveBytesScratch : public EndToEndScratch {
 public:
  explicit SaveBytesScratch(const std::string& page) : EndToEndScratch("qv-savebytes-" + page) {}
};

struct SaveBytesFixturePage {
  const char* file;
  int unit;  // bytes per code unit: a line ends at the unit that holds a line feed
};
const SaveBytesFixturePage kSaveBytesPages[] = {
    {"page-utf8.html", 1},     {"page-shift_jis.html", 1},   {"page-euc-jp.html", 1},
    {"page-iso-2022-jp.html", 1}, {"page-utf16le-bom.html", 2},
};

// A file's code units: bytes, or 16-bit little-endian units for a UTF-16 file.
using Units = std::u16string;

Units UnitsOf(const Bytes& bytes, int unit) {
  Units out;
  if (unit == 1) {
    for (unsigned char c : bytes) out += static_cast<char16_t>(c);
  } else {
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
      out += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8);
  }
  return out;
}

// Units as a reader can see them: printable ASCII as it stands, every other unit in hex.
std::string Shown(const Units& units) {
  std::string out;
  for (char16_t c : units) {
    if (c >= 0x20 && c < 0x7F && c != '\\') {
      out += static_cast<char>(c);
    } else {
      char hex[10];
      std::snprintf(hex, sizeof hex, c > 0xFF ? "\\u%04X" : "\\x%02X", static_cast<unsigned>(c));
      out += hex;
    }
  }
  return out;
}

bool IsBreak(char16_t c) { return c == u'\r' || c == u'\n' || c == u'\t'; }

// The allowed differences, each undone on the saved units (or, for the first, on both sides)
// before the comparison; a count of how often each was found goes to the report.
struct Allowed {
  const char* kind;
  int found = 0;
};

// Every write of the source text drops the line breaks and tabs between a tag's '>' and the
// next printable character and between a printable character and a '<': the source view lays
// the page out with breaks of its own, which are not part of the page. (Only CR, LF and tab are
// taken: an ISO-2022-JP escape is a control character too but is part of the text.)
int DropBreaksAroundTags(Units& units) {
  std::vector<bool> drop(units.size(), false);
  for (size_t i = 0; i < units.size(); ++i) {
    if (units[i] == u'>')
      for (size_t k = i + 1; k < units.size() && (units[k] == u' ' || IsBreak(units[k])); ++k) drop[k] = IsBreak(units[k]);
    if (units[i] == u'<')
      for (size_t k = i; k-- > 0 && (units[k] == u' ' || IsBreak(units[k]));) drop[k] = drop[k] || IsBreak(units[k]);
  }
  Units kept;
  int dropped = 0;
  for (size_t i = 0; i < units.size(); ++i) {
    if (drop[i]) ++dropped;
    else kept += units[i];
  }
  units = kept;
  return dropped;
}

// The source edit holds a line break inside a text as a paragraph break, which its window text
// gives back as CR LF.
int LineFeedsForParagraphBreaks(Units& saved) {
  int n = 0;
  for (size_t at = saved.find(u"\r\n"); at != Units::npos; at = saved.find(u"\r\n", at)) {
    saved.erase(at, 1);
    ++n;
  }
  return n;
}

// After a full update the source view writes the compatibility META on a line of its own under
// the TITLE of a page that has none, and the source text is what is saved.
int CompatibilityMeta(Units& saved) {
  const Units meta = u"<META content='IE=edge' http-equiv='x-ua-compatible'>";
  const size_t at = saved.find(meta);
  if (at == Units::npos) return 0;
  // The line break and indentation before it came with it.
  size_t from = at;
  while (from > 0 && (saved[from - 1] == u' ' || saved[from - 1] == u'\t')) --from;
  if (from > 0 && saved[from - 1] == u'\n') --from;
  if (from > 0 && saved[from - 1] == u'\r') --from;
  saved.erase(from, at + meta.size() - from);
  return 1;
}

// The source is rendered from the design page's tree, which holds the elements the parser
// implies where the file leaves them out (a TBODY around the rows of a TABLE).
int ImpliedTableBodies(const Units& file, Units& saved) {
  if (file.find(u"<tbody") != Units::npos) return 0;
  int n = 0;
  for (const Units tag : {Units(u"<tbody>"), Units(u"</tbody>")})
    for (size_t at = saved.find(tag); at != Units::npos; at = saved.find(tag, at)) {
      saved.erase(at, tag.size());
      ++n;
    }
  return n;
}

// The units cut before every '<' and after every '>', so that a report names the tags and texts
// that differ.
std::vector<Units> Pieces(const Units& units) {
  std::vector<Units> out(1);
  for (char16_t c : units) {
    if (c == u'<' && !out.back().empty()) out.emplace_back();
    out.back() += c;
    if (c == u'>') out.emplace_back();
  }
  if (out.back().empty()) out.pop_back();
  return out;
}

std::string KindOf(const Units& before, const Units& after) {
  auto lower = [](Units s) {
    for (char16_t& c : s)
      if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    return s;
  };
  if (lower(before) == lower(after)) return "letter case";
  auto noBlanks = [](Units s) {
    s.erase(std::remove_if(s.begin(), s.end(), [](char16_t c) { return c == u' ' || IsBreak(c); }), s.end());
    return s;
  };
  if (noBlanks(before) == noBlanks(after)) return "white space";
  Units a = before, b = after;
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  if (a == b) return "order (attributes or text moved)";
  return "changed text or character references";
}

// Every difference left, each named by its kind.
std::vector<std::string> Compare(const Units& fileUnits, const Units& savedUnits) {
  std::vector<std::string> out;
  const std::vector<Units> a = Pieces(fileUnits);
  const std::vector<Units> b = Pieces(savedUnits);
  // The longest common run of pieces; the rest reported in order.
  std::vector<std::vector<int>> common(a.size() + 1, std::vector<int>(b.size() + 1, 0));
  for (size_t i = a.size(); i-- > 0;)
    for (size_t j = b.size(); j-- > 0;)
      common[i][j] = a[i] == b[j] ? common[i + 1][j + 1] + 1 : std::max(common[i + 1][j], common[i][j + 1]);
  size_t i = 0, j = 0;
  std::vector<Units> removed, added;
  auto flush = [&] {
    const size_t paired = std::min(removed.size(), added.size());
    for (size_t k = 0; k < paired; ++k)
      out.push_back("[" + KindOf(removed[k], added[k]) + "] file: " + Shown(removed[k]) + "  saved: " + Shown(added[k]));
    for (size_t k = paired; k < removed.size(); ++k) out.push_back("[lost] " + Shown(removed[k]));
    for (size_t k = paired; k < added.size(); ++k) out.push_back("[added] " + Shown(added[k]));
    removed.clear();
    added.clear();
  };
  while (i < a.size() || j < b.size()) {
    if (i < a.size() && j < b.size() && a[i] == b[j]) {
      flush();
      ++i;
      ++j;
    } else if (j < b.size() && (i == a.size() || common[i][j + 1] >= common[i + 1][j])) {
      added.push_back(b[j++]);
    } else {
      removed.push_back(a[i++]);
    }
  }
  flush();
  return out;
}

TEST(EndToEndSaveBytes, SavingAnUneditedPageGivesBackItsBytes) {
  for (const SaveBytesFixturePage& page : kSaveBytesPages) {
    SCOPED_TRACE(page.file);
    SaveBytesScratch scratch(page.file);
    const fs::path copy = scratch.Root() / page.file;
    fs::copy_file(kSaveBytesFixtures / page.file, copy);
    const Bytes file = SaveBytesReadBytes(copy);
    {
      CHeadlessDriver driver(scratch.Home());
      ASSERT_TRUE(driver.Start({Utf8ToUtf16(copy.string())}, true));
      ASSERT_TRUE(driver.WaitReady());
      ASSERT_TRUE(driver.Save());
      driver.Close();
    }
    const Bytes saved = SaveBytesReadBytes(copy);
    if (saved == file) continue;
    Units fileUnits = UnitsOf(file, page.unit);
    Units savedUnits = UnitsOf(saved, page.unit);
    std::string report;
    if ((fileUnits.rfind(u"\uFEFF", 0) == 0) != (savedUnits.rfind(u"\uFEFF", 0) == 0))
      report += std::string("[byte-order mark] ") + (savedUnits.rfind(u"\uFEFF", 0) == 0 ? "added" : "lost") + "\n";
    Allowed allowed[] = {{"line breaks around tags"}, {"CR LF for a line break in a text"},
                         {"compatibility META"}, {"implied TBODY"}};
    allowed[0].found = DropBreaksAroundTags(fileUnits) + DropBreaksAroundTags(savedUnits);
    allowed[1].found = LineFeedsForParagraphBreaks(savedUnits);
    allowed[2].found = CompatibilityMeta(savedUnits);
    allowed[3].found = ImpliedTableBodies(fileUnits, savedUnits);
    for (const std::string& d : Compare(fileUnits, savedUnits)) report += d + "\n";
    EXPECT_TRUE(report.empty()) << report;
    std::string seen;
    for (const Allowed& a : allowed)
      if (a.found) seen += std::string(seen.empty() ? "" : ", ") + a.kind;
    std::printf("%s: allowed differences: %s\n", page.file, seen.c_str());
    EXPECT_EQ(allowed[2].found, 1) << "the page has a TITLE and no compatibility META";
  }
}

}  // namespace
