#include "platform/engine/dom/HtmlParser.h"

#include <gumbo.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstddef>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>

#include "platform/base/CharClass.h"
#include "platform/base/NestingLimit.h"
#include "platform/base/Utf.h"
#include "platform/engine/dom/CaseFold.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/DoctypeCompatMode.h"
#include "platform/engine/dom/PageTextCoding.h"
#include "platform/engine/dom/ParserPrepass.h"

namespace engine {

namespace {

std::u16string FromUtf8(std::string_view s) {
  std::u16string out;
  AppendUtf8AsUtf16(out, s);
  return out;
}
std::u16string FromUtf8(const char* s) { return s ? FromUtf8(std::string_view(s)) : std::u16string(); }

// The names of the tags the parser knows, by its tag number: made once, read by every parse.
const std::u16string& KnownTagName(GumboTag tag) {
  static const std::vector<std::u16string> names = [] {
    std::vector<std::u16string> v;
    for (int t = 0; t < GUMBO_TAG_UNKNOWN; ++t) v.push_back(FromUtf8(gumbo_normalized_tagname(static_cast<GumboTag>(t))));
    return v;
  }();
  return names[static_cast<size_t>(tag)];
}

// The names shared by the elements of each known tag, by its tag number (null for tags
// without): made once, read by every parse.
const ElementTag* KnownSharedTag(GumboTag tag) {
  static const std::vector<const ElementTag*> tags = [] {
    std::vector<const ElementTag*> v;
    for (int t = 0; t < GUMBO_TAG_UNKNOWN; ++t) v.push_back(Element::SharedTag(KnownTagName(static_cast<GumboTag>(t))));
    return v;
  }();
  return tags[static_cast<size_t>(tag)];
}

// The name of an element as written: known tags by their normal name, unknown
// ones (and "prefix:tag" names) from the source text of the start tag.
std::u16string ElementName(const GumboElement& e) {
  if (e.tag < GUMBO_TAG_UNKNOWN) {
    if (e.tag_namespace == GUMBO_NAMESPACE_SVG) {
      GumboStringPiece original = e.original_tag;
      gumbo_tag_from_original_text(&original);
      if (const char* svg = gumbo_normalize_svg_tagname(&original)) return FromUtf8(svg);
    }
    return KnownTagName(e.tag);
  }
  GumboStringPiece original = e.original_tag;
  gumbo_tag_from_original_text(&original);
  std::u16string name = FromUtf8(std::string_view(original.data ? original.data : "", original.data ? original.length : 0));
  if (e.tag_namespace == GUMBO_NAMESPACE_SVG) {
    if (const char* svg = gumbo_normalize_svg_tagname(&original)) return FromUtf8(svg);
    return Lower(std::move(name));
  }
  return Lower(std::move(name));
}

// Gumbo's options for every parse: nobody reads its error list, and each error it keeps
// copies the stack of open elements, which makes a page of unclosed tags quadratic.
GumboOptions ParseOptions() {
  GumboOptions options = kGumboDefaultOptions;
  options.max_errors = 0;
  return options;
}

// The memory of one parse. The parser makes and drops a great many small blocks while it
// reads. Here they are cut from chunks, each size class keeping the blocks given back for
// the next of its size; blocks too large for a class are heap blocks of their own. All go
// together when the parse's tree has been read, so the tree needs no walk to free it.
// Classes step by 16 bytes up to 512, then double: most blocks are the parser's nodes and
// short strings, and a node rounded up to a power of two left nearly half its block unused;
// every byte cut is memory the parse touches for the first time, where this allocator's time goes.
// Chunks start small and double up to a cap: most parses are of short texts (a page's
// attribute parts, small pages), and a chunk larger than the heap's own blocks is mapped
// and unmapped by the system on every parse.
class ParseArena {
 public:
  ParseArena() = default;
  ParseArena(const ParseArena&) = delete;
  ParseArena& operator=(const ParseArena&) = delete;
  ~ParseArena() {
    for (void* chunk : m_chunks) std::free(chunk);
  }

  static void* Allocate(void* self, size_t size) { return static_cast<ParseArena*>(self)->allocate(size); }
  static void Deallocate(void* self, void* block) { static_cast<ParseArena*>(self)->deallocate(block); }

