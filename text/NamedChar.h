#pragma once
// CNamedChar: the named character references of HTML, with each name's characters and a
// display text for the input completion.
#include "platform/mfc/Array.h"
#include "platform/mfc/String.h"

class CStrArray;

class CNamedChar {
 public:
  // One reference: the name (without '&' and ';'), the characters it stands for, and the
  // display text "name;⇒【characters:U+XXXXX ...】".
  struct name_code {
    CString name;
    CString chars;
    CString disp;
  };

  class ncA : public CArray<name_code> {
   public:
    ncA() { Build(); }
    // Searches the names exactly (case-sensitive, no trimming); a failed search leaves
    // the out text empty.
    int Lookup(LPCWSTR name, CString* chars = nullptr) const;
    int CollectDisplayTexts(CStrArray& list) const;
    static void MakeDisplayText(name_code& entry);

   private:
    void Build();
  };

  // The program's one table, built completely on first use and read-only afterwards.
  static const ncA& GetTable();

  // The built-in rows "name,U+XXXXX[ U+XXXXX]", ended by an empty string.
  static const char16_t* const builtin_rows[];
};
