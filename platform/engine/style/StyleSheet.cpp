/*
 * Holds style sheets as text and derives their rules, imports, keyframes and font faces by parsing
 * it. StyleSheet::parse is where text from an element, the disk or the web becomes rules. Edits to
 * a rule or sheet are made as text edits: splice, insertRule and deleteRule build a new text, and
 * writeText parses it, copies it into an owning style element and invalidates the cascade. Offsets
 * stored in the rules refer to the last parsed m_text, so element-owned sheets must be refreshed
 * before an index or offset is used. Rules and imported sheets point back to their sheet with
 * plain pointers, which are cleared when the link ends.
 */
#include "platform/engine/style/StyleSheet.h"

#include <unicode/ucnv.h>

#include <algorithm>
#include <functional>
#include <fstream>

#include "platform/base/CharClass.h"
#include "platform/base/Utf.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/style/Cascade.h"
#include "platform/engine/style/Style.h"
#include "platform/urlmon/BackgroundRead.h"

namespace engine {

namespace {

// The length is passed explicitly, so characters after an embedded null are kept.
BSTR AllocString(std::u16string_view s) { return SysAllocStringLen(s.data(), static_cast<UINT>(s.size())); }
// A null BSTR reads as an empty string, as COM callers expect; SysStringLen gives 0 for it.
std::u16string_view View(BSTR s) { return std::u16string_view(s ? s : u"", SysStringLen(s)); }

// Checked against the raw bytes before decoding, which also keeps the int32_t lengths given to ICU
// in DecodeSheet in range.
constexpr size_t kMaxSheetBytes = 64u * 1024u * 1024u;
// Imports of a sheet whose m_depth is 16 would be at 17, so parse gives them an empty text and the
// recursion ends.
constexpr int kMaxImportDepth = 16;

bool HasScheme(std::u16string_view s) {
  size_t colon = s.find(u':');
  if (colon == std::u16string_view::npos || colon < 2) return false;  // "C:" is a drive, not a scheme
  for (size_t i = 0; i < colon; ++i) {
    char16_t c = s[i];
    // The first character must be a letter; digits, '+', '-' and '.' count from the second on. A
    // '/' before the colon fails here, so "/a:b" is a path.
    bool ok = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (i > 0 && ((c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.'));
    if (!ok) return false;
  }
  return true;
}

// Removes "." and ".." segments of a path.
std::u16string RemoveDots(std::u16string_view path) {
  // Works segment by segment: "/a/b/../c.css" pushes a and b, pops b, pushes c.css and gives
  // "/a/c.css". A ".." with nothing left to pop is dropped, and so are empty segments in the
  // middle.
  std::vector<std::u16string> parts;
  size_t pos = 0;
  bool absolute = !path.empty() && path[0] == u'/';
  while (pos <= path.size()) {
    size_t end = path.find(u'/', pos);
    if (end == std::u16string_view::npos) end = path.size();
    std::u16string seg(path.substr(pos, end - pos));
    bool last = end == path.size();
    if (seg == u"..") {
      if (!parts.empty()) parts.pop_back();
      // A final ".." or "." names a directory, so an empty last segment keeps the slash: "a/b/.."
      // becomes "a/".
      if (last) parts.emplace_back();
    } else if (seg == u".") {
      if (last) parts.emplace_back();
    } else if (!seg.empty() || last) {
      parts.push_back(seg);
    }
    pos = end + 1;
  }
  std::u16string out = absolute ? u"/" : u"";
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i) out += u'/';
    out += parts[i];
  }
  return out;
}

// Decodes a sheet: a byte-order mark, else an @charset rule at the very start, else UTF-8.
std::u16string DecodeSheet(const std::string& bytes) {
  if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) return Utf8ToUtf16(std::string_view(bytes).substr(3));
  const char* charset = nullptr;
  std::string declared;
  if (bytes.size() >= 2 && (bytes.compare(0, 2, "\xFF\xFE") == 0 || bytes.compare(0, 2, "\xFE\xFF") == 0)) {
    charset = bytes[0] == '\xFF' ? "UTF-16LE" : "UTF-16BE";
  } else if (bytes.compare(0, 10, "@charset \"") == 0) {
    size_t end = bytes.find('"', 10);
    // An unterminated name, or one of 40 characters or more, is ignored and the sheet is read as
    // UTF-8.
    if (end != std::string::npos && end - 10 < 40) declared = bytes.substr(10, end - 10);
    std::string lower = declared;
    for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // A declaration just matched as single bytes cannot stand in UTF-16 text, so a declared utf-16
    // falls through to UTF-8, as does utf-8 itself.
    if (!declared.empty() && lower != "utf-8" && lower.rfind("utf-16", 0) != 0) charset = declared.c_str();
  }
  if (!charset) return Utf8ToUtf16(bytes);
  // Steps over the two-byte mark. With a charset taken from @charset the first byte is '@', so
  // nothing is skipped.
  size_t skip = (bytes.size() >= 2 && (bytes[0] == '\xFF' || bytes[0] == '\xFE')) ? 2 : 0;
  UErrorCode status = U_ZERO_ERROR;
  UConverter* conv = ucnv_open(charset, &status);
  // A charset name ICU does not know is no error for the page: the bytes are read as UTF-8.
  if (U_FAILURE(status) || !conv) return Utf8ToUtf16(bytes);
  // Room for two UTF-16 units per byte and some spare. If a converter needs more, ICU reports an
  // overflow, which is a failure, and the UTF-8 fallback below is taken.
  std::u16string out(bytes.size() * 2 + 16, u'\0');
  status = U_ZERO_ERROR;
  int32_t length = ucnv_toUChars(conv, reinterpret_cast<UChar*>(out.data()), static_cast<int32_t>(out.size()),
                                 bytes.data() + skip, static_cast<int32_t>(bytes.size() - skip), &status);
  ucnv_close(conv);
  if (U_FAILURE(status)) return Utf8ToUtf16(bytes);
  out.resize(static_cast<size_t>(length));
  return out;
}

// Waiting differs from Failed in that the sheet must ask again later; both leave the caller's text
// as it was.
enum class SheetRead { Read, Waiting, Failed };

// The text of a sheet on a web server when it has come; otherwise its read goes on in the
// background and `arrived` is called when it ends, so that nothing waits for the network.
SheetRead ReadSheetFromWeb(std::u16string_view url, std::u16string& text, std::function<void()> arrived) {
  const BackgroundRead read = ReadUrlInBackground(std::u16string(url), std::move(arrived));
  if (read.state == BackgroundReadState::Pending) return SheetRead::Waiting;
  if (read.state != BackgroundReadState::Done || !read.bytes || read.bytes->size() > kMaxSheetBytes)
    return SheetRead::Failed;
  text = DecodeSheet(*read.bytes);
  return SheetRead::Read;
}

// Compares without regard to case by setting bit 0x20, which lowers ASCII letters; ':' and '/'
// already have that bit and stay the same.
bool IsWebUrl(std::u16string_view url) {
  auto starts = [&](std::u16string_view scheme) {
    if (url.size() < scheme.size()) return false;
    for (size_t i = 0; i < scheme.size(); ++i)
      if ((url[i] | 0x20) != scheme[i]) return false;
    return true;
  };
  return starts(u"http://") || starts(u"https://");
}

// The text of a sheet file on the disk; false when it cannot be read.
bool ReadSheetFile(std::u16string_view url, std::u16string& text) {
  std::string path = LocalPathOfUrl(url);
  if (path.empty()) return false;
  // Binary mode keeps the bytes as they are on disk, which the byte-order mark test and the size
  // read below rely on.
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  in.seekg(0, std::ios::end);
  std::streamoff size = in.tellg();
  // tellg gives -1 when the position cannot be had, so the sign is tested before the cast to an
  // unsigned size.
  if (size < 0 || static_cast<unsigned long long>(size) > kMaxSheetBytes) return false;
  in.seekg(0, std::ios::beg);
  std::string bytes(static_cast<size_t>(size), '\0');
  if (size > 0 && !in.read(bytes.data(), size)) return false;
  text = DecodeSheet(bytes);
  return true;
}

// Joins the direct text children; text inside child elements and other kinds of node are left out.
std::u16string TextOf(const Element* e) {
  std::u16string text;
  for (const auto& c : e->children())
    if (c->kind() == NodeKind::Text) text += c->data();
  return text;
}

// A single CRLF anywhere selects CRLF, so that inserted rules match the text around them.
std::u16string LineBreakOf(std::u16string_view text) { return text.find(u"\r\n") != std::u16string_view::npos ? u"\r\n" : u"\n"; }

}  // namespace

std::string LocalPathOfUrl(std::u16string_view url) {
  std::u16string path;
  if (url.size() >= 7 && (url.substr(0, 7) == u"file://" || url.substr(0, 7) == u"FILE://")) {
    path = std::u16string(url.substr(7));
    // "localhost" is 9 characters long, so the slash after it stays and the path remains absolute.
    if (path.rfind(u"localhost/", 0) == 0) path = path.substr(9);
  } else if (!url.empty() && url[0] == u'/') {
    path = std::u16string(url);
  } else {
    return {};
  }
  size_t cut = path.find_first_of(u"?#");
  if (cut != std::u16string::npos) path.resize(cut);
  std::string bytes = Utf16ToUtf8(path);
  std::string out;
  for (size_t i = 0; i < bytes.size(); ++i) {
    // A '%' without two hex digits after it is copied as it stands.
    if (bytes[i] == '%' && i + 2 < bytes.size() && std::isxdigit(static_cast<unsigned char>(bytes[i + 1])) &&
        std::isxdigit(static_cast<unsigned char>(bytes[i + 2]))) {
      out.push_back(static_cast<char>(std::stoi(bytes.substr(i + 1, 2), nullptr, 16)));
      i += 2;
    } else {
      out.push_back(bytes[i]);
    }
  }
  return out;
}

std::u16string ResolveUrl(std::u16string_view base, std::u16string_view href) {
  if (HasScheme(href) || base.empty()) return std::u16string(href);
  std::u16string prefix;
  std::u16string_view path = base;
  if (HasScheme(base)) {
    size_t colon = base.find(u':');
    size_t start = colon + 1;
    if (base.substr(start, 2) == u"//") {
      size_t slash = base.find(u'/', start + 2);
      start = slash == std::u16string_view::npos ? base.size() : slash;
    }
    prefix = std::u16string(base.substr(0, start));
    path = base.substr(start);
  }
  // A query may hold slashes, so it must go before the last slash of the path is looked for.
  size_t cut = path.find_first_of(u"?#");
  if (cut != std::u16string_view::npos) path = path.substr(0, cut);
  // An href such as "//host/x.css" takes just the scheme from the base.
  if (href.substr(0, 2) == u"//") return (prefix.empty() ? u"" : prefix.substr(0, prefix.find(u':') + 1)) + std::u16string(href);
  std::u16string combined;
  if (!href.empty() && href[0] == u'/') {
    combined = std::u16string(href);
  } else {
    size_t slash = path.rfind(u'/');
    combined = std::u16string(slash == std::u16string_view::npos ? u"" : path.substr(0, slash + 1)) + std::u16string(href);
  }
  std::u16string suffix;
  // The query and fragment are set aside so that RemoveDots does not treat dots or slashes in them
  // as path segments.
  size_t q = combined.find_first_of(u"?#");
  if (q != std::u16string::npos) {
    suffix = combined.substr(q);
    combined.resize(q);
  }
  return prefix + RemoveDots(combined) + suffix;
}

// StyleRule

HRESULT StyleRule::QueryInterfaceImpl(REFIID riid, void** ppv) {
  // IUnknown and IDispatch are reached through one fixed base, because the object has two dispatch
  // interfaces and COM identity needs the same IUnknown pointer on each query.
  if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IHTMLStyleSheetRule)
    *ppv = static_cast<IHTMLStyleSheetRule*>(this);
  else if (riid == IID_IHTMLCSSRule)
    *ppv = static_cast<IHTMLCSSRule*>(this);
  else
    return E_NOINTERFACE;
  AddRef();
  return S_OK;
}

