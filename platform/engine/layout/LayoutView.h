#pragma once
// The layout of one document: its box tree, laid out for a viewport, kept until a
// change of the page or of its style invalidates it, and the geometry questions
// answered from it. A change of text relays out only the blocks on the way from
// that text to the root (and their clean siblings keep their geometry, those after a block
// that grew or shrank by whole pixels moved as far without being laid out). A change of
// an element's attributes or children rebuilds the boxes of that element (or of the
// nearest block that can take new children as they come) and, when selectors read
// siblings, of its later siblings, and relays out those and the blocks above them;
// a change among the children of a block whose children are blocks rebuilds only the run
// of inline content between the two blocks around it, and one among the children of an
// element that shows nothing (display:none) rebuilds nothing, while no selector reads
// places among siblings or emptiness; changes of style sheets, and rebuilt parts holding
// floats or positioned boxes, rebuild the whole page.
//
// Coordinates: "page" coordinates have their origin at the top left of the
// document's canvas, unscrolled; "client" coordinates are those of the view: page
// coordinates with every scroll offset applied, the document's included.
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/base/Types.h"
#include "platform/com/ComPtr.h"
#include "platform/engine/positions/Boundary.h"
#include "platform/engine/layout/LayoutBox.h"
#include "platform/engine/dom/NodeTable.h"
#include "platform/engine/layout/BoxTable.h"
#include "platform/engine/dom/MutationObserver.h"

class WicDecodeJob;

namespace engine {

class Document;
class TextMeasurer;

// Scroll bars reserved inside scrolling boxes, as thick as the window system draws them.
constexpr int kScrollbarSize = 17;

// Where a position of the page is shown.
struct CaretPlace {
  LayoutBox* block = nullptr;  // the block whose line holds it
  int line = -1;               // index in block->lines(), -1 when the block has no line
  int x = 0;                   // from the block's border-box left
  int top = 0, height = 0, baseline = 0;  // from the block's border-box top
};

class LayoutView final : public MutationObserver {
 public:
  explicit LayoutView(Document* document);
  ~LayoutView() override;

  Document* document() const { return m_document; }

  void setViewportSize(int width, int height);
  SIZE viewportSize() const { return {m_viewportWidth, m_viewportHeight}; }
  void setTextMeasurer(std::shared_ptr<TextMeasurer> measurer);
  TextMeasurer& measurer() { return *m_measurer; }
  // Scroll bars drawn over the content instead of beside it take no room in scrolling boxes,
  // as in a browser that hides them: for laying a page out as such a browser does.
  void setScrollbarsHidden(bool hidden);
  int scrollbarSize() const { return m_scrollbarsHidden ? 0 : kScrollbarSize; }

  // Lays out what changed since the last layout; every question below calls it.
  void update();

  // While a painter or a walker keeps boxes of the tree, the questions it asks are answered
  // from the tree as it stands: a change met meanwhile (a running animation's next moment
  // among them) is laid out at the first question after the last hold ends, and the boxes
  // kept stay alive until then.
  class Hold {
   public:
    explicit Hold(LayoutView& view) : m_view(view) { ++view.m_holds; }
    ~Hold() { --m_view.m_holds; }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

   private:
    LayoutView& m_view;
  };
  // Lays out what changed, then holds the tree as it came out.
  [[nodiscard]] Hold settle();
  // As update(); forced, styles and boxes are made again and the whole page laid out.
  void recalc(bool force);
  // Prepares the first layout of a very large page in pieces, so that the one step that
  // lays it out does not hold its window long: the boxes are made (those of the page's content
  // a run of the body's children at a time), then the words of the page are measured, and the
  // widths kept until that layout has used them, then the blocks of the page's main flow are
  // laid out a run at a time. False when timeUp (asked after each piece) said to stop first:
  // call again to go on. True at once when the page's boxes were made already (a layout made
  // them). The layout made afterwards is the one update() makes, of the same boxes.
  bool prepareFirstLayout(const std::function<bool()>& timeUp);
  // Counts the layouts done (full or partial), for tests of laziness.
  uint64_t layoutCount() const { return m_layoutCount; }
  uint64_t fullLayoutCount() const { return m_fullLayoutCount; }
  // What the tables from nodes to their boxes and kept styles hold, in bytes (their slots).
  size_t tableBytes() const { return m_boxes.slotBytes() + m_styles.slotBytes(); }

  LayoutBox* root();
  LayoutBox* boxOf(const Node* node);
  const BoxStyle* styleOf(Element* element);