 private:
  // Each block is preceded by its class (kLarge for a block of its own), in a header that
  // keeps the block aligned.
  static constexpr size_t kHeader = alignof(std::max_align_t);
  static constexpr size_t kStep = 16;
  static constexpr size_t kLastStepped = 512;
  static constexpr unsigned kSteppedClasses = kLastStepped / kStep;  // 16 … 512 bytes with the header
  static constexpr unsigned kClasses = kSteppedClasses + 3;           // then 1024, 2048, 4096
  static constexpr unsigned kLarge = kClasses;
  static constexpr size_t kFirstChunk = 8 * 1024;
  static constexpr size_t kMaxChunk = 256 * 1024;
  struct FreeBlock {
    FreeBlock* next;
  };

  // The smallest class that holds total bytes (kLarge when none does).
  static unsigned ClassOf(size_t total) {
    if (total <= kLastStepped) return static_cast<unsigned>((total + kStep - 1) / kStep) - 1;
    return std::min<unsigned>(kSteppedClasses + std::bit_width(total - 1) - std::bit_width(kLastStepped), kLarge);
  }
  static size_t ClassSize(unsigned cls) {
    return cls < kSteppedClasses ? (cls + 1) * kStep : kLastStepped << (cls - kSteppedClasses + 1);
  }

  void* allocate(size_t size) {
    const size_t total = size + kHeader;
    const unsigned cls = ClassOf(total);
    char* block;
    if (cls == kLarge) {
      block = static_cast<char*>(newChunk(total));
    } else if (m_free[cls]) {
      block = reinterpret_cast<char*>(m_free[cls]) - kHeader;
      m_free[cls] = m_free[cls]->next;
    } else {
      const size_t classSize = ClassSize(cls);
      if (classSize > m_left) {
        m_next = static_cast<char*>(newChunk(m_chunkSize));
        m_left = m_chunkSize;
        m_chunkSize = std::min(m_chunkSize * 2, kMaxChunk);
      }
      block = m_next;
      m_next += classSize;
      m_left -= classSize;
    }
    *reinterpret_cast<unsigned*>(block) = cls;
    return block + kHeader;
  }

  // A large block stays with its chunks until the arena goes: the parser gives back few.
  void deallocate(void* p) {
    if (!p) return;
    const unsigned cls = *reinterpret_cast<unsigned*>(static_cast<char*>(p) - kHeader);
    if (cls == kLarge) return;
    auto* free = static_cast<FreeBlock*>(p);
    free->next = m_free[cls];
    m_free[cls] = free;
  }

  void* newChunk(size_t size) {
    void* chunk = std::malloc(size);
    if (!chunk) std::abort();  // the parser cannot go on without memory
    m_chunks.push_back(chunk);
    return chunk;
  }

  std::vector<void*> m_chunks;
  FreeBlock* m_free[kClasses] = {};
  char* m_next = nullptr;
  size_t m_left = 0;
  size_t m_chunkSize = kFirstChunk;
};

struct ParseResult {
  explicit ParseResult(const GumboOptions& o, const std::string& text) : options(o) {
    options.allocator = &ParseArena::Allocate;
    options.deallocator = &ParseArena::Deallocate;
    options.userdata = &arena;
    output = gumbo_parse_with_options(&options, text.data(), text.size());
  }
  ParseResult(const ParseResult&) = delete;
  ParseResult& operator=(const ParseResult&) = delete;
  ParseArena arena;  // holds the output: it goes with the arena
  GumboOptions options;
  GumboOutput* output = nullptr;
};

// The attributes the pass before the parser took out of a tag with too many, each read by
// the parser as part of a small tag of its own; the first of each name counts, as in a tag.
void AppendTakenAttributes(const std::string& parts, std::vector<Attribute>& out) {
  ParseResult parsed(ParseOptions(), parts);
  if (!parsed.output || !parsed.output->root) return;
  std::unordered_set<std::u16string> seen;
  for (const auto& a : out) seen.insert(a.name);
  const GumboNode* body = nullptr;
  const GumboVector& top = parsed.output->root->v.element.children;
  for (unsigned i = 0; i < top.length && !body; ++i) {
    const auto* n = static_cast<const GumboNode*>(top.data[i]);
    if (n->type == GUMBO_NODE_ELEMENT && n->v.element.tag == GUMBO_TAG_BODY) body = n;
  }
  if (!body) return;
  for (unsigned i = 0; i < body->v.element.children.length; ++i) {
    const auto* part = static_cast<const GumboNode*>(body->v.element.children.data[i]);
    if (part->type != GUMBO_NODE_ELEMENT) continue;
    for (unsigned k = 0; k < part->v.element.attributes.length; ++k) {
      const auto* a = static_cast<const GumboAttribute*>(part->v.element.attributes.data[k]);
      if (!a->name || !*a->name) continue;
      std::u16string name = FromUtf8(a->name);
      if (seen.insert(name).second) out.push_back({std::move(name), FromUtf8(a->value)});
    }
  }
}

// The attributes taken out of tags before parsing, by marker value.
using TakenAttributes = std::vector<std::string>;

// An element of any other name, by its name as written.
CComPtr<Element> CreateNamedElement(Document* doc, const GumboElement& ge, ElementNamespace ns) {
  std::u16string name = ElementName(ge);
  std::u16string scope;
  size_t colon = name.find(u':');
  if (colon != std::u16string::npos && colon > 0 && colon + 1 < name.size() &&
      ge.tag_namespace == GUMBO_NAMESPACE_HTML) {
    scope = name.substr(0, colon);
    name = name.substr(colon + 1);
  }
  return Element::Create(doc, std::move(name), std::move(scope), ns);
}

// UTF-16 text decoded from the parser's UTF-8 into a buffer kept for a whole walk: it is
// written without being cleared first (a string's resize clears what it adds), and each
// text node gets a copy of just its length.
class Utf16Buffer {
 public:
  void append(std::string_view utf8) {
    if (m_room - m_length < utf8.size()) {
      const size_t room = std::max({2 * m_room, m_length + utf8.size(), size_t{4096}});
      auto text = std::make_unique_for_overwrite<char16_t[]>(room);
      std::copy_n(m_text.get(), m_length, text.get());
      m_text = std::move(text);
      m_room = room;
    }
    m_length += Utf8ToUtf16Units(utf8, m_text.get() + m_length);
  }
  std::u16string_view text() const { return {m_text.get(), m_length}; }
  void clear() { m_length = 0; }

