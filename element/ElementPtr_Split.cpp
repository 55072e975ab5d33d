// Splitting a block at a markup pointer into two detached deep copies, the content before
// the pointer and the content after it, for the paste code that inserts in mid-block. The
// page itself is never changed; the right part gets fresh automatic ids.
#include <vector>

#include "element/ElementPtr.h"
#include "element/EngineCom.h"

using engine_com::SameObject;

namespace {

// The whole text run on one side of the pointer.
CString TextRun(IMarkupPointer* pointer, bool right) {
  LONG length = -1;
  MARKUP_CONTEXT_TYPE context = CONTEXT_TYPE_None;
  if (right)
    pointer->Right(FALSE, &context, nullptr, &length, nullptr);
  else
    pointer->Left(FALSE, &context, nullptr, &length, nullptr);
  if (context != CONTEXT_TYPE_Text || length < 1) return CString();
  std::vector<OLECHAR> buffer(static_cast<size_t>(length) + 1, 0);
  LONG count = length;
  if (right)
    pointer->Right(FALSE, &context, nullptr, &count, buffer.data());
  else
    pointer->Left(FALSE, &context, nullptr, &count, buffer.data());
  return CString(buffer.data());
}

// Replaces the data of the element's first child node when it is a text node.
void SetLeadingText(const CElementPtr& element, const CString& text) {
  CComPtr<IHTMLDOMNode> first;
  element.GetFirstChildNode(&first);
  CComQIPtr<IHTMLDOMTextNode> data(first.p);
  if (!data) return;
  CComBSTR value(text);
  data->put_data(value);
}

void SplitHandOut(const CElementPtr& part, IHTMLElement** out) {
  if (!out) return;
  *out = part.m_element;
  if (*out) (*out)->AddRef();
}

}  // namespace

void CElementPtr::MergeOrSplitWith(IMarkupPointer* pointer, IHTMLElement** left, IHTMLElement** right) const {
  if (left) *left = nullptr;
  if (right) *right = nullptr;
  if (!m_element || !pointer) return;
  CElementPtr leftPart;
  CElementPtr rightPart;
  if (m_autoId) rightPart.SetIdPrefix(m_idPrefix.GetString());
  leftPart.CopyFrom(m_element);
  rightPart.CopyFrom(m_element);
  if (leftPart.IsEmpty() || rightPart.IsEmpty()) return;
  CComPtr<IHTMLElement> scope;
  pointer->CurrentScope(&scope);
  if (!scope) return;
  const CString textLeft = TextRun(pointer, false);
  const CString textRight = TextRun(pointer, true);

  if (SameObject(scope, m_element)) {
    CElementPtr before;
    FindLastChildBefore(pointer, before);
    if (before.IsEmpty()) {
      // The pointer lies in the leading text: the left part keeps only the text before it.
      CComBSTR value(textLeft);
      leftPart->put_innerText(value);
      SetLeadingText(rightPart, textRight);
    } else {
      leftPart.RemoveAllChildren2();
      CopyChildrenThrough(leftPart.m_element, before.m_element);
      leftPart.AddText(textLeft.GetString());
      leftPart.EnsureIdsInTree();
      rightPart.RemoveAllChildren2();
      CopyChildrenFromBoundary(rightPart.m_element, before.m_element);
      rightPart.RemoveFirstChildElement();
      SetLeadingText(rightPart, textRight);
      rightPart.EnsureIdsInTree();
    }
    SplitHandOut(leftPart, left);
    SplitHandOut(rightPart, right);
    return;
  }

  // The pointer lies inside a child: copies of what stands before and after that child,
  // around the two halves of the child split the same way.
  CElementPtr leftShell;
  CElementPtr rightShell;
  if (m_autoId) rightShell.SetIdPrefix(m_idPrefix.GetString());
  leftShell.Clone(m_element);
  leftShell.RemoveAllChildren2();
  rightShell.Clone(m_element);
  rightShell.RemoveAllChildren2();
  CElementPtr holder;
  FindChildContaining(pointer, holder);
  if (holder.IsEmpty()) return;
  CopyChildrenThrough(leftShell.m_element, holder.m_element);
  leftShell.RemoveLastChildElement();
  CopyChildrenFromBoundary(rightShell.m_element, holder.m_element);
  rightShell.RemoveFirstChildElement();
  CComPtr<IHTMLElement> innerLeft;
  CComPtr<IHTMLElement> innerRight;
  CElementPtr(holder.m_element).MergeOrSplitWith(pointer, &innerLeft, &innerRight);
  if (innerLeft) leftShell.AppendChild(innerLeft);
  if (innerRight) rightShell.InsertAsFirstChild(innerRight);
  rightShell.EnsureId();
  rightShell.EnsureIdsInTree();
  SplitHandOut(leftShell, left);
  SplitHandOut(rightShell, right);
}
