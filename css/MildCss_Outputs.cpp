// The colour range outputs: HTML spans queued into a text buffer, styled ranges for the
// rich-text source view, the colouring analyser's class map and a colouring job's list.
#include "css/CssArea.h"
#include "css/NextCssSpanId.h"
#include "text/TagColourSinks.h"

using Dic = CMildCss::CAreaDic;
using ColRangeA = Dic::ColRangeA;

namespace {

// Each mark queues one insertion at its own offset, with no allowance for the length of tags
// queued before it. An end mark lies on the last coloured character, hence the + 1: a range over 4
// to 9 opens before 4 and closes before 10.
void WriteColourRangeSpan(CHtmlStr& target, const Dic::c_range& mark, LPCWSTR extra) {
  if (mark.m_bStart) {
    CString open(u"<span class='");
    open += ColourCodeToClassName(mark.type);
    open += u" ";
    // A null extra adds nothing, so the class list just ends in a blank.
    open += extra ? extra : u"";
    open += FormatString(u"' id='css_%d' >", NextCssSpanId());
    target.QueueInsert(open.GetString(), mark.loc);
  } else {
    target.QueueInsert(u"</span>", mark.loc + 1);
  }
}

// The styled-range and class-map outputs take only start marks, each carrying its range.
void AddStartMarks(ITagStyledRanges& list, const ColRangeA& marks) {
  // AddEntry gets the offset behind the last character, MarkLines and AddRange the last character
  // itself: a range over 4 to 9 goes out as 4, 10 here and as 4, 9 there.
  for (const Dic::c_range& mark : marks)
    if (mark.m_bStart) list.AddEntry(mark.loc, mark.loc2 + 1, ColourCodeToClassName(mark.type));
}

void MarkStartMarks(ITagClassMap& map, const ColRangeA& marks, LPCWSTR extra) {
  for (const Dic::c_range& mark : marks)
    if (mark.m_bStart) map.MarkLines(mark.loc, mark.loc2, ColourCodeToClassName(mark.type), extra);
}

}  // namespace

void CMildCss::ParseAnalyseCollect(int start, ColRangeA& marks) {
  m_dic.ParseRange(start, m_text.GetLength() - 1);
  // The scan leaves the regions without tokens, so this pass has to run before the marks are
  // collected.
  m_dic.Root().Analyse();
  m_dic.CollectColourRanges(marks);
}

// What is parsed is a copy of the target, so the marks' offsets hold in the target without a
// shift.
void CMildCss::MarkUpAsHtmlSpans(CHtmlStr& target, int start, LPCWSTR extra) {
  m_text.Copy(target);
  ColRangeA marks;
  ParseAnalyseCollect(start, marks);
  for (const Dic::c_range& mark : marks) WriteColourRangeSpan(target, mark, extra);
}

void CMildCss::ColourToPasteAttrs(ITagStyledRanges& list, LPCWSTR text, int start) {
  m_text.SetText(text);
  ColRangeA marks;
  ParseAnalyseCollect(start, marks);
  AddStartMarks(list, marks);
}

void CMildCss::ColourToPasteAttrsEx(ITagStyledRanges& list, LPCWSTR text, int start, int) {
  ColourToPasteAttrs(list, text, start);
}

void CMildCss::ColourToColAnal(ITagClassMap& map, LPCWSTR text, int start, LPCWSTR extra) {
  m_text.SetText(text);
  ColRangeA marks;
  ParseAnalyseCollect(start, marks);
  MarkStartMarks(map, marks, extra);
}

// Parses nothing: it reads the first region of the tree an earlier parse left. The marks count
// from the start of the attribute's own text and the shift moves them into the text around it:
// with offset 100 a mark at 2 lands at 102.
bool CMildCss::CollectAttributeMarks(int offset, ColRangeA& marks) {
  Dic::CArea* block = m_dic.Root().GetFirstChild();
  if (!block) return false;
  block->CollectColourRanges(marks);
  marks.Shift(offset);
  return true;
}

void CMildCss::MarkUpAttributeAsHtmlSpans(CHtmlStr& target, int offset, LPCWSTR extra) {
  ColRangeA marks;
  if (!CollectAttributeMarks(offset, marks)) return;
  for (const Dic::c_range& mark : marks) WriteColourRangeSpan(target, mark, extra);
}

void CMildCss::ColourAttributeToPasteAttrs(ITagStyledRanges& list, int offset) {
  ColRangeA marks;
  if (!CollectAttributeMarks(offset, marks)) return;
  AddStartMarks(list, marks);
}

void CMildCss::ColourAttributeToColAnal(ITagClassMap& map, int offset, LPCWSTR extra) {
  ColRangeA marks;
  if (!CollectAttributeMarks(offset, marks)) return;
  MarkStartMarks(map, marks, extra);
}

void CMildCss::ColourAttributeToJob(ITagColourJob& job, int offset, LPCWSTR extra) {
  ColRangeA marks;
  if (!CollectAttributeMarks(offset, marks)) return;
  ITagStyledRanges& list = job.GetRanges();
  for (const Dic::c_range& mark : marks)
    if (mark.m_bStart) list.AddRange(mark.loc, mark.loc2, ColourCodeToClassName(mark.type), extra);
}