void StyleRule::assign(CssParsedRule data) {
  // Must run before m_data is overwritten, since it compares the old and new selector texts. An
  // unchanged selector keeps its parsed form across reparses.
  if (data.selectorText != m_data.selectorText || !m_selector) m_selector = Selector::Parse(data.selectorText);
  m_data = std::move(data);
}

// A rule in a sheet is not changed directly: the text between its block offsets is replaced and
// the sheet parsed again, which calls assign on this same object through the keep list. A rule
// without a sheet has no text to edit, so its data is set in place.
void StyleRule::setDeclarations(CssDeclarations declarations) {
  if (!m_sheet) {
    m_data.declarations = std::move(declarations);
    return;
  }
  std::u16string body = CssParser::FormatDeclarations(declarations);
  std::vector<StyleRule*> keep;
  for (const auto& r : m_sheet->m_rules) keep.push_back(r);
  m_sheet->splice(m_data.blockStart, m_data.blockEnd, body.empty() ? u" " : u" " + body + u" ", keep);
}

HRESULT StyleRule::setSelectorText(std::u16string_view text) {
  std::u16string normal = CssParser::NormaliseText(text);
  // Refused before anything is touched, so an unparsable selector leaves both rule and sheet as
  // they were.
  if (normal.empty() || !Selector::Parse(normal)) return E_INVALIDARG;
  if (!m_sheet) {
    m_data.selectorText = normal;
    m_selector = Selector::Parse(normal);
    return S_OK;
  }
  // The number of rules does not change, so listing them in order lets parse hand each its new
  // data and offsets while pointers held by scripts stay valid.
  std::vector<StyleRule*> keep;
  for (const auto& r : m_sheet->m_rules) keep.push_back(r);
  m_sheet->splice(m_data.start, m_data.selectorEnd, normal + u" ", keep);
  return S_OK;
}