  // Page position of a box's border box (unscrolled: what offsetTop measures).
  POINT pagePosition(const LayoutBox* box);
  // Client position of a box's border box.
  POINT clientPosition(const LayoutBox* box);
  // The border boxes of an element: one per box, or for an inline element the
  // part of it on each line, in client coordinates; a <col> or <colgroup> has the
  // slots of its columns. Empty without a box.
  std::vector<RECT> clientRects(Element* element);
  // The same of one box (a ::before's or ::after's, which no element holds).
  std::vector<RECT> boxClientRects(LayoutBox* box);
  RECT boundingClientRect(Element* element);

  // CSSOM View.
  Element* offsetParent(Element* element);
  RECT offsetRect(Element* element);  // left, top relative to the offset parent; right/bottom = left/top + size
  RECT clientBox(Element* element);   // clientLeft, clientTop, clientWidth, clientHeight as left, top, right, bottom
  SIZE scrollSize(Element* element);
  POINT scrollPosition(Element* element);
  // Clamped to what the box can scroll; the root element and BODY scroll the document.
  void setScrollPosition(Element* element, int x, int y, bool setX, bool setY);
  POINT documentScroll() const { return {m_scrollX, m_scrollY}; }
  void scrollDocumentTo(int x, int y);
  // Called after the document's or a box's scroll position changed, however it was set: what
  // shows the page must paint it again, caret and all. None by default.
  void setScrollListener(std::function<void()> listener) { m_scrolled = std::move(listener); }
  // The size of what the document scrolls over: the root box with its overflow and margins,
  // and never less than the viewport.
  SIZE documentExtent();

  // What one fr of a grid container's column and row tracks came to, in pixels (0
  // along an axis without fractions); false when the element is not laid out as a
  // grid container.
  bool gridFrSizes(Element* element, float& column, float& row);

  // The element whose box is topmost at a client point; null outside the page.
  Element* elementFromPoint(int x, int y);
  // The place of the page nearest a client point; false when the page shows no text.
  bool positionFromPoint(int x, int y, Boundary& out, CaretPlace* place = nullptr);
  // Where a position shows; false when it lies in nothing laid out.
  bool placeOf(const Boundary& position, CaretPlace& out);
  // The position on the line before or after that of place nearest client x.
  bool positionOnAdjacentLine(const CaretPlace& place, bool next, int clientX, Boundary& out, CaretPlace* outPlace);
  // The element owning a block's lines (for an anonymous block, its parent's element).
  Element* flowElement(const LayoutBox* block);
  POINT clientPositionOfPlace(const CaretPlace& place);

  // MutationObserver
  void nodeInserted(Node* parent, Node* child, size_t index) override;
  void nodeWillBeRemoved(Node* parent, Node* child, size_t index) override;
  void attributeChanged(Element* element, const std::u16string& name) override;
  void dataReplaced(Node* node, size_t offset, size_t removed, size_t inserted) override;

  // Painting and hit testing share one order of boxes.
  struct Layer {
    LayoutBox* box;
    int z;
  };
  // The positioned boxes in painting order (negative z first) and the clip they paint under.
  std::vector<Layer> layers();
  bool isLayer(const LayoutBox* box) const;
  // The client rectangle a box's painting is cut to by scrolling ancestors (for a layer: those of its containing chain).
  RECT clipFor(const LayoutBox* box);

  // False when the host has images left out: every image then reads as one that cannot be read.
  bool imagesShown = true;
  // The image a src or url names, resolved against the page; null when it cannot be read.
  // A large picture comes at its size without pixels first, and is painted once
  // picturesArrived has taken its pixels in.
  struct Image;
  const Image* image(const std::u16string& url);
  // The picture list-style-image gives a list item to mark it in place of its list style's
  // marker, and the size browsers draw it at: its own, or for a picture that names only its
  // proportion, that proportion fitted into a square half the ascent of the item's font
  // across. Null when the box is no list item or the picture cannot be shown (the list style's
  // marker then stands).
  const Image* listMarkerImage(const LayoutBox* item, SIZE& size);
  // The line a list item that shows a marker and holds no line box holds for the marker, as
  // browsers give it one: its baseline from the item's content top (lowered under a tall
  // marker picture) and its height. False for an item with a line box or no marker.
  bool markerLine(const LayoutBox* item, int& baseline, int& height);
  // The room a marker inside its list item (list-style-position: inside) takes at the start
  // of the item's first line: the marker and a space. 0 where the marker stands outside, is
  // a picture or is none.
  int insideMarkerWidth(const LayoutBox* item);
  // Whether the box is a picture that cannot be shown and shows its alternative text
  // (PictureAltText) instead, as a line of text, as browsers show one: it has an alt
  // attribute, or is an image button, and does not keep a size of its own.
  bool showsAltText(const LayoutBox* box);
  // Whether the box is a picture that cannot be shown and keeps the size its attributes or
  // style give it, as browsers keep one: in quirks mode a width or a height, else both and
  // no alternative text; an image button any width or height. Any other shows its
  // alternative text, or the broken-picture icon alone when it has no alt attribute.
  bool keepsOwnSize(const LayoutBox* box);
  // Pictures asked from web servers came (or failed) since they were asked for, or large
  // pictures were decoded: true when one did; the boxes are then made again at the next
  // layout where a picture's size is other than it was laid out at.
  bool picturesArrived();
  // Whether a picture asked for is still on its way (from a web server, or being decoded on a
  // worker): a painting now shows its placeholder. A picture or a print waits for them.
  bool picturesPending() const { return !m_picturesWaiting.empty() || !m_picturesDecoding.empty(); }
  // Blocks until every picture on its way came or failed, or `ms` passed, and takes them in
  // (picturesArrived); for a print, which cannot paint them later.
  void waitForPictures(int ms);

