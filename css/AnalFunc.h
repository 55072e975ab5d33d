#pragma once
// CAnalFunc: the frame for reading function notation. A notation object reads nothing yet,
// so the factory hands out an empty notation.
#include "platform/base/Types.h"
#include "platform/mfc/String.h"

class CAnalFunc {
 public:
  class CFn {
   public:
    virtual ~CFn() = default;
    // Reads the notation from the index; 0 when read, below 0 when there is none.
    virtual int Parse(int index) { return 0; }
  };

  // A stretch of a string: the string (owned when the flag says so) and a range in it.
  class span {
   public:
    span() = default;
    span(const CString* text, int first, int last) : m_text(text), m_owned(0), start(first), end(last) {}
    span(const span&) = delete;
    span& operator=(const span&) = delete;
    ~span() {
      if (m_owned) delete m_text;
    }
    void GetText(CString& out) const;
    // Replaces start..end of `target` by the replacement.
    void Replace(CString& target, LPCWSTR replacement) const;

    const CString* m_text = nullptr;
    int m_owned = 1;
    int start = -1;
    int end = -1;
  };

  // A new notation read from the index, owned by the caller; null when it reads nothing.
  CFn* Create(int index);
};