HRESULT StyleRule::get_selectorText(BSTR* p) {
  if (!p) return E_POINTER;
  *p = AllocString(selectorText());
  return S_OK;
}

HRESULT StyleRule::put_selectorText(BSTR v) { return setSelectorText(View(v)); }

HRESULT StyleRule::get_style(IHTMLRuleStyle** p) {
  if (!p) return E_POINTER;
  *p = Style::ForRule(this).Detach();
  return S_OK;
}

// True for a rule of a linked or imported sheet; false for one from a style element's own text or
// one that has no sheet.
HRESULT StyleRule::get_readOnly(VARIANT_BOOL* p) {
  if (!p) return E_POINTER;
  *p = m_sheet && !m_sheet->fromElementText() ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

HRESULT StyleRule::get_type(USHORT* p) {
  if (!p) return E_POINTER;
  *p = 1;
  return S_OK;
}

HRESULT StyleRule::get_cssText(BSTR* p) {
  if (!p) return E_POINTER;
  *p = AllocString(cssText());
  return S_OK;
}

// Gives null with S_OK once the rule has been dropped from its sheet or the sheet is gone.
HRESULT StyleRule::get_parentStyleSheet(IHTMLStyleSheet** p) {
  if (!p) return E_POINTER;
  *p = m_sheet;
  if (m_sheet) m_sheet->AddRef();
  return S_OK;
}

// StyleSheet

CComPtr<StyleSheet> StyleSheet::ForElement(Cascade* cascade, Element* owner) {
  CComPtr<StyleSheet> sheet(new StyleSheet());
  // The cascade and owner are set before refresh, because refresh reads the owner and parse copies
  // the cascade to imported sheets.
  sheet->m_cascade = cascade;
  sheet->m_owner = owner;
  sheet->m_ownerRef = owner->identity();
  sheet->refresh();
  return sheet;
}

// Such a sheet has no owner, URL or cascade, so relative imports keep their href as written and
// changed() does nothing.
CComPtr<StyleSheet> StyleSheet::FromText(std::u16string text) {
  CComPtr<StyleSheet> sheet(new StyleSheet());
  sheet->parse(std::move(text), {});
  return sheet;
}

StyleSheet::~StyleSheet() {
  // Scripts may hold rules and imported sheets longer than this sheet lives; their back pointers
  // must be cleared or they would dangle.
  for (auto& r : m_rules) r->m_sheet = nullptr;
  for (auto& i : m_imports) i->m_parent = nullptr;
}

HRESULT StyleSheet::QueryInterfaceImpl(REFIID riid, void** ppv) {
  if (riid != IID_IUnknown && riid != IID_IDispatch && !IsStyleSheetIid(riid)) return E_NOINTERFACE;
  *ppv = static_cast<IHTMLStyleSheet*>(this);
  AddRef();
  return S_OK;
}

// Imported sheets have no owner of their own, so this is false for them even when a style element
// imports them.
bool StyleSheet::fromElementText() const { return m_owner && m_owner->is(u"style"); }

// Cuts the link to the cascade for the imported sheets too; later edits then invalidate nothing.
void StyleSheet::detach() {
  m_cascade = nullptr;
  for (auto& i : m_imports) i->detach();
}

// The base for relative imports: the sheet's own URL, else that of the nearest importing sheet
// that has one, else the document's. The text of a style element ends up at the document's URL.
std::u16string StyleSheet::baseUrl() const {
  if (!m_url.empty()) return m_url;
  for (const StyleSheet* s = this; s; s = s->m_parent)
    if (!s->m_url.empty()) return s->m_url;
  Element* owner = m_owner;
  for (const StyleSheet* s = this; s && !owner; s = s->m_parent) owner = s->m_owner;
  Document* doc = owner ? owner->ownerDocument() : nullptr;
  return doc ? doc->url() : std::u16string();
}

std::u16string StyleSheet::currentSourceText() {
  if (fromElementText()) return TextOf(m_owner);
  std::u16string text;
  // Cleared first, so a disk sheet or a finished or failed web read is not left marked as waiting.
  m_waiting = false;
  if (IsWebUrl(m_url)) {
    // Until the text comes the sheet is empty; the page takes it in when it comes.
    Element* owner = m_owner;
    // An imported sheet finds its document through the sheets that import it, which is why parse
    // sets m_parent before asking for the text.
    for (const StyleSheet* s = this; s && !owner; s = s->m_parent) owner = s->m_owner;
    Document* doc = owner ? owner->ownerDocument() : nullptr;
    m_waiting = ReadSheetFromWeb(m_url, text, doc ? doc->resourceNotice() : nullptr) == SheetRead::Waiting;
  } else {
    ReadSheetFile(m_url, text);
  }
  return text;
}

// Takes in web texts that have come since they were asked for and tells whether any sheet was
// parsed again. A failed read just ends the waiting, leaving the sheet with the empty text it was
// first parsed with.
bool StyleSheet::reloadArrived() {
  bool changed = false;
  if (m_waiting) {
    std::u16string text;
    const SheetRead read = ReadSheetFromWeb(m_url, text, nullptr);
    if (read != SheetRead::Waiting) {
      m_waiting = false;
      if (read == SheetRead::Read) {
        parse(std::move(text), {});
        changed = true;
      }
    }
  }
  // The call stands before "|| changed" so that short-circuiting cannot skip an import. Imports
  // just found by the parse above are visited as well.
  for (auto& i : m_imports) changed = i->reloadArrived() || changed;
  return changed;
}

void StyleSheet::refresh() {
  if (!m_owner) return;
  m_media = m_owner->attribute(u"media");
  if (fromElementText()) {
    std::u16string text = TextOf(m_owner);
    // m_loaded matters for an empty element, whose text equals the initial m_text though nothing
    // was parsed. Equal text is not parsed again, which keeps the rule objects scripts hold.
    if (!m_loaded || text != m_text) parse(std::move(text), {});
    return;
  }
  std::u16string href = m_owner->attribute(u"href");
  Document* doc = m_owner->ownerDocument();
  std::u16string url = ResolveUrl(doc ? doc->url() : std::u16string(), href);
  // Only a sheet the page shows is read: not an icon, a preload or an alternate sheet.
  const bool shown = IsSheetOwner(m_owner);
  // The text itself is not compared, so edits made to a linked sheet through script survive a
  // refresh while href, address and shown state stay the same.
  if (m_loaded && href == m_href && url == m_url && shown == m_fetched) return;
  m_href = href;
  // Set before the read below, as currentSourceText takes the address from m_url.
  m_url = url;
  m_fetched = shown;
  parse(shown ? currentSourceText() : std::u16string(), {});
}

// Replaces the whole content of the sheet. The keep list names the objects to reuse by position
// among the rules that are not imports; a null or absent entry makes a new StyleRule. Its plain
// pointers stay valid because m_rules holds the objects until the new list takes over.
void StyleSheet::parse(std::u16string text, const std::vector<StyleRule*>& keep) {
  m_text = std::move(text);
  m_loaded = true;
  std::vector<CssParsedRule> parsed = CssParser::ParseSheet(m_text);
  CssParser::ParseKeyframesAndFontFaces(m_text, m_keyframes, m_fontFaces);
  std::vector<CComPtr<StyleRule>> rules;
  std::vector<CssParsedRule> imports;
  for (auto& p : parsed) {
    if (p.kind == CssParsedRule::Kind::Import) {
      imports.push_back(std::move(p));
      continue;
    }
    size_t i = rules.size();
    CComPtr<StyleRule> rule(i < keep.size() && keep[i] ? keep[i] : new StyleRule());
    rule->assign(std::move(p));
    rule->m_sheet = this;
    rules.push_back(rule);
  }
  // Rules that were not reused lose their sheet, so a script still holding one cannot edit this
  // text with old offsets.
  for (auto& old : m_rules)
    if (std::find(rules.begin(), rules.end(), old) == rules.end()) old->m_sheet = nullptr;
  m_rules = std::move(rules);

  std::vector<CComPtr<StyleSheet>> sheets;
  for (size_t i = 0; i < imports.size(); ++i) {
    CComPtr<StyleSheet> sheet;
    // An import is reused when the same position has the same href and media, which saves loading
    // it again.
    if (i < m_imports.size() && m_imports[i]->m_href == imports[i].href && m_imports[i]->m_media == imports[i].media)
      sheet = m_imports[i];
    else
      sheet = new StyleSheet();
    sheet->m_cascade = m_cascade;
    sheet->m_parent = this;
    sheet->m_href = imports[i].href;
    sheet->m_media = imports[i].media;
    sheet->m_depth = m_depth + 1;
    std::u16string url = ResolveUrl(baseUrl(), imports[i].href);
    // A reused import is loaded again when its address changed, as when the base URL did.
    if (!sheet->m_loaded || sheet->m_url != url) {
      sheet->m_url = url;
      bool cycle = m_depth + 1 > kMaxImportDepth;
      // Looks for the address in this sheet and those importing it. If a.css imports b.css and
      // that imports a.css, the inner a.css gets an empty text and the loop ends there.
      for (StyleSheet* s = this; s && !cycle; s = s->m_parent) cycle = s->m_url == url && !url.empty();
      sheet->parse(cycle ? std::u16string() : sheet->currentSourceText(), {});
    }
    sheets.push_back(sheet);
  }
  for (auto& old : m_imports)
    if (std::find(sheets.begin(), sheets.end(), old) == sheets.end()) old->m_parent = nullptr;
  m_imports = std::move(sheets);
}

void StyleSheet::changed() {
  if (m_cascade) m_cascade->invalidate();
}

void StyleSheet::splice(size_t from, size_t to, std::u16string_view replacement, const std::vector<StyleRule*>& keep) {
  // from is limited first, because std::clamp needs its lower bound not to exceed the upper one.
  from = std::min(from, m_text.size());
  to = std::clamp(to, from, m_text.size());
  std::u16string text = m_text;
  text.replace(from, to - from, replacement);
  writeText(std::move(text), keep);
}

void StyleSheet::setText(std::u16string text) { writeText(std::move(text), {}); }

void StyleSheet::writeText(std::u16string text, const std::vector<StyleRule*>& keep) {
  // The parse comes before the element is changed: m_text then equals the element's new text, and
  // the next refresh does not replace the rules just kept.
  parse(text, keep);
  if (fromElementText()) {
    // The element's text follows; the cascade then finds it equal to the sheet's.
    Element* owner = m_owner;
    std::vector<Node*> nodes;
    // Copied, because removing nodes changes the child list being walked.
    for (const auto& c : owner->children()) nodes.push_back(c);
    // A lone text node is edited in place, so the node itself survives; otherwise the children are
    // replaced by one text node, or by none when the text is empty.
    if (nodes.size() == 1 && nodes[0]->kind() == NodeKind::Text) {
      Document::ReplaceData(nodes[0], 0, nodes[0]->data().size(), text);
    } else {
      for (Node* n : nodes) Document::RemoveNode(n);
      if (Document* doc = owner->ownerDocument())
        if (!text.empty()) Document::InsertNode(owner, doc->createTextNode(text), nullptr);
    }
  }
  changed();
}

// Adds the rule to the text and parses the result. A negative index, or one past the last rule,
// appends; on failure newIndex is -1.
HRESULT StyleSheet::insertRule(std::u16string_view selector, std::u16string_view style, LONG index, LONG* newIndex) {
  if (newIndex) *newIndex = -1;
  std::u16string normal = CssParser::NormaliseText(selector);
  if (normal.empty() || !Selector::Parse(normal)) return E_INVALIDARG;
  std::u16string rule = CssParser::FormatRule(normal, CssParser::ParseDeclarations(style));
  std::u16string br = LineBreakOf(m_text);
  std::vector<StyleRule*> keep(m_rules.begin(), m_rules.end());
  size_t count = m_rules.size();
  size_t at;
  size_t newAt;
  std::u16string insert;
  if (index < 0 || static_cast<size_t>(index) >= count) {
    at = m_text.size();
    // Text from ClosingFor must come before the new rule. When there is none, trailing blanks are
    // stepped over: after "a{}" the rule gets a line break before it, while after "a{}\n  " it
    // goes right behind the existing break.
    std::u16string closing = CssParser::ClosingFor(m_text);
    if (closing.empty())
      while (at > 0 && (m_text[at - 1] == u' ' || m_text[at - 1] == u'\t')) --at;
    insert = closing + (at > 0 && (m_text[at - 1] != u'\n' || !closing.empty()) ? br : u"") + rule + br;
    newAt = count;
  } else {
    // Inserts before the outermost start of the rule, and newAt counts the rules starting earlier.
    // If rules 1 and 2 share an outerStart of 10, index 2 inserts at 10 and the new rule's index
    // is 1.
    at = m_rules[static_cast<size_t>(index)]->m_data.outerStart;
    insert = rule + br;
    newAt = 0;
    while (newAt < count && m_rules[newAt]->m_data.outerStart < at) ++newAt;
  }
  // The null entry marks the new rule's place: inserting at 1 into two rules gives {r0, null, r1},
  // so r1 keeps its object at its new position.
  keep.insert(keep.begin() + static_cast<std::ptrdiff_t>(newAt), nullptr);
  std::u16string text = m_text;
  text.insert(at, insert);
  writeText(std::move(text), keep);
  if (newIndex) *newIndex = static_cast<LONG>(newAt);
  return S_OK;
}

HRESULT StyleSheet::deleteRule(LONG index) {
  if (index < 0 || static_cast<size_t>(index) >= m_rules.size()) return E_INVALIDARG;
  // Uses start and not outerStart, so a block around the rule stays. Blanks and one line break
  // after the rule go with it: deleting the first rule of "a{}\r\nb{}" leaves "b{}".
  const CssParsedRule& r = m_rules[static_cast<size_t>(index)]->m_data;
  size_t from = r.start, to = r.end;
  while (to < m_text.size() && (m_text[to] == u' ' || m_text[to] == u'\t')) ++to;
  if (to < m_text.size() && m_text[to] == u'\r') ++to;
  if (to < m_text.size() && m_text[to] == u'\n') ++to;
  std::vector<StyleRule*> keep(m_rules.begin(), m_rules.end());
  keep.erase(keep.begin() + index);
  std::u16string text = m_text;
  text.erase(from, to - from);
  writeText(std::move(text), keep);
  return S_OK;
}

HRESULT StyleSheet::get_rules(IHTMLStyleSheetRulesCollection** p) {
  if (!p) return E_POINTER;
  *p = StyleSheetRulesCollection::Create(this).Detach();
  return S_OK;
}

HRESULT StyleSheet::get_imports(IHTMLStyleSheetsCollection** p) {
  // The collection gets a copy of the list, so it does not follow later changes to the imports,
  // unlike the rules collection.
  if (!p) return E_POINTER;
  *p = StyleSheetsCollection::Create(m_imports).Detach();
  return S_OK;
}

// Gives the href as written, not the resolved address.
HRESULT StyleSheet::get_href(BSTR* p) {
  if (!p) return E_POINTER;
  *p = AllocString(m_href);
  return S_OK;
}

HRESULT StyleSheet::get_id(BSTR* p) {
  if (!p) return E_POINTER;
  *p = AllocString(m_owner ? m_owner->attribute(u"id") : std::u16string());
  return S_OK;
}

HRESULT StyleSheet::get_title(BSTR* p) {
  if (!p) return E_POINTER;
  *p = AllocString(m_owner ? m_owner->attribute(u"title") : std::u16string());
  return S_OK;
}

HRESULT StyleSheet::get_media(BSTR* p) {
  if (!p) return E_POINTER;
  *p = AllocString(m_media);
  return S_OK;
}

HRESULT StyleSheet::get_owningElement(IHTMLElement** p) {
  if (!p) return E_POINTER;
  return HandOutElement(m_owner, p);
}

HRESULT StyleSheet::get_parentStyleSheet(IHTMLStyleSheet** p) {
  if (!p) return E_POINTER;
  *p = m_parent;
  if (m_parent) m_parent->AddRef();
  return S_OK;
}

HRESULT StyleSheet::get_readOnly(VARIANT_BOOL* p) {
  if (!p) return E_POINTER;
  *p = fromElementText() ? VARIANT_FALSE : VARIANT_TRUE;
  return S_OK;
}

HRESULT StyleSheet::addRule(BSTR selector, BSTR style, LONG index, LONG* newIndex) {
  // The element's text may have changed since the last parse; without the refresh the index would
  // refer to old rules and the write would undo that change.
  if (m_owner) refresh();
  return insertRule(View(selector), View(style), index, newIndex);
}

HRESULT StyleSheet::removeRule(LONG index) {
  if (m_owner) refresh();
  return deleteRule(index);
}

HRESULT StyleSheet::get_cssText(BSTR* p) {
  if (!p) return E_POINTER;
  if (m_owner) refresh();
  *p = AllocString(m_text);
  return S_OK;
}

// The old text is discarded whole, so no refresh is needed first and no rule objects are kept.
HRESULT StyleSheet::put_cssText(BSTR v) {
  writeText(std::u16string(View(v)), {});
  return S_OK;
}

// Collections

CComPtr<StyleSheetsCollection> StyleSheetsCollection::Create(std::vector<CComPtr<StyleSheet>> sheets) {
  CComPtr<StyleSheetsCollection> c(new StyleSheetsCollection());
  c->m_sheets = std::move(sheets);
  return c;
}

HRESULT StyleSheetsCollection::QueryInterfaceImpl(REFIID riid, void** ppv) {
  if (riid != IID_IUnknown && riid != IID_IDispatch && riid != IID_IHTMLStyleSheetsCollection) return E_NOINTERFACE;
  *ppv = static_cast<IHTMLStyleSheetsCollection*>(this);
  AddRef();
  return S_OK;
}

HRESULT StyleSheetsCollection::get_length(LONG* p) {
  if (!p) return E_POINTER;
  *p = static_cast<LONG>(m_sheets.size());
  return S_OK;
}

HRESULT StyleSheetsCollection::item(VARIANT* index, VARIANT* result) {
  if (!result) return E_POINTER;
  // Initialised before the first check that can fail, so the caller gets an empty VARIANT on
  // error. Its earlier content is not released.
  VariantInit(result);
  if (!index) return E_INVALIDARG;
  VARIANT converted;
  VariantInit(&converted);
  // Converting to VT_I4 accepts other index types, such as the string "1". An integer owns
  // nothing, so converted needs no clearing.
  if (FAILED(VariantChangeType(&converted, index, 0, VT_I4))) return E_INVALIDARG;
  LONG i = converted.lVal;
  if (i < 0 || static_cast<size_t>(i) >= m_sheets.size()) return E_INVALIDARG;
  result->vt = VT_DISPATCH;
  result->pdispVal = static_cast<IHTMLStyleSheet*>(m_sheets[static_cast<size_t>(i)]);
  result->pdispVal->AddRef();
  return S_OK;
}

CComPtr<StyleSheetRulesCollection> StyleSheetRulesCollection::Create(StyleSheet* sheet) {
  CComPtr<StyleSheetRulesCollection> c(new StyleSheetRulesCollection());
  c->m_sheet = sheet;
  return c;
}

HRESULT StyleSheetRulesCollection::QueryInterfaceImpl(REFIID riid, void** ppv) {
  if (riid != IID_IUnknown && riid != IID_IDispatch && riid != IID_IHTMLStyleSheetRulesCollection) return E_NOINTERFACE;
  *ppv = static_cast<IHTMLStyleSheetRulesCollection*>(this);
  AddRef();
  return S_OK;
}

HRESULT StyleSheetRulesCollection::get_length(LONG* p) {
  if (!p) return E_POINTER;
  // Makes the collection live: a changed style element is parsed before counting. Sheets without
  // an owner have nothing to refresh from.
  if (m_sheet->owningElement()) m_sheet->refresh();
  *p = static_cast<LONG>(m_sheet->rules().size());
  return S_OK;
}

HRESULT StyleSheetRulesCollection::item(LONG index, IHTMLStyleSheetRule** p) {
  if (!p) return E_POINTER;
  *p = nullptr;
  // Must precede the range check, since a new parse can change the number of rules.
  if (m_sheet->owningElement()) m_sheet->refresh();
  if (index < 0 || static_cast<size_t>(index) >= m_sheet->rules().size()) return E_INVALIDARG;
  *p = m_sheet->rules()[static_cast<size_t>(index)];
  (*p)->AddRef();
  return S_OK;
}

}  // namespace engine