 private:
  std::unique_ptr<char16_t[]> m_text;
  size_t m_length = 0, m_room = 0;
};

CComPtr<Element> CreateElement(Document* doc, const GumboElement& ge, const TakenAttributes& taken) {
  ElementNamespace ns = ge.tag_namespace == GUMBO_NAMESPACE_SVG      ? ElementNamespace::Svg
                        : ge.tag_namespace == GUMBO_NAMESPACE_MATHML ? ElementNamespace::MathMl
                                                                     : ElementNamespace::Html;
  // Outside SVG (whose names may be spelt otherwise) a known tag's element takes the names
  // its tag shares, found by number.
  const ElementTag* shared =
      ge.tag < GUMBO_TAG_UNKNOWN && ge.tag_namespace != GUMBO_NAMESPACE_SVG ? KnownSharedTag(ge.tag) : nullptr;
  CComPtr<Element> e = shared ? Element::Create(doc, shared, ns) : CreateNamedElement(doc, ge, ns);
  // The tokenizer has already dropped repeated names.
  std::vector<Attribute> attributes;
  if (ge.attributes.length) attributes.reserve(ge.attributes.length);
  for (unsigned i = 0; i < ge.attributes.length; ++i) {
    const auto* a = static_cast<const GumboAttribute*>(ge.attributes.data[i]);
    if (!a->name || !*a->name) continue;
    if (!taken.empty() && a->name == kTakenAttributesName && a->value) {
      size_t index = 0;
      std::string_view value(a->value);
      auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), index);
      if (error == std::errc() && end == value.data() + value.size() && index < taken.size()) {
        AppendTakenAttributes(taken[index], attributes);
        continue;
      }
    }
    Attribute& added = attributes.emplace_back();
    AppendUtf8AsUtf16(added.name, a->name);
    if (a->value) AppendUtf8AsUtf16(added.value, a->value);
  }
  if (!attributes.empty()) Document::SetNewAttributes(e, std::move(attributes));
  return e;
}

// The parser moves the text that ends a FORM out of it, into the text that follows the
// form's end tag. Of such a text (the one right after a FORM), gives the part that stood
// before "</form" to `inside` and answers its length in the decoded text; 0 when the text
// holds no end tag, or when its start is not plain text whose decoded form is its source.
template <class Inside>
size_t TextBeforeFormEnd(const GumboText& t, Inside&& inside) {
  const std::string_view source(t.original_text.data, t.original_text.length);
  size_t end = std::string_view::npos;
  for (size_t i = source.find("</"); i != std::string_view::npos; i = source.find("</", i + 2)) {
    if (source.size() - i >= 6 && EqualNoCase(FromUtf8(source.substr(i + 2, 4)), u"form")) {
      end = i;
      break;
    }
  }
  if (end == 0 || end == std::string_view::npos || !t.text) return 0;
  const std::string_view before = source.substr(0, end);
  if (before.find_first_of(std::string_view("&\r\0<", 4)) != std::string_view::npos) return 0;
  if (std::string_view(t.text).substr(0, end) != before) return 0;
  inside(FromUtf8(before));
  return end;
}

