#include "platform/win/RegistryText.h"

#include <cstdio>

#include "platform/base/CharClass.h"
#include "platform/base/Utf.h"

namespace registry {

std::u16string Fold(const std::u16string& name) {
  std::u16string folded(name);
  for (char16_t& c : folded) c = CharFoldCase(c);
  return folded;
}

namespace {

void AppendQuoted(std::string& out, const std::u16string& text) {
  out += '"';
  for (char c : Utf16ToUtf8(text)) {
    if (c == '\\' || c == '"') out += '\\';
    out += c;
  }
  out += '"';
}

void AppendHex(std::string& out, const std::vector<BYTE>& data) {
  char buffer[4];
  for (size_t i = 0; i < data.size(); ++i) {
    std::snprintf(buffer, sizeof buffer, "%02x", data[i]);
    if (i) out += ',';
    out += buffer;
  }
}

void AppendValue(std::string& out, const Value& v) {
  if (v.name.empty())
    out += '@';
  else
    AppendQuoted(out, v.name);
  out += '=';
  // A string that round-trips through quotes: whole UTF-16 units, one final NUL, no other
  // NUL, no line breaks and no unpaired surrogates. Anything else is written as hex(1).
  if (v.type == 1 && v.data.size() >= 2 && v.data.size() % 2 == 0 &&
      v.data[v.data.size() - 1] == 0 && v.data[v.data.size() - 2] == 0) {
    std::u16string text;
    bool plain = true;
    size_t units = v.data.size() / 2 - 1;
    for (size_t u = 0; u < units && plain; ++u) {
      char16_t c = static_cast<char16_t>(v.data[2 * u] | (v.data[2 * u + 1] << 8));
      if (c == 0 || c == u'\r' || c == u'\n') plain = false;
      text += c;
    }
    for (size_t u = 0; u < text.size() && plain; ++u) {
      char16_t c = text[u];
      if (c >= 0xD800 && c <= 0xDBFF) {
        if (u + 1 < text.size() && text[u + 1] >= 0xDC00 && text[u + 1] <= 0xDFFF)
          ++u;
        else
          plain = false;
      } else if (c >= 0xDC00 && c <= 0xDFFF) {
        plain = false;
      }
    }
    if (plain) {
      AppendQuoted(out, text);
      out += '\n';
      return;
    }
  }
  if (v.type == 4 && v.data.size() == 4) {
    char buffer[16];
    DWORD value = v.data[0] | (v.data[1] << 8) | (v.data[2] << 16) |
                  (static_cast<DWORD>(v.data[3]) << 24);
    std::snprintf(buffer, sizeof buffer, "dword:%08x", value);
    out += buffer;
    out += '\n';
    return;
  }
  if (v.type == 3) {
    out += "hex:";
  } else {
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "hex(%x):", v.type);
    out += buffer;
  }
  AppendHex(out, v.data);
  out += '\n';
}

// A line ending in a backslash continues a hex value on the next one: whether the line read
// so far does, and the next line joined to it without its leading blanks (the backslash is
// taken off before).
bool ContinuesValue(const std::string& joined) {
  return !joined.empty() && joined.back() == '\\' && joined.find("=hex") != std::string::npos;
}

void AppendContinuation(std::string& joined, const std::string& line) {
  const size_t firstChar = line.find_first_not_of(" \t");
  if (firstChar != std::string::npos) joined.append(line, firstChar, std::string::npos);
}

// Whether the reader, having read a group's lines, still waits for more of the value they
// continue: a line of blanks adds nothing to it, so a line ending in two backslashes and
// then a blank one leave the value still continued.
bool StillContinued(const std::string& group) {
  std::string joined;
  bool continued = false;
  size_t start = 0;
  while (start <= group.size()) {
    size_t end = group.find('\n', start);
    if (end == std::string::npos) end = group.size();
    const std::string line = group.substr(start, end - start);
    start = end + 1;
    if (continued)
      AppendContinuation(joined, line);
    else
      joined = line;
    continued = ContinuesValue(joined);
    if (continued) joined.pop_back();
  }
  return continued;
}

// Kept lines as they were, each group of lines read together as one; a group that ends in
// a backslash, or that the reader would still be continuing, is followed by a blank line,
// which ends it where the reader would otherwise join the next line to it.
void AppendKept(std::string& out, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    out += line + '\n';
    if (line.back() == '\\' || StillContinued(line)) out += '\n';
  }
}

