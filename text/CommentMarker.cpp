/*
 * Puts the name between the fixed prefix and suffix; a null name counts as empty.
 */
#include "text/CommentMarker.h"

CString MakeCommentMarker(LPCWSTR name) {
  return CString(u"[{[{02176D9B-7ECF-4d00-90A1-19C72DF8A559QuorvaneComment(") + (name ? name : u"") + u")}]}]";
}