// Builds the nodes of a gumbo child list: the top-level ones are kept in top(), their
// descendants are appended below them. Adjacent text runs (the parser leaves them where it
// moves text out of a table) become one node. The walk keeps its own stack, so the page's
// nesting costs no machine stack, and it can stop after any node and go on later (a very
// large page is built in pieces between the messages of its view); elements at
// kMaxNestingDepth get no children and their content follows them in their parent. depth is
// the nesting level of the top-level nodes. The gumbo tree must live as long as the converter.
class TreeConverter {
 public:
  TreeConverter(Document* doc, const GumboVector& children, int depth, const TakenAttributes& taken)
      : m_doc(doc), m_taken(taken), m_stack{{&children, 0, nullptr, std::max(depth, 1)}} {}

  // Converts nodes until done (true) or until timeUp, asked every few hundred nodes, says to
  // stop (false); a null timeUp never stops.
  template <class TimeUp>
  bool run(TimeUp&& timeUp) {
    for (unsigned count = 0; !m_stack.empty(); ++count) {
      if ((count & 255) == 255 && timeUp()) return false;
      step();
    }
    return true;
  }
  bool run() {
    return run([] { return false; });
  }

  std::vector<CComPtr<Node>>& top() { return m_top; }

 private:
  // One list being read: the nodes it makes go to target (the top-level list when null)
  // at the given depth.
  struct Frame {
    const GumboVector* list;
    unsigned next;
    Node* target;
    int depth;
  };

  void place(Node* target, CComPtr<Node> node) {
    if (target) {
      Document::AppendNew(target, node);
    } else {
      m_top.push_back(std::move(node));
    }
  }
  void flushText() {
    if (m_inText) place(m_textTarget, m_doc->createTextNode(std::u16string(m_text.text())));
    m_text.clear();
    m_inText = false;
  }
  // The element a list's nodes go to gets room for as many children as the list has nodes,
  // so that its child list is made in one piece. That is the exact count but where runs of
  // text join, which the parser leaves side by side only where it moves text out of a table:
  // counting those first read every node of the list twice, missing the cache both times.
  static void ReserveFor(Node* target, const GumboVector& list) { Document::ReserveNewChildren(target, list.length); }

  void step() {
    Frame& f = m_stack.back();
    if (f.next >= f.list->length) {
      Node* target = f.target;
      m_stack.pop_back();
      // Text read in a list whose content went to its own element ends there.
      if (m_stack.empty() || m_stack.back().target != target) flushText();
      return;
    }
    const auto* g = static_cast<const GumboNode*>(f.list->data[f.next++]);
    Node* target = f.target;
    const int level = f.depth;
    switch (g->type) {
      case GUMBO_NODE_TEXT:
      case GUMBO_NODE_WHITESPACE:
      case GUMBO_NODE_CDATA: {
        if (m_inText && m_textTarget != target) flushText();
        const char* data = g->v.text.text ? g->v.text.text : "";
        if (f.next >= 2 && f.list->data[f.next - 2] == m_lastForm.gumbo)
          data += TextBeforeFormEnd(g->v.text, [&](std::u16string inside) {
            Document::AppendNew(m_lastForm.element, m_doc->createTextNode(std::move(inside)));
          });
        m_text.append(data);
        m_inText = true;
        m_textTarget = target;
        break;
      }
      case GUMBO_NODE_COMMENT:
        flushText();
        place(target, m_doc->createComment(FromUtf8(g->v.text.text)));
        break;
      case GUMBO_NODE_ELEMENT:
      case GUMBO_NODE_TEMPLATE: {
        flushText();
        CComPtr<Element> e = CreateElement(m_doc, g->v.element, m_taken);
        Node* element = e;
        if (g->v.element.tag == GUMBO_TAG_FORM) m_lastForm = {g, element};
        place(target, std::move(e));
        if (g->v.element.children.length == 0) break;
        // f is not used past this point: the push may move the stack.
        if (level >= kMaxNestingDepth) {
          m_stack.push_back({&g->v.element.children, 0, target, level});
        } else {
          ReserveFor(element, g->v.element.children);
          m_stack.push_back({&g->v.element.children, 0, element, level + 1});
        }
        break;
      }
      case GUMBO_NODE_DOCUMENT:
        break;
    }
  }