void AppendKey(std::string& out, const std::u16string& path, const Key& key) {
  out += '[';
  out += Utf16ToUtf8(path);
  out += "]\n";
  for (const Value& v : key.values) AppendValue(out, v);
  AppendKept(out, key.kept);
  out += '\n';
  for (const auto& [folded, sub] : key.subkeys) AppendKey(out, path + u"\\" + sub->name, *sub);
}

// ---- parsing ----

struct Cursor {
  const std::string& s;
  size_t i = 0;
  bool AtEnd() const { return i >= s.size(); }
};

bool ReadQuoted(Cursor& c, std::string& out) {
  if (c.AtEnd() || c.s[c.i] != '"') return false;
  ++c.i;
  while (!c.AtEnd()) {
    char ch = c.s[c.i++];
    if (ch == '"') return true;
    if (ch == '\\' && !c.AtEnd()) ch = c.s[c.i++];
    out += ch;
  }
  return false;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool ReadHexBytes(const std::string& text, std::vector<BYTE>& out) {
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(',', start);
    if (end == std::string::npos) end = text.size();
    std::string token;
    for (size_t i = start; i < end; ++i)
      if (text[i] != ' ' && text[i] != '\t' && text[i] != '\\') token += text[i];
    start = end + 1;
    if (token.empty()) {
      if (end == text.size()) break;
      continue;
    }
    if (token.size() > 2) return false;
    int value = 0;
    for (char c : token) {
      int d = HexDigit(c);
      if (d < 0) return false;
      value = value * 16 + d;
    }
    out.push_back(static_cast<BYTE>(value));
  }
  return true;
}

// A registry tree is at most 512 levels deep. A deeper path in a file is not read (its line
// is kept as it was): keys nested without bound would make the writer and the keys' own
// teardown recurse once per level, and a 60 KB file exhausted the stack.
constexpr size_t kMaxKeyDepth = 512;

Key* EnsurePath(Roots& roots, const std::u16string& path) {
  // The names between backslashes (empty ones skipped), all of them before any key is made.
  std::vector<std::u16string> names;
  for (size_t start = 0; start <= path.size();) {
    size_t end = path.find(u'\\', start);
    if (end == std::u16string::npos) end = path.size();
    if (end > start) names.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  if (names.size() > kMaxKeyDepth) return nullptr;
  Key* at = nullptr;
  for (std::u16string& name : names) {
    auto& map = at ? at->subkeys : roots;
    auto& slot = map[Fold(name)];
    if (!slot) {
      slot = std::make_unique<Key>();
      slot->name = std::move(name);
    }
    at = slot.get();
  }
  return at;
}

void SetParsed(Key& key, Value value) {
  std::u16string folded = Fold(value.name);
  for (Value& v : key.values)
    if (Fold(v.name) == folded) {
      v = std::move(value);
      return;
    }
  key.values.push_back(std::move(value));
}

bool ParseValueLine(const std::string& line, Key& key) {
  Cursor c{line};
  Value value;
  if (line[0] == '@') {
    c.i = 1;
  } else {
    std::string name;
    if (!ReadQuoted(c, name)) return false;
    value.name = Utf8ToUtf16(name);
  }
  if (c.AtEnd() || c.s[c.i] != '=') return false;
  ++c.i;
  std::string rest = line.substr(c.i);
  if (!rest.empty() && rest[0] == '"') {
    Cursor r{rest};
    std::string text;
    if (!ReadQuoted(r, text)) return false;
    std::u16string wide = Utf8ToUtf16(text);
    value.type = 1;
    for (char16_t ch : wide) {
      value.data.push_back(static_cast<BYTE>(ch & 0xFF));
      value.data.push_back(static_cast<BYTE>(ch >> 8));
    }
    value.data.push_back(0);
    value.data.push_back(0);
  } else if (rest.rfind("dword:", 0) == 0) {
    std::string digits = rest.substr(6);
    if (digits.empty() || digits.size() > 8) return false;
    DWORD number = 0;
    for (char ch : digits) {
      int d = HexDigit(ch);
      if (d < 0) return false;
      number = number * 16 + static_cast<DWORD>(d);
    }
    value.type = 4;
    for (int i = 0; i < 4; ++i) value.data.push_back(static_cast<BYTE>(number >> (8 * i)));
  } else if (rest.rfind("hex", 0) == 0) {
    size_t colon = rest.find(':');
    if (colon == std::string::npos) return false;
    std::string kind = rest.substr(3, colon - 3);
    if (kind.empty()) {
      value.type = 3;
    } else {
      if (kind.size() < 3 || kind.front() != '(' || kind.back() != ')' || kind.size() > 10)
        return false;
      DWORD type = 0;
      for (size_t i = 1; i + 1 < kind.size(); ++i) {
        int d = HexDigit(kind[i]);
        if (d < 0) return false;
        type = type * 16 + static_cast<DWORD>(d);
      }
      value.type = type;
    }
    if (!ReadHexBytes(rest.substr(colon + 1), value.data)) return false;
  } else {
    return false;
  }
  SetParsed(key, std::move(value));
  return true;
}

constexpr char kHeader[] = "Windows Registry Editor Version 5.00";

// The text as UTF-8: a UTF-8 byte-order mark is dropped, UTF-16 with its mark converted.
std::string AsUtf8(const std::string& text) {
  auto at = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  if (text.size() >= 3 && at(0) == 0xEF && at(1) == 0xBB && at(2) == 0xBF) return text.substr(3);
  if (text.size() >= 2 && ((at(0) == 0xFF && at(1) == 0xFE) || (at(0) == 0xFE && at(1) == 0xFF))) {
    const bool little = at(0) == 0xFF;
    std::u16string wide;
    wide.reserve(text.size() / 2);
    for (size_t i = 2; i + 1 < text.size(); i += 2)
      wide += static_cast<char16_t>(little ? at(i) | (at(i + 1) << 8) : (at(i) << 8) | at(i + 1));
    return Utf16ToUtf8(wide);
  }
  return text;
}

}  // namespace

