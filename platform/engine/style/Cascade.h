#pragma once
// The style of a page: its style sheets, in document order, and the cascade that
// gives each element its values.
//
// Per element, and only when asked, the cascade keeps every declaration that applies
// with its priority. Priorities rise in this order of layers: built-in defaults,
// rules, inline style, !important rules, !important inline style, runtime style,
// !important runtime style; within a layer by specificity, then by place (imported
// sheets before their importer, sheets in document order, rules in order). The kept
// declarations answer the value in force (currentStyle) and which declarations of
// which rules set a property and through which ancestors a value is inherited (the
// applied-rule trace). A change of a sheet (or of a STYLE or LINK element) forgets
// everything kept; a change of the page forgets only the elements whose matching
// rules it can change: under the changed node, and after it among its siblings.
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/com/ComPtr.h"
#include "platform/engine/style/DeclaredValues.h"
#include "platform/engine/style/FontUnits.h"
#include "platform/engine/dom/MutationObserver.h"
#include "platform/engine/dom/NodeTable.h"
#include "platform/engine/style/Selector.h"

namespace engine {

class AnimationTimeline;
class Document;
class Element;
class StyleRule;
class StyleSheet;
class SvgStyleCache;
class WebFonts;

enum class StyleOrigin { Default, Rule, Inline, Runtime };

// One declaration that applies to an element, as the trace shows it.
struct AppliedDeclaration {
  StyleOrigin origin = StyleOrigin::Rule;
  CComPtr<StyleRule> rule;  // for StyleOrigin::Rule
  std::u16string name;      // the declaration's property as written (a shorthand for its parts)
  std::u16string value;     // the value it gives the asked property
  bool important = false;
  Specificity specificity;
};

// Whether an element's sheet is one the page shows: a STYLE of CSS, or a LINK whose rel
// names a style sheet and no alternate one (which waits for a choice the view never makes).
bool IsSheetOwner(const Element* e);

class Cascade final : public MutationObserver {
 public:
  explicit Cascade(Document* document);
  ~Cascade() override;

  // The page's sheets in document order (those of IsSheetOwner).
  const std::vector<CComPtr<StyleSheet>>& sheets();
  // The sheet of a STYLE or LINK element of this page; null for others.
  StyleSheet* sheetOf(Element* owner);
  // The sheets whose media the screen meets, each after those it imports (the order of their
  // rules in the cascade): a sheet for other media brings nothing of itself or its imports,
  // neither rules nor keyframes nor font faces. Good until the sheets or the view change.
  const std::vector<StyleSheet*>& shownSheets();
  // Whether a media list (a sheet's, an @import's or an @media block's) applies to the view;
  // one that asks about the view's size has the rules gathered again when it changes.
  bool mediaApplies(std::u16string_view media);

  // The value in force ("" when nothing applies): the winning declaration of the
  // element, else what its attributes ask for (PresentationalHint), else for an
  // inherited property (or the value "inherit") the parent's. A built-in default in
  // force gives "": the built-in values are no part of it.
  std::u16string currentValue(Element* element, std::u16string_view name);
  // Every declaration setting the property on the element, the winner first.
  std::vector<AppliedDeclaration> appliedDeclarations(Element* element, std::u16string_view name);
  // The element's properties that some declaration sets, as CSS names, sorted.
  std::vector<std::u16string> appliedProperties(Element* element);
  // Where an inherited value comes from: the element's ancestors, nearest first,
  // through which the value is passed down, ending with the one that declares it;
  // empty when the element declares it itself or nobody does.
  std::vector<Element*> inheritanceTrace(Element* element, std::u16string_view name);

  // Forgets the kept cascades (and, with sheets, re-reads the sheet list).
  void invalidate(bool sheetsToo = false);
  // Fits the table of kept cascades to the elements it holds, once a layout has asked for the
  // styles of a whole page and will ask for few more.
  void fitKept() { m_cache.fit(); }
  // Reads again the sheets whose web text has come since they were read without it, and then
  // forgets the kept cascades; true when a sheet changed.
  bool reloadArrivedSheets();

