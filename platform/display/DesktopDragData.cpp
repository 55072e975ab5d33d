/*
 * Converts data dragged in from other desktop programs, received as bytes per MIME-like type, into
 * Windows clipboard formats. Text is settled first, because the address list serves as text only
 * when no text type arrived. The address list can therefore yield a file block, a text or both,
 * while HTML is converted independently. Formats are appended in the order files, text, HTML.
 */
#include "platform/display/DesktopDragData.h"

#include <cstring>

#include "platform/base/Utf.h"
#include "platform/display/HtmlClipboardFormat.h"
#include "platform/win/Clipboard.h"
#include "platform/win/ShellDrop.h"

namespace {

constexpr char kUriList[] = "text/uri-list";
constexpr char kHtml[] = "text/html";

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::string UnicodeText(const std::u16string& text) {
  // The extra unit carries the terminating zero that CF_UNICODETEXT needs: "ab" gives 3 units, 6
  // bytes.
  std::string bytes((text.size() + 1) * sizeof(char16_t), '\0');
  std::memcpy(bytes.data(), text.c_str(), bytes.size());
  return bytes;
}

// A CF_HDROP block: the header, then each name and a zero, then a final zero.
std::string DropFilesBlock(const std::vector<std::string>& paths) {
  std::u16string names;
  for (const std::string& path : paths) {
    names += Utf8ToUtf16(path);
    names += u'\0';
  }
  names += u'\0';
  // The first field is the offset of the names, which start right behind the header; the final
  // TRUE marks them as UTF-16. For the single path "/a" the names take 4 units: two characters,
  // its zero and the closing zero.
  DROPFILES header{sizeof(DROPFILES), POINT{0, 0}, FALSE, TRUE};
  std::string block(sizeof header + names.size() * sizeof(char16_t), '\0');
  std::memcpy(block.data(), &header, sizeof header);
  std::memcpy(block.data() + sizeof header, names.data(), names.size() * sizeof(char16_t));
  return block;
}

}  // namespace

const std::vector<std::string>& DesktopDragTypes() {
  static const std::vector<std::string> types{kUriList, kHtml, "UTF8_STRING", "text/plain;charset=utf-8",
                                              "text/plain"};
  return types;
}

std::string LocalPathOfUri(const std::string& uri) {
  std::string rest;
  if (uri.rfind("file:///", 0) == 0)
    rest = uri.substr(7);
  else if (uri.rfind("file://localhost/", 0) == 0)
    rest = uri.substr(16);
  else
    return {};
  std::string path;
  for (size_t i = 0; i < rest.size(); ++i) {
    // An escape is decoded only when two hex digits follow, so "%20" becomes 2 * 16 + 0 = 32, a
    // space, while a stray "%" or "%zz" is kept literally.
    if (rest[i] == '%' && i + 2 < rest.size() && HexDigit(rest[i + 1]) >= 0 && HexDigit(rest[i + 2]) >= 0) {
      const char c = static_cast<char>(HexDigit(rest[i + 1]) * 16 + HexDigit(rest[i + 2]));
      if (c == '\0') return {};  // a name cannot hold a zero
      path += c;
      i += 2;
    } else {
      path += rest[i];
    }
  }
  return path;
}

ForeignDragData DragDataFromDesktopTypes(const std::map<std::string, std::string>& received) {
  ForeignDragData data;
  std::u16string text;
  bool hasText = false;
  // The first type present wins, even if its text is empty; an empty text still blocks the
  // fallback to addresses below.
  for (const char* type : {"UTF8_STRING", "text/plain;charset=utf-8", "text/plain"}) {
    auto found = received.find(type);
    if (found == received.end()) continue;
    text = Utf8ToUtf16(found->second);
    hasText = true;
    break;
  }
  if (auto found = received.find(kUriList); found != received.end()) {
    std::vector<std::string> paths;
    std::u16string addresses;
    size_t start = 0;
    const std::string& list = found->second;
    while (start < list.size()) {
      size_t end = list.find('\n', start);
      if (end == std::string::npos) end = list.size();
      std::string line = list.substr(start, end - start);
      start = end + 1;
      // Lines may end in CR LF or a bare LF; the split is at LF, so a leftover CR is removed
      // before it can become part of a file name.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.empty() || line[0] == '#') continue;  // comments are allowed between addresses
      if (!addresses.empty()) addresses += u"\r\n";
      addresses += Utf8ToUtf16(line);
      // Every address joins the text, but only those with a local path join the file list, so a
      // list of web addresses yields no CF_HDROP.
      const std::string path = LocalPathOfUri(line);
      if (!path.empty()) paths.push_back(path);
    }
    if (!paths.empty()) data.formats.emplace_back(CF_HDROP, DropFilesBlock(paths));
    if (!hasText && !addresses.empty()) {
      text = addresses;
      hasText = true;
    }
  }
  if (hasText) data.formats.emplace_back(CF_UNICODETEXT, UnicodeText(text));
  if (auto found = received.find(kHtml); found != received.end()) {
    const std::string html = ClipboardHtmlFromFragment(DesktopHtmlAsUtf8(found->second));
    data.formats.emplace_back(RegisterClipboardFormatW(u"HTML Format"), html + '\0');
  }
  return data;
}
