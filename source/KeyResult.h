#pragma once
// key_result: the candidate record of one completion job. The completion thread makes it and
// posts it to the main frame (WM_APP_NOTIFY code 15 with candidates, 21 without); the
// completion pop-up frees it. The list is the record's own.
#include <memory>

#include "platform/base/Types.h"
#include "platform/mfc/String.h"
#include "text/StrArray.h"

struct key_result {
  key_result() : list(std::make_unique<CStrArray>()) {}
  key_result(const key_result& other) { *this = other; }
  key_result& operator=(const key_result& other) {
    if (this == &other) return *this;
    list = std::make_unique<CStrArray>(other.list ? *other.list : CStrArray());
    code = other.code;
    caret = other.caret;
    key = other.key;
    typed = other.typed;
    token = other.token;
    attrName = other.attrName;
    attrValue = other.attrValue;
    tagName = other.tagName;
    return *this;
  }

  std::unique_ptr<CStrArray> list;  // the candidates, perhaps headed by a marker entry
  int code = -1;                    // the context code
  int caret = -1;                   // from the job
  int key = -1;                     // from the job
  WCHAR typed = 0xFFFF;             // from the job
  CString token;                    // the word at the caret
  CString attrName;                 // attribute or CSS property the caret belongs to
  CString attrValue;                // its value
  CString tagName;                  // the analysed node's tag name
};
