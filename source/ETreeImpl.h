#pragma once
// CETreeImpl: the element tree of the open page. One node per DOM node under (and
// including) the design document's html element, numbered children-first, found by index
// or by design element through two dictionaries. It writes the whole source text from the
// design document, regenerates one element's text in place, and follows source edits by
// moving the offsets the edit concerns (the nodes on the way down to it and their later
// siblings; see CNodeOffset).
//
// Threads: UI thread only (every call into the rendering engine runs there).
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/mfc/Object.h"
#include "source/ETreeChangeLog.h"
#include "source/ETreeNode.h"
#include "source/TreeDict.h"
#include "text/ElemLoc.h"

class CHtmlEscInfo;
class CRichSView;

// What the tree asks of the program around it; the main frame fills these at start-up.
// An empty slot gives the answer noted beside it.
struct CETreeServices {
  // 1 when the open document is XML or XHTML; 0 when empty.
  std::function<int()> isSourceXml;
  // The text the source container kept before the html element; empty when empty.
  std::function<CString()> keptProlog;
  // Whether a page beginning with this prolog is laid out in the mode of the page shown; true
  // when empty.
  std::function<bool(const CString& prolog)> readsInPageMode;
  // The main frame's source view; regeneration and re-analysis do nothing without it.
  std::function<CETreeNodeView*()> sourceView;
  // Moves the caret history's positions after a source edit.
  std::function<void(int offset, int change)> shiftCaretHistory;
  // The design view's selection as two locations; nothing is re-analysed when empty.
  std::function<void(CElemLoc& start, CElemLoc& end)> designSelection;
};

class CETreeImpl : public CObject {
 public:
  CETreeImpl();
  ~CETreeImpl() override;
  CETreeImpl(const CETreeImpl&) = delete;
  CETreeImpl& operator=(const CETreeImpl&) = delete;

  // ---- Construction and lookup (ETreeImpl.cpp) ----
  int RefreshXmlMode();
  void BuildFromDocument(IHTMLDocument2* document);
  CETreeNode* GetNode(int index) const { return m_byIndex.FindByIndex(index); }
  CETreeNode* FindNode(IUnknown* element) const { return m_byElement.FindByElement(element); }
  int IndexOfElement(IUnknown* element) const;
  int ElementOfIndex(int index, CElementPtr& element) const;
  bool IsNodeInHead(int index) const;
  CETreeNode* FindNodeAtOffset(int offset, int& index) const;
  CETreeNode* CommonAncestor(CETreeNode* a, CETreeNode* b) const;
  static void MakeEscInfo(const CString& text, CHtmlEscInfo*& slot);
  // Frees the analysis; the next reader builds it afresh.
  static void DropEscInfo(CHtmlEscInfo*& slot);

  // ---- Locations (ETreeImpl_Locations.cpp) ----
  // The design location's element and child element given their nodes' analyses: the child's
  // trailing text's built when missing, the element's content's only when the location names
  // no child (after one it is handed as far as it is made); null when either has no node.
  CElemLoc* MapLocToNodes(const CETreeNodeView& view, const CElemLoc& from, CElemLoc& to);
  // The design location of an index into the node's content text (or the child's trailing
  // text); -1 for an index without a node. Without the content's analysis the content is read
  // only up to the index (or to the end of a reference the index stands in).
  int ContentLocOfOffset(int index, int offset, const CETreeNodeView& view, CElemLoc& out);
  int TrailingLocOfOffset(const CETreeNodeView& view, int index, int offset, CETreeNode* child, CElemLoc& out);

  // ---- Rendering (ETreeImpl_Render.cpp) ----
  // The whole source at once; CETreeWriter writes it a step at a time.
  void WriteSource(CETreeNodeView& view);
  // The line-break kind of the tag from the settings; 1 for text and other nodes.
  static int BreakKindOf(const CString& tag);

