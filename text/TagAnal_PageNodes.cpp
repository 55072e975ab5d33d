// Page nodes built in the design document from an analysed fragment: elements with their
// attributes and their text, comments with theirs, in document order.
#include "text/IPageNodeServices.h"
#include "text/TagAnalConstructs.h"

using CFinder = CTagAnal::CFinder;

namespace {

// Appends the child to the parent when both exist, then lets the child go.
void AppendAndRelease(IPageNodeServices& services, IHTMLDOMNode* parent, IHTMLDOMNode* child) {
  // A creator that failed leaves null, so there is nothing to append or release. Release runs even
  // without a parent, so the child's reference is dropped when its element could not be built.
  if (!child) return;
  if (parent) services.AppendChild(parent, child);
  services.Release(child);
}

}  // namespace

// The node comes back with its attributes already applied and its reference passes to the caller;
// a failure on the way leaves null in out.
void CFinder::CreateElement(IHTMLDocument2* document, IHTMLDOMNode** out) {
  *out = nullptr;
  IPageNodeServices* services = g_pageNodeServices.Get();
  if (!services || !document) return;
  IHTMLDOMNode* node = services->CreateElementNode(document, name.GetString());
  if (!node) return;
  attrs.ApplyToNode(node);
  *out = node;
}

namespace {

// A comment keeps its text: the characters between "<!--" and "-->" (or the end).
void CreateCommentOf(CFinder& f, IHTMLDocument2* document, IHTMLDOMNode** out) {
  *out = nullptr;
  IPageNodeServices* services = g_pageNodeServices.Get();
  if (!services || !document) return;
  CString whole = f.GetSourceRange(f.elem.first, f.elem.last);
  // The opening mark is four characters long. Text that does not begin with it is kept from its
  // first character.
  int first = whole.Find(u"<!--") == 0 ? 4 : 0;
  int end = whole.GetLength();
  // The length test keeps the closing mark from sharing hyphens with the opening one: "<!-->"
  // leaves 5 - 4 = 1 character and is not cut, while "<!---->" leaves exactly 3 and gives an empty
  // comment.
  if (end - first >= 3 && whole.Mid(end - 3) == u"-->") end -= 3;
  const CString inner = end > first ? whole.Mid(first, end - first) : CString();
  *out = services->CreateCommentNode(document, inner.GetString());
}

}  // namespace

void CTagAnal::CF_comment::CreateElement(IHTMLDocument2* document, IHTMLDOMNode** out) {
  CreateCommentOf(*this, document, out);
}

void CTagAnal::CF_PI::CreateElement(IHTMLDocument2* document, IHTMLDOMNode** out) {
  CreateCommentOf(*this, document, out);
}

void CFinder::CreateTextNode(int first, int last, IHTMLDocument2* document, IHTMLDOMNode** out) {
  *out = nullptr;
  IPageNodeServices* services = g_pageNodeServices.Get();
  // An inverted range yields an empty string, so tags that touch get no text node between them.
  const CString html = GetSourceRange(first, last);
  if (!services || !document || html.IsEmpty()) return;
  *out = services->CreateTextNodeFromHtml(document, html.GetString());
}

void CFinder::CreateTextNodeBetween(int k, IHTMLDocument2* document, IHTMLDOMNode** out) {
  *out = nullptr;
  if (k < 0 || k + 1 >= ChildCount()) return;
  // With child k ending at 9 and the next starting at 12 the gap is 10 to 11; if the next starts
  // at 10, the range 10 to 9 is empty and out stays null.
  CreateTextNode(ChildAt(k)->elem.last + 1, ChildAt(k + 1)->elem.first - 1, document, out);
}

void CFinder::CreateNode(IHTMLDocument2* document, IHTMLDOMNode** out) {
  *out = nullptr;
  IPageNodeServices* services = g_pageNodeServices.Get();
  if (!services) return;
  IHTMLDOMNode* n = nullptr;
  CreateElement(document, &n);
  // A comment's text is its own; only elements take their content as children.
  const bool commentLike = type == kCommentNode || type == kConditionalCommentNode;
  // The calls that fill part set it to null first, so a node released in one step cannot be
  // appended or released again in the next.
  IHTMLDOMNode* part = nullptr;
  if (commentLike) {
    // nothing more
  } else if (HasChildren()) {
    CreateTextNode(stag.last + 1, ChildAt(0)->elem.first - 1, document, &part);
    AppendAndRelease(*services, n, part);
    const INT_PTR count = ChildCount();
    for (INT_PTR k = 0; k < count; ++k) {
      ChildAt(k)->CreateNode(document, &part);
      AppendAndRelease(*services, n, part);
      if (k + 1 < count) {
        CreateTextNodeBetween(static_cast<int>(k), document, &part);
        AppendAndRelease(*services, n, part);
      }
    }
    CreateTextNode(LastChild()->elem.last + 1, etag.first - 1, document, &part);
    AppendAndRelease(*services, n, part);
  } else {
    CreateTextNode(stag.last + 1, etag.first - 1, document, &part);
    AppendAndRelease(*services, n, part);
  }
  *out = n;
}

// This node gets no DOM node of its own: its text and its children's nodes go to out as a flat
// list in document order. They are added without a release, so their references pass to the holder
// of the array.
void CFinder::CreateDomNodes(IHTMLDocument2* document, CArray<IHTMLDOMNode*, IHTMLDOMNode*>& out) {
  IPageNodeServices* services = g_pageNodeServices.Get();
  if (!services) return;
  IHTMLDOMNode* part = nullptr;
  auto keep = [&](IHTMLDOMNode* node) {
    if (node) out.Add(node);
  };
  if (!HasChildren()) {
    CreateTextNode(elem.first, elem.last, document, &part);
    keep(part);
    return;
  }
  CreateTextNode(elem.first, ChildAt(0)->elem.first - 1, document, &part);
  keep(part);
  const INT_PTR count = ChildCount();
  for (INT_PTR k = 0; k < count; ++k) {
    ChildAt(k)->CreateNode(document, &part);
    keep(part);
    if (k + 1 < count) {
      CreateTextNodeBetween(static_cast<int>(k), document, &part);
      keep(part);
    }
  }
  CreateTextNode(LastChild()->elem.last + 1, elem.last, document, &part);
  keep(part);
}
