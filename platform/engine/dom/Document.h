#pragma once
// The document node of a page: its tree, its loading, the factories of new nodes,
// and the mutation core through which every change of any of its nodes passes.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/dom/Element.h"
#include "platform/engine/dom/MutationObserver.h"
#include "platform/engine/dom/TextNode.h"
#include "platform/com/ConnectionPoints.h"
#include "platform/com/PersistStreamInit.h"

namespace engine {

class MarkupState;
class PageParse;
class Cascade;
class DocumentServices;
class LayoutView;
class PaintState;
class PageHost;

class Document final : public ParentNode, public IHTMLDocument2, public IOleWindow, public IConnectionPointContainer,
                       public IPersistStreamInit {
 public:
  QV_IUNKNOWN_MEMBERS
  QV_IDISPATCH_NOT_BOUND

  // A page with the engine's services (host/EngineDocumentServices.cpp).
  static CComPtr<Document> Create();

  // Replaces the page by the parsed text; readyState becomes "complete".
  void loadFromString(std::u16string_view html);
  // Reads a local file: a byte-order mark or a META charset declaration decides the
  // charset, UTF-8 otherwise. The URL becomes the file's file: URL. Fails (and keeps
  // the page) when the file cannot be read.
  HRESULT loadFromFile(const std::string& path);
  // The largest page file loaded: a larger one is refused (E_OUTOFMEMORY, the page kept)
  // rather than laid out until memory runs out. The application says so before it asks.
  static constexpr size_t kMaxPageBytes = 10u << 20;
  // A page file read, decoded and parsed without any document (so on any thread: a very
  // large page is read away from the UI thread), for loadParsed to take in.
  struct ParsedFile {
    ParsedFile();
    ~ParsedFile();
    HRESULT result = S_OK;  // what loadFromFile would answer; nothing else is set unless S_OK
    std::string charset;
    std::u16string url;
    std::unique_ptr<PageParse> parse;
    size_t textLength = 0;  // of the decoded page
    bool begun = false;     // loadParsed has replaced the page's nodes
  };
  static std::unique_ptr<ParsedFile> ParseFile(const std::string& path);
  // Replaces the page by a parsed file (which must have read it: S_OK) as loadFromFile does,
  // in pieces: false when timeUp (asked now and then, never when null) said to stop before
  // the page was complete; call again with the same file to go on. Meanwhile the page reads
  // "loading" and holds no nodes but its DOCTYPE.
  bool loadParsed(ParsedFile& file, const std::function<bool()>& timeUp);
  // Decodes bytes of a page as loadFromFile does; charset, when given, receives the
  // charset used (lower case).
  static std::u16string DecodePage(std::string_view bytes, std::string* charset = nullptr);
  // The charset DecodePage reads the bytes in, without their text (a page in a charset other
  // than UTF-8 may still be decoded to learn it).
  static std::string PageCharset(std::string_view bytes);
  // The charset the page was read in ("utf-8" for pages not read from bytes).
  const std::string& charset() const { return m_charset; }
  // The length of the text the page was last loaded from (0 before any load): what its
  // markup written out again mostly comes to, so the first write reserves that much.
  size_t loadedTextLength() const { return m_loadedTextLength; }

  const std::u16string& url() const { return m_url; }
  void setUrl(std::u16string url) { m_url = std::move(url); }
  const std::u16string& readyState() const { return m_readyState; }

  // How the page asked to be laid out: a page without a DOCTYPE (or with one of the old
  // ones) gets the layout quirks browsers keep for the pages of the 1990s.
  enum class CompatMode { Standards, LimitedQuirks, Quirks };
  CompatMode compatMode() const { return m_compatMode; }
  void setCompatMode(CompatMode mode) { m_compatMode = mode; }

  Element* documentElement() const;
  Element* head() const;
  Element* body() const;
  Element* elementById(std::u16string_view id) const;

  // A tag name, or "prefix:tag"; null for an empty or malformed name.
  CComPtr<Element> createElement(std::u16string_view tag);
  CComPtr<TextNode> createTextNode(std::u16string data) { return TextNode::Create(this, std::move(data)); }
  CComPtr<CommentNode> createComment(std::u16string data) { return CommentNode::Create(this, std::move(data)); }

  // Parses html as the content of context (DIV when null) into new detached nodes.
  std::vector<CComPtr<Node>> parseFragment(std::u16string_view html, const Element* context);

  // Counts every change of any node of this document; caches compare it.
  std::uint64_t version() const { return m_version; }

  void addObserver(MutationObserver* observer, MutationObserver::Stage stage);
  void removeObserver(MutationObserver* observer);

  // The markup layer's state of this page (live positions, selection, edit
  // designers), made on first use.
  MarkupState& markupState();
  // The page's style sheets and cascade (Cascade.h), made on first use.
  Cascade& cascade();
  // The page's layout (LayoutView.h), made on first use.
  LayoutView& layout();
  // What the page paints beside its layout (PaintState.h), made on first use.
  PaintState& paintState();
  // The page's side of being shown in a view (PageHost.h), made on first use.
  PageHost& host();
  // The same when it has been made; null before.
  PageHost* madeHost() const { return m_host.get(); }
  // What a read of the page's web resources (sheets, pictures) calls, on any thread, when it
  // ends: the view showing the page then calls resourcesArrived. Empty while the page is shown
  // nowhere; such a page takes what came at its next resourcesArrived.
  std::function<void()> resourceNotice();
  // Takes in the web resources that came since they were asked for: sheets are read again and
  // pictures laid out. True when the page changed.
  bool resourcesArrived();
  void setReadyState(std::u16string state) { m_readyState = std::move(state); }

  // The mutation core. Each answers S_OK or, changing nothing, E_INVALIDARG for an
  // insertion the tree cannot take (cycle, text under the document, a reference
  // node that is not a child, a parent that holds no content) or E_UNEXPECTED for
  // a node without parent.
  static HRESULT InsertNode(Node* parent, Node* child, Node* before);
  static HRESULT RemoveNode(Node* child);
  static void SetAttribute(Element* element, std::u16string name, std::u16string value);
  static void RemoveAttributeAt(Element* element, size_t index);
  static void ReplaceData(Node* node, size_t offset, size_t count, std::u16string_view text);
  // Appends a node that was just made and that nobody else can see yet (parsing,
  // cloning): no observer is told, since no position can lie in such nodes.
  static void AppendNew(Node* parent, Node* child);
  // Makes room for the count children about to be appended by AppendNew to a node just made.
  static void ReserveNewChildren(Node* parent, size_t count);
  // Gives an element that was just made, and has no attributes yet, the parser's list of
  // them (which holds each name once): no search per name, no observer told.
  static void SetNewAttributes(Element* element, std::vector<Attribute> attributes);

  CComPtr<Node> clone(bool deep) const override;
  std::u16string nodeName() const override { return u"#document"; }

  // IHTMLDocument2
  HRESULT get_all(IHTMLElementCollection** p) override;
  HRESULT get_body(IHTMLElement** p) override;
  HRESULT get_documentElement(IHTMLElement** p) override;
  HRESULT get_URL(BSTR* p) override;
  HRESULT get_readyState(BSTR* p) override;
  HRESULT createElement(BSTR tag, IHTMLElement** p) override;
  HRESULT createTextNode(BSTR text, IHTMLDOMNode** p) override;
  HRESULT createComment(BSTR data, IHTMLDOMNode** p) override;
  HRESULT getElementById(BSTR id, IHTMLElement** p) override;
  HRESULT getElementsByName(BSTR name, IHTMLElementCollection** p) override;
  HRESULT getElementsByTagName(BSTR name, IHTMLElementCollection** p) override;
  HRESULT normalize() override;
  HRESULT get_selection(IHTMLSelectionObject** p) override;
  HRESULT getSelection(IHTMLSelection** p) override;
  HRESULT get_styleSheets(IHTMLStyleSheetsCollection** p) override;
  HRESULT createStyleSheet(BSTR href, LONG index, IHTMLStyleSheet** p) override;
  HRESULT elementFromPoint(LONG x, LONG y, IHTMLElement** p) override;
  HRESULT createRenderStyle(BSTR name, IHTMLRenderStyle** p) override;
  // Hosting (host/Document_Host.cpp)
  HRESULT get_parentWindow(IHTMLWindow2** p) override;
  QV_HANDLER_PROPERTY_OVERRIDE(onclick)
  QV_HANDLER_PROPERTY_OVERRIDE(onmousedown)
  QV_HANDLER_PROPERTY_OVERRIDE(onmouseup)
  QV_HANDLER_PROPERTY_OVERRIDE(onmousemove)
  QV_HANDLER_PROPERTY_OVERRIDE(onmouseout)
  QV_HANDLER_PROPERTY_OVERRIDE(ondragstart)
  QV_HANDLER_PROPERTY_OVERRIDE(ondrag)
  QV_HANDLER_PROPERTY_OVERRIDE(onkeydown)
  QV_HANDLER_PROPERTY_OVERRIDE(onselectionchange)
  HRESULT releaseCapture() override;
  HRESULT recalc(VARIANT_BOOL force) override;
  HRESULT execCommand(BSTR command, VARIANT_BOOL showUI, VARIANT value, VARIANT_BOOL* done) override;
  HRESULT queryCommandState(BSTR command, VARIANT_BOOL* state) override;

  // IOleWindow: the window of the view showing the page; E_FAIL while none does.
  HRESULT GetWindow(HWND* window) override;
  HRESULT ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
  // IConnectionPointContainer: the document's events (DocumentEventPoint.h).
  HRESULT EnumConnectionPoints(IEnumConnectionPoints**) override { return E_NOTIMPL; }
  HRESULT FindConnectionPoint(REFIID iid, IConnectionPoint** point) override;
  // IPersistStreamInit (host/Document_Persist.cpp): Save writes the page's markup in
  // the charset it was read in, characters that charset cannot hold as references.
  // The page is only ever loaded by navigation: Load and InitNew answer E_NOTIMPL.
  HRESULT GetClassID(CLSID*) override { return E_NOTIMPL; }
  HRESULT IsDirty() override { return S_FALSE; }
  HRESULT Load(IStream*) override { return E_NOTIMPL; }
  HRESULT Save(IStream* stream, BOOL clearDirty) override;
  HRESULT GetSizeMax(ULARGE_INTEGER*) override { return E_NOTIMPL; }
  HRESULT InitNew() override { return E_NOTIMPL; }

 private:
  friend class Node;

  explicit Document(const DocumentServices& services);
  ~Document() override;
  HRESULT QueryInterfaceImpl(REFIID riid, void** ppv) override;

  void adopt(Node* node);  // registers node (and its subtree) as this document's
  void registerNode(Node* node);
  // The node leaves its document (if it has one, or had one that has gone).
  static void LeaveOwner(Node* node);
  static void Changed(Node* node);

  struct ObserverEntry {
    MutationObserver* observer;
    MutationObserver::Stage stage;
  };
  template <class F>
  void notify(F&& call);

  std::u16string m_url;
  std::string m_charset = "utf-8";
  std::u16string m_readyState = u"uninitialized";
  CompatMode m_compatMode = CompatMode::Standards;
  size_t m_loadedTextLength = 0;
  std::uint64_t m_version = 0;
  std::vector<ObserverEntry> m_observers;
  DocumentLink* m_link;  // shared with this document's nodes
  std::shared_ptr<MarkupState> m_markupState;  // after m_observers: it leaves them first
  std::shared_ptr<Cascade> m_cascade;          // after m_observers: it leaves them first
  std::shared_ptr<LayoutView> m_layout;        // after m_observers: it leaves them first
  std::shared_ptr<PageHost> m_host;
  std::shared_ptr<PaintState> m_paintState;    // last: its behaviours go while the tree stands
};

}  // namespace engine
