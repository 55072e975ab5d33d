// The settings file: most of the store written as lines of text at each confirmation of the
// settings dialog, and read back into the store on request.
//
// Lines, each ended by CR LF, UTF-8 (the narrow character set here): one per download-control
// flag and per number ("name value"), per document type ("name display doctype", blanks
// written as "%20"), per tool-bar layout ("name id,id,...") and per window ("[ key l,t,r,b").
#include <vector>

#include "foundation/HtmlFile.h"
#include "foundation/Settings.h"

namespace {

constexpr int kMaxToken = 1000;

// The blank-separated tokens of a line, as "%s" scans read them (each cut at 1000 characters).
std::vector<CString> Tokens(const CString& line, size_t wanted) {
  std::vector<CString> tokens;
  const std::u16string& s = line.str();
  size_t at = 0;
  while (tokens.size() < wanted) {
    while (at < s.size() && (s[at] == u' ' || s[at] == u'\t' || s[at] == u'\r' || s[at] == u'\n')) ++at;
    if (at >= s.size()) break;
    const size_t start = at;
    while (at < s.size() && !(s[at] == u' ' || s[at] == u'\t' || s[at] == u'\r' || s[at] == u'\n')) ++at;
    tokens.emplace_back(CString(s.data() + start, static_cast<int>(std::min<size_t>(at - start, kMaxToken))));
  }
  return tokens;
}

// A whole token that "%d" reads: an optional sign and digits, anything after them ignored.
bool ScanInt(const CString& token, int& value) {
  const std::u16string& s = token.str();
  size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) negative = s[i++] == u'-';
  if (i >= s.size() || s[i] < u'0' || s[i] > u'9') return false;
  long long number = 0;
  for (; i < s.size() && s[i] >= u'0' && s[i] <= u'9'; ++i)
    if (number < 0x80000000LL) number = number * 10 + (s[i] - u'0');
  if (negative) number = -number;
  if (number > 0x7FFFFFFFLL) number = 0x7FFFFFFFLL;
  if (number < -0x80000000LL) number = -0x80000000LL;
  value = static_cast<int>(number);
  return true;
}

}  // namespace

CString A_settings::settings_data4::ToIniText() const { return valueName + u" " + ToRegistryText(); }

void A_settings::ExportIni() {
  CString text;
  for (const settings_data1& flag : *this) text.AppendFormat(u"%s %d\r\n", flag.valueName.GetString(), flag.value);
  for (const settings_data2& number : numbers)
    text.AppendFormat(u"%s %d\r\n", number.valueName.GetString(), number.value);
  for (const settings_data3& doctype : doctypes)
    text += doctype.valueName + u" " + doctype.displayName + u" " + doctype.doctype + u"\r\n";
  for (const settings_data4& layout : toolbarLayouts) text += layout.ToIniText() + u"\r\n";
  GatherWindowSizes();
  for (const settings_data6& entry : windowSizes) text += entry.ToIniText() + u"\r\n";
  // The export is the program's own file: no overwrite backup of it.
  CHtmlFile file;
  if (!file.OpenTextForWriteNoBackup(GetIniPath())) return;
  try {
    file.WriteString(text);
    file.Close();
  } catch (CException* e) {
    e->Delete();
  }
}

void A_settings::ImportIni() {
  CHtmlFile file;
  if (!file.OpenTextForRead(GetIniPath())) return;
  CString line;
  try {
    while (file.ReadString(line)) {
      if (!line.IsEmpty() && line[line.GetLength() - 1] == u'\r') line = line.Left(line.GetLength() - 1);
      if (line.IsEmpty()) break;
      if (ReadIniDownloadControl(line) || ReadIniNumber(line) || ReadIniDoctype(line) || ReadIniToolbarLayout(line))
        continue;
      ReadIniWindowSize(line);
    }
  } catch (CException* e) {
    e->Delete();
  }
}

bool A_settings::ReadIniDownloadControl(const CString& line) {
  const std::vector<CString> tokens = Tokens(line, 2);
  int value = 0;
  if (tokens.size() < 2 || !ScanInt(tokens[1], value)) return false;
  for (settings_data1& flag : *this)
    if (flag.valueName == tokens[0]) {
      flag.value = value;
      return true;
    }
  return false;
}

bool A_settings::ReadIniNumber(const CString& line) {
  const std::vector<CString> tokens = Tokens(line, 2);
  int value = 0;
  if (tokens.size() < 2 || !ScanInt(tokens[1], value)) return false;
  for (settings_data2& number : numbers)
    if (number.valueName == tokens[0]) {
      number.value = value;
      return true;
    }
  return false;
}

bool A_settings::ReadIniDoctype(const CString& line) {
  const std::vector<CString> tokens = Tokens(line, 3);
  if (tokens.empty()) return false;
  for (settings_data3& doctype : doctypes)
    if (doctype.valueName == tokens[0]) {
      doctype.displayName = tokens.size() > 1 ? tokens[1] : CString();
      doctype.doctype = tokens.size() > 2 ? tokens[2] : CString();
      return true;
    }
  return false;
}

bool A_settings::ReadIniToolbarLayout(const CString& line) {
  const std::vector<CString> tokens = Tokens(line, 2);
  if (tokens.size() < 2) return false;
  for (settings_data4& layout : toolbarLayouts)
    if (layout.valueName == tokens[0]) {
      layout.ids.RemoveAll();
      ParseIdList(tokens[1], layout.ids);
      return true;
    }
  return false;
}

bool A_settings::ReadIniWindowSize(const CString& line) {
  if (line.IsEmpty() || line[0] != u'[') return false;
  const std::vector<CString> tokens = Tokens(line.Mid(1), 2);
  if (tokens.size() < 2) return false;
  settings_data6 entry;
  entry.key = tokens[0];
  // A rectangle that is not four numbers with an area would shrink its window to nothing.
  if (!ParseRect(tokens[1], entry)) return false;
  windowSizes.Add(entry);
  return true;
}