  // The element's own winning value for a property key (PropertyKey), its
  // attributes' hints and the built-in defaults included, without inheritance; ""
  // when nothing sets it.
  std::u16string ownValue(Element* element, const std::u16string& key);
  // The element's kept winning declarations (rules, inline and runtime style) and built-in
  // defaults; null for a comment. Valid while the object is held.
  struct OwnDeclarations {
    const DeclaredValues* values = nullptr;
    const DeclaredValues* defaults = nullptr;
    std::shared_ptr<const void> owner;  // keeps both
  };
  OwnDeclarations ownDeclarations(Element* element);
  // The element's kept declarations when it shares them with the other elements of the page
  // that the same rules match the same way: one without inline or runtime style, and without
  // transitions or animations. Equal pointers hold equal declarations; null for an element
  // whose declarations are its own. Holding the pointer keeps the declarations.
  std::shared_ptr<const void> sharedDeclarations(Element* element);
  // Whether some rule of the page styles a ::before or ::after: without one, no element has
  // generated content and nobody needs to ask below.
  bool hasGeneratedContentRules();
  // Whether the content of some ::before or ::after rule shows a counter: any element then
  // may change what those show after it.
  bool generatedContentCounts();
  // The winning declarations of the rules for the element's ::before (after false) or ::after
  // (no inline style reaches them, and no built-in default); empty when no rule matches.
  // Computed afresh at each question: boxes are built seldom, and only pages with such rules ask.
  OwnDeclarations generatedDeclarations(Element* element, bool after);
  // The same for the rules for the element's ::marker.
  OwnDeclarations markerDeclarations(Element* element);
  // The element's own custom properties ("--name", lower case) with their winning
  // values as written, in name order.
  std::vector<std::pair<std::u16string, std::u16string>> customProperties(Element* element);

  // The size of the view the page is shown in, which viewport units refer to. A
  // change restyles the page only when some value used viewport units.
  void setViewportSize(double width, double height);
  double viewportWidth() const { return m_viewportWidth; }
  double viewportHeight() const { return m_viewportHeight; }
  // What measures the faces that ch and ex refer to (null: half an em each); a change
  // restyles the page only when some value used ch or ex.
  void setFontUnits(std::shared_ptr<FontUnitsSource> source);
  FontUnitsSource* fontUnits() const { return m_fontUnits.get(); }
  // The family list as text is drawn with it: the page's own faces in place of the families
  // its @font-face rules give (WebFonts.h); "" when they give none of the list's.
  std::u16string drawnFamilies(std::u16string_view written);
  // Called by whoever reads a value with viewport units.
  void noteViewportUnits() { m_viewportUnitsUsed = true; }
  // Called by whoever reads a value with ch or ex.
  void noteFaceUnits() { m_faceUnitsUsed = true; }

  // Counts invalidate() calls (sheet and runtime-style changes) and text edits that
  // make an element empty or no longer empty under a sheet asking :empty, for
  // caches of computed values kept elsewhere; other changes of the page reach
  // those by observing it.
  // Moments at which a running transition or animation changed values count too.
  uint64_t generation() const { return m_generation + animationFrame(); }
  // The same without those moments, for what brings the animated elements up to date itself.
  uint64_t generationWithoutAnimations() const { return m_generation; }
  // The page's transitions and animations (Animations.h), made on first use.
  AnimationTimeline& animations();
  // The same when some style asked for it already; null before.
  AnimationTimeline* animationsIfMade() const { return m_animations.get(); }
  // The typed styles of the elements of the page's svg pictures (SvgStyle.h), made on first use.
  SvgStyleCache& svgStyles();
  // Whether a selector of the page looks at earlier siblings (+ and ~), so that a
  // change of an element can restyle its later siblings.
  bool readsSiblings();
  // Whether a selector of the page may ask whether an element is empty (:empty): the only way
  // a change of an element's list of children reaches a selector matching the element itself
  // or (through + and ~) one of its later siblings, rather than one under it. Asked by the
  // page's observers while it changes, it reads no sheet: while the sheets or their index are
  // out of date (they are read again at the next question of style) it answers yes.
  bool mayReadEmptiness() const { return m_sheetsDirty || m_indexDirty || m_emptyPseudo; }
  // The same for every selector that reads what stands beside an element or around it among
  // its siblings (+, ~, :first-child and kin, :empty), and for ::before and ::after rules: while
  // none may be there, an element coming into a list of children or leaving it changes the
  // style of nothing but itself and what it holds.
  bool mayReadPlaces() const {
    return m_sheetsDirty || m_indexDirty || m_emptyPseudo || m_siblingCombinators || m_positions ||
           !m_index.generatedSelectors.empty();
  }