  // ---- Regeneration and offsets (ETreeImpl_Regenerate.cpp) ----
  // One design edit carried into the source text in one call: the source of each element in
  // turn (or of its nearest ancestor the tree knows) regenerated in the view. The first element
  // that cannot be regenerated leaves those after it undone: they would be regenerated over a
  // source already out of step with the page. The edit's undo step is the caller's.
  struct CRegeneration {
    // The node of index `oldIndex` was replaced by that of `newIndex`, whose text now spans
    // [start, end) of the source.
    struct Node {
      int newIndex;
      int oldIndex;
      int start;
      int end;
    };
    std::vector<Node> nodes;
    bool whole = true;
  };
  CRegeneration RegenerateEach(const std::vector<CElementPtr>& elements, CETreeNodeView& view);
  // What one edit of the design page asks of the source view, done in one call
  // (ETreeImpl_DesignPass.cpp): the edit's places regenerated, then the source selection
  // placed. The edit road decides each part, and takes the undo step itself.
  struct CDesignPass {
    // The places regenerated one after the other, as RegenerateEach does.
    std::vector<CElementPtr> places;
    // Where the source selection goes then: it stays; it covers the whole source of
    // `element`; or it stands where the design selection `start`..`end` maps to.
    enum class Select { None, ElementSource, DesignLocations };
    Select select = Select::None;
    IHTMLElement* element = nullptr;
    CElemLoc start, end;
    // The selection is placed only when every place was regenerated.
    bool selectOnlyWhenWhole = false;
  };
  struct CDesignPassDone {
    CRegeneration regeneration;
    // The source view's text revision the pass left, which the road's undo step compares
    // with the one its newest step holds.
    unsigned textRevision = 0;
  };
  // The design page's changes handed on since the last ones, for the change log to learn.
  void HearPageMutations(const CPageMutations& heard) { m_changes.Hear(heard); }
  // `heard`: the design page's changes the edits handed since the last pass, which the change
  // log learns first (HearPageMutations).
  CDesignPassDone TakeDesignPass(const CDesignPass& pass, CETreeNodeView& view, CRichSView& edit,
                                 const CPageMutations& heard);
  // `change` characters were put in at `offset`, or, when negative, `-change` characters
  // taken out from `offset` on: the nodes and the caret history move from the end of what
  // was taken out, so a node whose first characters went keeps its start.
  void Shift(int offset, int change);
  // The analyses of the node at the caret (and of the text after its child before the
  // caret) are dropped after an edit.
  void ReanalyseNodeAtCaret(const CETreeNodeView& view);
  // The run of node a's content after its child b (from its content's start when b is -1) up
  // to the next element was given to the page as one text: the tree's text node there takes
  // the writing of the page's node there (its own node edited, or a new one) and the run's
  // whole stretch, and the analyses of the run are dropped. A run the page now holds no text
  // in (it was emptied) loses the tree's text node.
  void TakeSourceRun(int a, int b);
  void ReanalyseNode(const CETreeNodeView& view, int index);
  void ReanalyseTrailingText(const CETreeNodeView& view, CETreeNode* node, CHtmlEscInfo*& slot);
  void ReanalyseElement(IUnknown* element);
  void ReanalyseSelectedElement();
  void GetRootSource(const CETreeNodeView& view, CString& text) const;
  void SelectNodeInSource(const CETreeNodeView& view, int index) const;
  // 1 after a source edit that deleted across node boundaries: offsets can no longer be
  // trusted, so regeneration refuses until the next full build.
  int IsOutOfStep() const { return m_outOfStep; }
  // The source's text was put back whole (undo or redo): the same until the next full build.
  void MarkOutOfStep() { m_outOfStep = 1; }

  // ---- Node content from the design DOM (BuildNode.cpp) ----
  int BuildNode(IHTMLDOMNode* domNode, CETreeNode* node, IHTMLDocument2* document, CETreeNode* parent);
  void FillRawTextChild(IHTMLDOMNode* domChild, CETreeNode* parent, CETreeNode* child);
  // `name` is the element's tag name, as GetTagName gives it.
  static int ClassifyElement(const CElementPtr& element, const CString& name, CString& startTag, CString& endTag,
                             CString& content);
  static bool IsRawTextParent(const CETreeNode* parent);
  static CString GetStartTagText(const CElementPtr& element);
  static CString GetEndTagText(const CElementPtr& element);
  // Both tags of an element with children from a copy of it without them; false when only
  // the element's whole serialisation can tell them.
  static bool OwnTagsOfCopy(const CElementPtr& element, CString& startTag, CString& endTag);
  static bool OwnTagsOfCopy(const CElementPtr& element, const CString& name, CString& startTag, CString& endTag);
  static CString FixStartTag(const CString& startTag, int hasLinks, const CElementPtr& element);
  static void RepairEndTag(const CString& startTag, CString& endTag);
  static CString LowerCaseTagNames(const CString& tag);
  static CString XmlEmptyTag(const CString& startTag);
  static void ColourStartTag(CETreeNodeText& styled, const CString& text, const CString& tag);
  static void ColourEndTag(CETreeNodeText& styled, const CString& text, const CString& tag);
  static void ColourComment(CETreeNodeText& styled, const CString& text);
  static void ColourCss(CETreeNodeText& styled, const CString& text, const CString& tag);
  static CString StartTagName(const CString& startTag);
  static CString EndTagName(const CString& endTag);
  static CString QuoteUrl(const CString& tag, const CString& value);
  static CString QuoteStyleUrls(const CString& startTag, const CElementPtr& element);
  static CString MakeLinksRelative(const CString& startTag);
  static CString TrimLayoutLineBreaks(const CString& text);

