#pragma once
// CTempDlg: the template snippets tool window. It captures the markup of the element at the
// caret (a bare skeleton from the design view, the element's source one tag a line from the
// source view), keeps captured pieces in a scratch list separated by dashed lines, takes a
// piece back out of the list and inserts it at the source caret, after which the design view
// is rebuilt from the source. The list lives only in its edit control while the program runs.
//
// Threads: UI thread only.
#include "foundation/FrameRoles.h"
#include "foundation/MoveWnd.h"
#include "platform/mfc/String.h"
#include "widgets/BitDialog.h"

class CTempDlg : public CBitDialog {
 public:
  static constexpr UINT kTemplateId = 191;
  static constexpr int kCapture = 1004;
  static constexpr int kAppend = 1005;
  static constexpr int kTake = 1006;
  static constexpr int kInsert = 1059;
  static constexpr int kClose = 1060;
  static constexpr int kPiece = 1017;
  static constexpr int kList = 1016;

  // The piece is read from and inserted into the page through the frame's roles (any may be
  // null).
  explicit CTempDlg(CWnd* parent = nullptr, const FrameRoles& roles = {}) : CBitDialog(kTemplateId, parent), m_roles(roles) {}

  BOOL OnInitDialog() override;

  void OnCapture();
  void OnAppendSnippet();
  void OnTakeSnippet();
  void OnInsert();
  void OnClose();

  // A captured text with every tag ending its line.
  static CString BreakAfterTags(const CString& text);
  // The piece of the list around the line (0-based): the lines strictly between the nearest
  // separator line at or above it (none: line 0) and the nearest one at or below it (none:
  // the end), joined by CR LF; empty when the line is a separator.
  static CString PieceAroundLine(const CString& list, int line);
  static BOOL IsSeparatorLine(const CString& line);

  // Written between two pieces of the list.
  static constexpr const char16_t* kSeparator = u"'------------------";

 protected:
  DECLARE_MESSAGE_MAP()

 private:
  CString ControlText(int id) const;
  CMoveWnd m_anchors[7];
  FrameRoles m_roles;
};
