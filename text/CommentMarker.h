#pragma once
// The comment marker: a placeholder that a text builder writes into a text and later
// replaces (CHtmlStr::ReplaceCommentMarker). Its fixed prefix and suffix make it unlikely to
// occur in any page: "[{[{02176D9B-7ECF-4d00-90A1-19C72DF8A559QuorvaneComment(" name ")}]}]".
#include "platform/base/Types.h"
#include "platform/mfc/String.h"

CString MakeCommentMarker(LPCWSTR name);