  Document* m_doc;
  const TakenAttributes& m_taken;
  std::vector<Frame> m_stack;
  std::vector<CComPtr<Node>> m_top;
  Utf16Buffer m_text;  // the run of text being read
  bool m_inText = false;
  Node* m_textTarget = nullptr;
  struct {
    const void* gumbo = nullptr;
    Node* element = nullptr;
  } m_lastForm;  // the last FORM made, to give back the text the parser moved out of it
};

std::vector<CComPtr<Node>> ConvertList(Document* doc, const GumboVector& children, int depth,
                                       const TakenAttributes& taken) {
  TreeConverter converter(doc, children, depth, taken);
  converter.run();
  return std::move(converter.top());
}

// The nesting level of nodes placed in context: one below the context element.
int DepthBelow(const Element* context) {
  int depth = 1;
  for (const Node* n = context; n && n->kind() != NodeKind::Document; n = n->parent()) ++depth;
  return depth;
}

GumboTag ContextTag(const Element* context) {
  if (!context || context->isComment() || !context->scope().empty()) return GUMBO_TAG_DIV;
  std::string name = Utf16ToUtf8(context->localName());
  GumboTag tag = gumbo_tag_enum(name.c_str());
  // Parsing as the content of html itself would make a head and a body.
  if (tag == GUMBO_TAG_UNKNOWN || tag == GUMBO_TAG_HTML) return GUMBO_TAG_DIV;
  return tag;
}

}  // namespace

struct PageParse::Parsed {
  explicit Parsed(std::u16string_view html)
      : utf8(PageToUtf8(html)), prepared(PrepareForParser(utf8, PrepassNestingDepth())), result(ParseOptions(), utf8) {}
  std::string utf8;
  PrepassResult prepared;
  ParseResult result;
  std::unique_ptr<TreeConverter> converter;  // once the building began
};

PageParse::PageParse(std::u16string_view html) : m_parsed(std::make_unique<Parsed>(html)) {}

PageParse::~PageParse() = default;

bool PageParse::buildInto(Document* doc, const std::function<bool()>& timeUp) {
  Parsed& p = *m_parsed;
  if (!p.result.output) return true;
  const GumboDocument& gd = p.result.output->document->v.document;
  if (!p.converter) {
    // gumbo's own decision misses public identifiers written in mixed case, so it is
    // only trusted where it finds quirks (a malformed DOCTYPE sets them).
    doc->setCompatMode(DoctypeCompatMode(gd.has_doctype, gd.doc_type_quirks_mode == GUMBO_DOCTYPE_QUIRKS,
                                         FromUtf8(gd.name), FromUtf8(gd.public_identifier),
                                         FromUtf8(gd.system_identifier)));
    if (gd.has_doctype) {
      Document::InsertNode(doc,
                           DoctypeNode::Create(doc, FromUtf8(gd.name), FromUtf8(gd.public_identifier),
                                               FromUtf8(gd.system_identifier)),
                           nullptr);
    }
    p.converter = std::make_unique<TreeConverter>(doc, gd.children, 1, p.prepared.takenAttributes);
  }
  // The nodes are made detached and join the page together at the end, so that until then
  // the page reads as empty and observers see the same insertions as a parse at once.
  if (!(timeUp ? p.converter->run(timeUp) : p.converter->run())) return false;
  for (auto& child : p.converter->top()) Document::InsertNode(doc, child, nullptr);
  p.converter->top().clear();
  return true;
}

void ParseDocumentInto(Document* doc, std::u16string_view html) { PageParse(html).buildInto(doc, nullptr); }

std::vector<CComPtr<Node>> ParseFragment(Document* doc, std::u16string_view html, const Element* context) {
  std::string utf8 = PageToUtf8(html);
  const PrepassResult prepared = PrepareForParser(utf8, PrepassNestingDepth());
  GumboOptions options = ParseOptions();
  options.fragment_context = ContextTag(context);
  options.fragment_namespace = GUMBO_NAMESPACE_HTML;
  ParseResult parsed(options, utf8);
  if (!parsed.output || !parsed.output->root) return {};
  // The fragment's nodes are the children of the html element gumbo makes.
  return ConvertList(doc, parsed.output->root->v.element.children, DepthBelow(context), prepared.takenAttributes);
}

}  // namespace engine