  // MutationObserver
  void nodeInserted(Node* parent, Node* child, size_t index) override;
  void nodeWillBeRemoved(Node* parent, Node* child, size_t index) override;
  void attributeChanged(Element* element, const std::u16string& name) override;
  void dataReplaced(Node* node, size_t offset, size_t removed, size_t inserted) override;

 private:
  struct IndexedRule {
    StyleRule* rule;
    const ComplexSelector* selector;
    // The rule's place: its declarations take the places from here to here plus their count,
    // built-in rules first, then the page's in cascade order.
    uint32_t order;
    bool builtIn;
    uint32_t group;  // of the rules whose selector reads the same
  };
  // Hashes a name held or only viewed alike, so that a look-up of a class read out of an
  // attribute's value makes no string for it.
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::u16string_view name) const { return std::hash<std::u16string_view>{}(name); }
  };
  using RuleLists = std::unordered_map<std::u16string, std::vector<IndexedRule>, NameHash, std::equal_to<>>;
  // Rules by the id, class or tag their rightmost compound asks for.
  struct Buckets {
    RuleLists byId, byClass, byTag, byAttribute;
    std::vector<IndexedRule> universal;
  };
  // The rules and what their selectors look at besides the element and its ancestors.
  struct RuleIndex {
    // The rules that can give an element a value. A rule that a later rule of the same
    // selector and declarations (and the same base for addresses) follows loses each of its
    // declarations to that copy wherever it matches: only the questions that list the losers
    // read it, from overridden. Pages made of pages repeat their sheets.
    Buckets rules, overridden;
    // Selector groups by selector text and place in the list, numbered from firstGroup.
    std::unordered_map<std::u16string, uint32_t> groups;
    uint32_t firstGroup = 0;
    // The place after the last rule's declarations (see IndexedRule::order).
    uint32_t orderEnd = 0;
    bool siblingCombinators = false;
    bool emptyPseudo = false;
    bool positions = false;  // :first-child, :nth-of-type and kin
    std::set<std::u16string> attributes;  // lower case
    // The rules for ::before and ::after, each indexed by its selector without the
    // pseudo-element (kept in generatedSelectors), which is what an element must match.
    Buckets before, after, marker;
    std::vector<std::unique_ptr<ComplexSelector>> generatedSelectors;
    bool generatedCounters = false;  // some ::before or ::after rule's content shows a counter

    uint32_t groupEnd() const { return firstGroup + static_cast<uint32_t>(groups.size()); }
    void add(StyleRule* rule, uint32_t order, bool builtIn, bool isOverridden = false);
    void noteSelectorNeeds(const ComplexSelector& complex);
    void noteSelectorNeeds(const SimpleSelector& simple);
    };
  // The built-in rules, indexed once for every page (they are the same for all).
  static const RuleIndex& BuiltInIndex();

  struct ElementStyle {
    DeclaredValues values;    // rules, inline and runtime style
    DeclaredValues defaults;  // the built-in defaults
    std::vector<AppliedDeclaration> sources;  // by DeclaredEntry::source
    // Kept for every element matched by the same rules the same way (see m_shared).
    bool shared = false;
    bool animates = false;  // some transition-* or animation-* declaration is among values
  };
  struct Match {
    const IndexedRule* rule;
    Specificity specificity;
  };

  // A rule of the page that applies to the screen, with its sheet's base for addresses (an
  // index into the bases collected with it).
  struct PageRule {
    StyleRule* rule;
    uint32_t base;
  };
  void rebuildSheets();
  // Reads the sheets and indexes their rules again where something changed them.
  void updateIndex();
  void indexRules();
  void collectRules(StyleSheet* sheet, std::vector<PageRule>& rules,
                    std::unordered_map<std::u16string, uint32_t>& bases);
  // inPageKnown: the caller knows the element is in the page. The reference keptStyleOf gives
  // lasts until the next element's style is kept or forgotten.
  const ElementStyle& styleOf(Element* element, bool inPageKnown = false) { return *keptStyleOf(element, inPageKnown); }
  const std::shared_ptr<const ElementStyle>& keptStyleOf(Element* element, bool inPageKnown = false);
  bool isInPage(Element* element, bool known) const;
  // The element's declarations (those of rules only when inPage); with winnersOnly, only
  // each property's winner is sure to be kept, and no sources.
  void build(Element* element, ElementStyle& out, bool winnersOnly, bool inPage);
  // The rules whose selectors match the element (of the page): strongest first with
  // winnersOnly, else one per rule in rule order.
  void match(Element* element, std::vector<Match>& matches, bool winnersOnly);
  // The rules of one set of buckets whose selectors match the element, strongest first.
  static void MatchBuckets(const Buckets& buckets, Element* element, std::vector<Match>& matches);
  // The winning declarations of the rules of one pseudo-element's buckets for the element.
  OwnDeclarations pseudoDeclarations(Element* element, Buckets RuleIndex::*buckets);
  // The declarations of the matched rules and, with ownBlocks, of the element's inline and
  // runtime style.
  void declare(Element* element, const std::vector<Match>& matches, ElementStyle& out, bool winnersOnly,
               bool ownBlocks);
  std::u16string valueOf(Element* element, const std::u16string& key);
  bool touchesSheets(Node* node) const;
  // Forgets the kept cascades of node's elements and of those of its later siblings.
  void forgetSubtree(Node* root);
  void forgetFromChanged(Node* node);
  // The same for child going into parent's child list or out of it.
  void forgetForChildList(Node* parent, Node* child);

  Document* m_document;
  std::vector<CComPtr<StyleSheet>> m_sheets;
  std::unordered_map<Element*, CComPtr<StyleSheet>> m_sheetByOwner;
  bool m_sheetsDirty = true;
  bool m_indexDirty = true;
  // The page's rules (the built-in ones are in BuiltInIndex()).
  RuleIndex m_index;
  // What each selector group (built-in and the page's) answered in the build stamped last.
  std::vector<uint64_t> m_groupStamp;
  std::vector<bool> m_groupMatches;
  uint64_t m_buildStamp = 0;
  // Whether the built-in or the page's selectors look at earlier siblings, at :empty or at
  // places among siblings.
  bool m_siblingCombinators = false;
  bool m_emptyPseudo = false;
  bool m_positions = false;
  // By element: a flat table, since a large page asks for each of its elements' styles.
  NodeTable<Element, std::shared_ptr<const ElementStyle>> m_cache;
  std::shared_ptr<const ElementStyle> m_detached;  // the last element asked for outside the page
  // The kept declarations of elements without inline or runtime style, by the rules that
  // match them and the specificity each matches with (the order of the rules and the
  // specificities as bytes): on real pages most elements share one of a few hundred.
  // Forgotten with every kept cascade.
  std::unordered_map<std::string, std::shared_ptr<const ElementStyle>> m_shared;
  std::vector<Match> m_matches;  // reused by styleOf
  std::vector<std::u16string_view> m_classes;  // reused by match: the element's class names
  std::string m_signature;       // reused by styleOf

  uint64_t m_generation = 0;
  double m_viewportWidth = 1024, m_viewportHeight = 768;
  std::shared_ptr<FontUnitsSource> m_fontUnits;
  std::unique_ptr<WebFonts> m_webFonts;  // the page's @font-face faces, read with the rule index
  std::vector<StyleSheet*> m_shownSheets;  // of m_sheets and their imports, collected with the rule index
  bool m_viewportUnitsUsed = false;
  bool m_faceUnitsUsed = false;
  bool m_mediaSizeAsked = false;  // a media query of the page asked about the view's size
  uint64_t animationFrame() const;
  std::shared_ptr<AnimationTimeline> m_animations;
  std::unique_ptr<SvgStyleCache> m_svgStyles;
};

}  // namespace engine