std::string FormatText(const Roots& roots, const std::vector<std::string>& loose) {
  std::string out = std::string(kHeader) + "\n\n";
  AppendKept(out, loose);
  if (!loose.empty()) out += '\n';
  for (const auto& [folded, root] : roots)
    if (!root->values.empty() || !root->subkeys.empty() || !root->kept.empty()) AppendKey(out, root->name, *root);
  return out;
}

void ParseText(const std::string& bytes, Roots& roots, std::vector<std::string>& loose) {
  const std::string text = AsUtf8(bytes);
  Key* current = nullptr;
  size_t start = 0;
  std::string pending;
  std::vector<std::string> pendingLines;  // the lines of a continued value as written
  bool first = true;
  // The lines of one read (a value and its continuation lines) stay together, so that they
  // join again when read back. Blank lines are not kept: the writer makes its own.
  auto keep = [&](std::vector<std::string> lines) {
    std::string group;
    for (const std::string& line : lines) {
      if (line.empty()) continue;
      if (!group.empty()) group += '\n';
      group += line;
    }
    if (!group.empty()) (current ? current->kept : loose).push_back(std::move(group));
  };
  auto readValue = [&](const std::string& line, std::vector<std::string> raw) {
    if (!current || (line[0] != '"' && line[0] != '@') || !ParseValueLine(line, *current)) keep(std::move(raw));
  };
  // One whole line (continuations joined) and the lines it was written as.
  auto handle = [&](const std::string& line, std::vector<std::string> lines) {
    if (first && !line.empty()) {
      first = false;
      if (line == kHeader || line == "REGEDIT4") return;
    }
    if (line.empty()) return;
    if (line[0] == '[') {
      size_t close = line.rfind(']');
      // "[-path]" deletes a key: the reader has no use for it and keeps it as it was.
      const size_t first = line.find_first_not_of('\\', 1);
      if (close == std::string::npos || close < 2 || first >= close || line[first] == '-') {
        current = nullptr;
        keep(std::move(lines));
        return;
      }
      current = EnsurePath(roots, Utf8ToUtf16(line.substr(1, close - 1)));
      if (!current) keep(std::move(lines));
      return;
    }
    if (line[0] == ';') {
      keep(std::move(lines));
      return;
    }
    readValue(line, std::move(lines));
  };
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    while (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string raw = line;
    // A blank line ends a continued value: the writer puts one after every kept line that
    // ends in a backslash, so that kept lines never join what follows them in the new file.
    if (!pending.empty() && line.empty()) {
      std::string joined = std::move(pending);
      pending.clear();
      handle(joined, std::move(pendingLines));
      pendingLines.clear();
      continue;
    }
    // A line ending in a backslash continues on the next one (long hex values).
    if (!pending.empty()) {
      AppendContinuation(pending, line);
      line = std::move(pending);
      pending.clear();
    }
    pendingLines.push_back(raw);
    if (ContinuesValue(line)) {
      line.pop_back();
      pending = line;
      continue;
    }
    std::vector<std::string> lines = std::move(pendingLines);
    pendingLines.clear();
    handle(line, std::move(lines));
  }
  // A continued value that the text ends in is read as the line it has become.
  if (!pending.empty()) handle(pending, std::move(pendingLines));
}

}  // namespace registry
