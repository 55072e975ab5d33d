// The page the preview window shows: the source text as the design view would load it, with
// a BODY that cannot be edited.
#include "foundation/HtmlFile.h"
#include "app/MainFrame.h"
#include "source/RichSView.h"
#include "text/HtmlStr.h"

BOOL CMainFrame::MakePreviewHtml() {
  CRichSView* edit = GetSourceEdit();
  // The working copy exists once the design view has shown a page; before that there is
  // nothing to preview.
  if (!edit || m_strDesignWorkingPath.IsEmpty()) return FALSE;
  CHtmlStr text(edit->GetRangeText(0, edit->GetTextLength()).GetString());
  text.RemoveControlCharsAroundTagsKeepingPreformatted();
  text.SetBodyNotEditable();
  // UTF-8 with a byte-order mark, as the design view's copy: the mark decides the charset.
  const CString marked = CString(u"\uFEFF") + text.GetText();
  if (!CHtmlFile().WriteOwnTextFile(m_strDesignWorkingPath, marked, GetMLangConv(), u"utf-8")) return FALSE;
  AddWorkingCopy(m_strDesignWorkingPath);
  return TRUE;
}