 private:
  friend class LayoutBuilder;
  friend class LayoutPass;

  void rebuild();
  // Forgets every box and style kept, before the boxes are made again.
  void forgetBoxes();
  // What the view keeps of a box tree just made whole: its positioned boxes, the styles'
  // generation it was made for.
  void boxesMade();
  // A change of what an element holds (its attributes, or with childList its list of
  // children): its boxes (and maybe its later siblings') are rebuilt at the next update.
  // near: for a change of the children, the child that came, or one beside the gap a child
  // left (nearSide says which side of it).
  enum class NearSide { At, After, Before };
  void noteChanged(Node* node, bool childList, Node* near = nullptr, NearSide side = NearSide::At);
  // A change among the children of a plain block whose children are blocks reaches only the
  // run of inline content (text, inline elements) between the two blocks around it: that run's
  // boxes alone are made again (spliceChanged), the other children keep theirs and their
  // geometry. False when the change cannot be taken so.
  bool noteSplice(Element* element, Node* near, NearSide side);
  // False when the tree is to be made whole again.
  bool spliceChanged();
  // Forgets the boxes kept of the nodes of these boxes and of what they hold.
  void forgetBoxesOf(std::span<const std::unique_ptr<LayoutBox>> boxes);
  // Whether the box tree met the element and gave it no box for its display:none.
  bool isHidden(const Element* element) const;
  void noteBox(Element* element, bool sibling);
  bool rebuildChanged();
  // The clock moved while transitions or animations ran: the elements they change take their
  // styles of the moment (LayoutView_Animations.cpp). A box whose style changed only in what
  // painting reads keeps its geometry; one whose layout changed is laid out again with the
  // boxes above it; one that would become another kind of box is made again as an edit makes it.
  void restyleAnimated();
  // Gives the element and what inherits from it their styles of the moment, in place; false
  // (and nothing changed) when some box would be made otherwise.
  bool restyleInPlace(Element* element);
  // The moment the boxes' styles were computed at, to which restyleAnimated brings them up.
  void noteAnimationMoment();
  void markDirty(LayoutBox* box);
  POINT position(const LayoutBox* box, bool scrolled);
  // The layers, made again after the box tree changed.
  const std::vector<Layer>& layerList();
  // The box topmost at a client point.
  LayoutBox* hitBox(int x, int y);
  // Makes what hit testing keeps of every box that lacks it, so that the first question after
  // a layout costs what later ones do.
  void prepareHitTesting();
  // A column's or column group's rectangle: its columns from the top of the table's
  // first row to the bottom of its last. Empty for other elements.
  std::vector<RECT> columnRects(Element* element);
  std::u16string resolveUrl(const std::u16string& url) const;

  Document* m_document;
  std::shared_ptr<TextMeasurer> m_measurer;
  int m_viewportWidth = 1024, m_viewportHeight = 768;
  int m_scrollX = 0, m_scrollY = 0;
  bool m_scrollbarsHidden = false;
  std::function<void()> m_scrolled;
  bool m_treeDirty = true;
  int m_holds = 0;  // the Holds in place; like the rest of the view, the UI thread's alone
  bool m_layoutDirty = true;
  uint64_t m_cascadeGeneration = 0;  // the cascade's generation without animations
  // The clock when the boxes' styles were last brought up to date with transitions and animations.
  DWORD m_animationTime = 0;
  uint64_t m_layoutCount = 0, m_fullLayoutCount = 0;
  uint32_t m_pass = 0;
  std::unique_ptr<LayoutBox> m_root;
  // The computed style of an element the box tree met: its box's, or for one without a box
  // (hidden, a table column) the one m_styles keeps.
  const BoxStyle* keptStyle(const Element* element) const;

