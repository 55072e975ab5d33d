// Every real sheet of the fixtures (the sheet files and the STYLE elements of the fixture
// pages), listed as the CSS window lists it: saved without an edit it comes back byte for byte,
// and after one rule's declarations are edited it differs only inside that rule's block, with
// its comments, at-rules and blank lines kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/base/Utf.h"
#include "text/HtmlStr.h"
#include "text/StrArray.h"
#include "css/CssCommentScan.h"
#include "windows/CssSheetSplice.h"

namespace {

namespace fs = std::filesystem;

struct Sheet {
  std::string name;
  CString text;
};

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<Sheet> CorpusSheets() {
  std::vector<Sheet> sheets;
  std::vector<fs::path> paths;
  for (const auto& entry : fs::recursive_directory_iterator(QV_FIXTURES)) paths.push_back(entry.path());
  std::sort(paths.begin(), paths.end());
  for (const fs::path& path : paths) {
    const std::string ext = path.extension().string();
    const std::string name = fs::relative(path, QV_FIXTURES).string();
    if (ext == ".css") {
      sheets.push_back({name, CString(Utf8ToUtf16(ReadBytes(path)).c_str())});
    } else if (ext == ".html" || ext == ".htm") {
      const std::string page = ReadBytes(path);
      std::string lower = page;
      std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
      for (size_t at = lower.find("<style"); at != std::string::npos; at = lower.find("<style", at + 1)) {
        const size_t open = lower.find('>', at), close = lower.find("</style", at);
        if (open == std::string::npos || close == std::string::npos || close < open) break;
        sheets.push_back({name + " STYLE@" + std::to_string(at),
                          CString(Utf8ToUtf16(page.substr(open + 1, close - open - 1)).c_str())});
      }
    }
  }
  return sheets;
}

// The rows of a sheet as the window's upper list holds them.
std::vector<CssRow> ListedRows(const CString& text) {
  CStrArray strings;
  CHtmlStr(text).ListCssStatements(strings);
  std::vector<CssRow> rows;
  for (INT_PTR k = 0; k + 3 < strings.GetSize(); k += 4) {
    CssRow row;
    row[kColAt] = CCssListText::HeadCell(strings[k]);
    row[kColSel] = CCssListText::HeadCell(strings[k + 1]);
    row[kColRule] = CCssListText::BlockToRule(strings[k + 2]);
    row[kColComment] = strings[k + 3];
    rows.push_back(row);
  }
  return rows;
}

TEST(CssSheetSpliceCorpusTest, OneEditedRuleChangesOnlyItsOwnBlockInEveryRealSheet) {
  const std::vector<Sheet> sheets = CorpusSheets();
  ASSERT_GE(sheets.size(), 20u);
  const CString edits[] = {u"color: #a1b2c3", u"color: #a1b2c3;margin: 0 auto"};
  int edited = 0;
  for (const Sheet& sheet : sheets) {
    SCOPED_TRACE(sheet.name);
    const std::vector<CssRow> rows = ListedRows(sheet.text);
    const CCssSheetSplice splice(sheet.text);
    CString out;
    ASSERT_TRUE(splice.Splice(rows, u"\n", out));
    EXPECT_EQ(out, sheet.text) << "saved without an edit";
    // Rules spread over the sheet; a block with another inside (a rule nested in it, or an
    // at-rule the rows cannot hold) lists as no single rule of its own.
    std::vector<size_t> editable;
    for (size_t r = 0; r < rows.size(); ++r)
      if (!rows[r][kColRule].IsEmpty() && rows[r][kColRule].Find(u'{') < 0) editable.push_back(r);
    const size_t step = std::max<size_t>(1, editable.size() / 6);
    for (size_t e = 0; e < editable.size(); e += step) {
      const size_t r = editable[e];
      for (const CString& edit : edits) {
        SCOPED_TRACE(Utf16ToUtf8((rows[r][kColSel] + u" { " + rows[r][kColRule] + u" } -> " + edit).GetString()));
        std::vector<CssRow> changed = rows;
        changed[r][kColRule] = edit;
        ASSERT_TRUE(splice.Splice(changed, u"\n", out));
        ++edited;
        const std::u16string before = sheet.text.GetString(), after = out.GetString();
        size_t prefix = 0;
        while (prefix < before.size() && prefix < after.size() && before[prefix] == after[prefix]) ++prefix;
        size_t suffix = 0;
        while (suffix + prefix < before.size() && suffix + prefix < after.size() &&
               before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
          ++suffix;
        const std::u16string was = before.substr(prefix, before.size() - suffix - prefix);
        const std::u16string now = after.substr(prefix, after.size() - suffix - prefix);
        // The change stays inside one block...
        EXPECT_EQ(was.find_first_of(u"{}"), std::u16string::npos) << Utf16ToUtf8(was);
        EXPECT_EQ(now.find_first_of(u"{}"), std::u16string::npos) << Utf16ToUtf8(now);
        // ...the edited rule's, whose declarations it replaced...
        const size_t open = before.rfind(u'{', prefix ? prefix - 1 : 0);
        size_t close = before.find(u'}', before.size() - suffix);
        if (close == std::u16string::npos) close = before.size();
        ASSERT_NE(open, std::u16string::npos);
        std::vector<int> places;
        const CString inside = CCssCommentScan::WithoutComments(CString(before.substr(open + 1, close - open - 1)), places);
        EXPECT_EQ(Utf16ToUtf8(inside.GetString()), Utf16ToUtf8(rows[r][kColRule].GetString()));
        const size_t written = after.find(u"#a1b2c3", open);
        EXPECT_LT(written, after.size() - (before.size() - close)) << "the new declarations are in the block";
        // ...and keeps every comment the sheet had.
        for (const CString& comment : CCssCommentScan::CommentsOf(sheet.text))
          EXPECT_GE(out.Find(comment.GetString()), 0) << Utf16ToUtf8(comment.GetString());
      }
    }
  }
  EXPECT_GT(edited, 100);
}

}  // namespace