  CETreeNode& Root() { return m_root; }
  const CETreeNode& Root() const { return m_root; }
  int GetXmlMode() const { return m_xml; }
  int GetCounter() const { return m_counter; }
  // While a whole reading of the page goes on a piece at a time, and then while its source is
  // written a piece at a time: the tree is partly read, or the source text is the previous
  // page's or partly written, so nothing may regenerate or map through it.
  bool IsBuilding() const { return m_building; }

  CETreeServices m_services;

 private:
  // The build, whole or a node at a time (ETreeBuilder.cpp), and the writing (ETreeWriter.cpp).
  friend class CETreeBuilder;
  friend class CETreeWriter;
  friend class CETreeMapper;
  void SetRoot(CETreeNode& temporary);
  void BuildChildren(CETreeNode* parent, IHTMLDOMNode* domNode, IHTMLDocument2* document);
  // Numbers and registers the child; it joins its parent when the parent's children are built.
  void AttachChild(CETreeNode* child);
  void Register(CETreeNode* node);
  void ClearDictionaries();
  void UnregisterDescendants(CETreeNode* node);
  CETreeNode* ReplaceInParent(CETreeNode* oldNode, CETreeNode* newNode);
  void ReplaceRegistration(CETreeNode* oldNode, CETreeNode* newNode);
  void ReplaceNodeText(CETreeNodeView& view, CETreeNode* oldNode, CETreeNode* newNode);
  int RegenerateElementIn(CETreeNodeView& view, IUnknown* element, int& oldIndex, int& newIndex);
  // The element's source, or that of its nearest ancestor the tree knows (an element the
  // editing layer inserted is not in the tree); false when none could be regenerated.
  bool RegenerateNearestKnown(CETreeNodeView& view, IHTMLElement* element, CRegeneration::Node& done);
  // When the only change inside the element since it was read is the text of one of its
  // children, that text alone is read and written; false, with nothing changed, otherwise.
  bool RegenerateOneText(CETreeNode& node, IHTMLDOMNode* domNode, IHTMLDocument2* document, CETreeNodeView& view);
  // The element's child elements that changed inside (a style over a selection across
  // paragraphs) regenerated each on its own; true when the rest of the element reads as
  // before, so that nothing else is to be written. False, when it does not (those children
  // stay done: the element is then read again, and only what else differs is written), when
  // no child element changed or one of them cannot be regenerated.
  bool RegenerateChangedChildren(CETreeNode& node, IHTMLDOMNode* domNode, IHTMLDocument2* document,
                                 CETreeNodeView& view);
  CString PrologText() const;
  // As ColourStartTag; while a CETreeBuilder reads, a start tag met before in that reading takes
  // the ranges found then: a page repeats a few tags thousands of times, and the tag analyser's
  // answer depends on the text alone.
  void ColourStartTagOnce(CETreeNodeText& styled, const CString& text, const CString& tag);
  void BuildTitle(CETreeNode* node, const CString& startTag, IHTMLDocument2* document);
  int DeletionCrossesNodes(const CETreeNode& node, int first, int end) const;
  // `parent` is the node of the text's DOM parent.
  bool IsInsignificantBlank(IHTMLDOMNode* domNode, const CString& text, const CETreeNode* parent) const;

  // The fields, in this order.
  int m_counter = 0;
  CETreeNode m_root;
  int m_xml = 0;
  CTreeDictA m_byIndex;
  CTreeDictA m_byElement;
  int m_outOfStep = 0;
  // Built children not yet given to their parent, the deepest level's last (CETreeBuilder).
  std::vector<CETreeNode*> m_pendingChildren;
  bool m_building = false;
  // What changed in the page since the tree read it (CETreeBuilder starts it on a whole reading).
  CETreeChangeLog m_changes;
  // The CETreeBuilders reading now, and the ranges of the start tags they met, by text; emptied
  // when the last of them ends, so that no reading takes what an older tag dictionary gave.
  int m_readers = 0;
  std::unordered_map<std::u16string, std::vector<CETreeNodeText::CRange>> m_startTagRanges;
};