  // The boxes of a block's children made a run at a time (LayoutBuilder::addFlowRun): the
  // block, the depth it stands at, the child to go on from (null once all were made), the
  // style its text takes, and whether the block was fixed up after its last run.
  struct FlowBuild {
    LayoutBox* box = nullptr;
    int depth = 0;
    Node* next = nullptr;
    std::shared_ptr<const BoxStyle> textStyle;
    bool fixed = false;
    Node* stop = nullptr;  // the child before which the run ends (null: the last one)
  };

  // The first layout being prepared: the boxes whose words are still to be measured, the
  // page's version when the walk began (a change ends it: its boxes may hold nodes that went),
  // and the measurer to go back to once the first layout used the widths kept.
  // Then the box that holds the page's flow (the first below the root with more than one
  // child), how many of its children were laid out, and how many the next run takes.
  struct Preparing {
    // While the boxes are made: those of the children of the block that holds the page's
    // content, and the styles' generation the boxes made so far were made for.
    bool building = false;
    FlowBuild build;
    uint64_t generation = 0;
    std::vector<LayoutBox*> toMeasure;
    uint64_t version = 0;
    bool measured = false;
    std::shared_ptr<TextMeasurer> plain;
    bool laidOut = false;
    LayoutBox* flow = nullptr;
    size_t flowShown = 0, flowBatch = 1;
    // For each positioned box (m_positioned), the flow's child it is in; 0 outside the flow.
    std::vector<size_t> positionedIn;
  };
  // The first layout's first piece: every box but those of the children of the element that
  // holds the page's content (the body, or the one element it holds), which are left to
  // buildInPieces when that element's box is a plain block.
  void startBuilding();
  // The boxes of those children a run at a time; true once the tree is whole, or when a
  // change of the page or its styles between the runs left it to the next layout.
  bool buildInPieces(const std::function<bool()>& timeUp);
  // The first layout's pieces after the words were measured (prepareFirstLayout).
  bool layOutInPieces(const std::function<bool()>& timeUp);
  // The box whose children the first layout lays out a run at a time, or null when none may
  // be (its width would depend on them, or it holds only one block).
  LayoutBox* flowToLayOutInPieces() const;
  // Lays out the page as if the flow box held only its children from begin to end.
  void layOutFlowRun(size_t begin, size_t end);
  // Makes what hit testing keeps of the boxes of the flow (not of the layers) that lack it.
  void prepareHitTestingOfFlow();
  std::unique_ptr<Preparing> m_preparing;

  BoxTable m_boxes;
  NodeTable<Element, std::shared_ptr<const BoxStyle>> m_styles;  // elements the box tree met without a box
  struct Restyle {
    LayoutBox* box;  // rebuilt from its element's children
    bool self;       // its own style too
    bool sibling;    // only when selectors read siblings
  };
  std::vector<Restyle> m_restyle;
  struct Splice {
    LayoutBox* box;  // the block, which the change leaves in place
    CComPtr<Element> element;
    CComPtr<Node> near;
    NearSide side;
  };
  std::vector<Splice> m_splices;
  // Absolutely positioned and fixed boxes in tree order, listed when the whole tree is built:
  // a part built again never holds one (it would make the whole tree built again).
  std::vector<LayoutBox*> m_positioned;
  std::vector<Layer> m_layers;
  bool m_layersKnown = false;
  std::unordered_map<std::u16string, std::unique_ptr<Image>> m_images;
  size_t m_imageBytes = 0;  // the pixels m_images keeps
  std::unordered_set<std::u16string> m_picturesWaiting;  // web pictures asked for, not come yet
  // Large pictures being decoded on a worker, kept in m_images meanwhile without pixels.
  std::unordered_map<std::u16string, std::shared_ptr<WicDecodeJob>> m_picturesDecoding;
};

struct LayoutView::Image {
  int width = 0, height = 0;  // the picture's own size, which layout and tiling use
  // False for an SVG document naming no width and height: its size above is its viewBox's,
  // of which only the proportion is its own (a list marker fits that into its default square).
  bool ownSize = true;
  // The pixels kept, reduced to at most kMaxImageSide a side: the picture is drawn stretched
  // from them, so a huge picture shown small keeps only a small copy.
  int pixelWidth = 0, pixelHeight = 0;
  std::vector<uint32_t> pixels;  // 0xAARRGGBB, straight alpha
  bool hasAlpha = false;
};

// The layout of a document (made on first use, with the default text measurer).
LayoutView& LayoutOf(Document* document);

}  // namespace engine
