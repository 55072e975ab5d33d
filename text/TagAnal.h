#pragma once
// The tag analyser's built-in vocabulary of HTML: the tag dictionary (CTagAnal::tagsinfo)
// and the dictionary of HTML attributes and CSS properties (attrsinfo), both filled once from
// tables compiled into the program.
#include "platform/mfc/Array.h"
#include "platform/mfc/String.h"
#include "text/StrArray.h"

class CTagAnal {
 public:
  // One row of the tag dictionary.
  class tag_info {
   public:
    tag_info() = default;
    tag_info(const tag_info& other) { CopyFrom(other); }
    tag_info& operator=(const tag_info& other) {
      CopyFrom(other);
      return *this;
    }
    void CopyFrom(const tag_info& other);
    // Fills the record from one table row; 0 when a comma or a quote is missing, with the
    // fields read up to there.
    int Parse(LPCWSTR row);

    CString name;
    int rule = -1;     // end tag: 1 required, 2 none, 3 may be omitted, 4 required with such children
    int display = -1;  // 1 block, 2 inline
    int flag = -1;
    CString desc;
  };

  class tagsinfo : public CArray<tag_info> {
   public:
    void Load();
    // The lookups below ignore case and answer from what is loaded.
    int GetEndTagRule(LPCWSTR name) const;
    int GetInfo(LPCWSTR name, CString& desc, int& rule, int& display) const;
    int ListNames(CStrArray& list) const;
    // Loads the dictionary first; 3 for a tag it does not hold.
    int GetFlag(LPCWSTR name);

    int loaded = 0;

   private:
    const tag_info* FindRow(LPCWSTR name) const;
  };

  // The program's one tag dictionary, empty until loaded.
  static tagsinfo& GetTagsInfo();

  // The built-in rows "name,rule,display,flag,'description'", ended by an empty string.
  static const char16_t* const builtin_tag_rows[];
};

// One row of the attribute dictionary: an HTML attribute (kind 0) or a CSS property (kind 1).
class attr_info {
 public:
  // One value group: the elements it applies to and their candidate values. A value entry
  // may carry a note: the value, "⇒【", the note and "】".
  class pval {
   public:
    class vals : public CStrArray {
     public:
      using CStrArray::Split;
      // Cuts at every ASCII comma (empty pieces stay), then restores full-width commas.
      void Split(LPCWSTR text);
      // Compares the text before "⇒【" ignoring case; -1 when no entry matches.
      int FindName(LPCWSTR name) const;
      void RestoreCommas();
    };

    void Set(LPCWSTR elementText, LPCWSTR valueText);
    int GetNoteFor(LPCWSTR value, LPCWSTR element, CString& note) const;
    int GetNote(LPCWSTR value, CString& note) const;
    void AddValuesTo(CStrArray& list) const;

    vals elements;
    vals values;
  };

  class pval_array : public CArray<pval> {
   public:
    void Parse(LPCWSTR elementColumn, LPCWSTR valueColumn);
    int FindGroupFor(LPCWSTR element, int& index, int& groupCount) const;
    int GetNote(LPCWSTR value, LPCWSTR element, CString& note) const;
    void AddAllValuesTo(CStrArray& list) const;
  };

  attr_info() = default;
  attr_info(const attr_info& other) { CopyFrom(other); }
  attr_info& operator=(const attr_info& other) {
    CopyFrom(other);
    return *this;
  }
  void CopyFrom(const attr_info& other);

  // Row columns: kind digit and name, element groups, candidate values, description.
  void SetFromRow(const char16_t* const row[4]);
  void SetKindAndName(LPCWSTR text);
  void SetDescription(LPCWSTR text) { desc = text; }
  void GetValuesFor(CStrArray& list, LPCWSTR element) const;
  void GetAllValues(CStrArray& list) const { groups.AddAllValuesTo(list); }
  int GetNote(LPCWSTR value, LPCWSTR element, CString& note) const {
    return groups.GetNote(value, element, note);
  }
  // Index of the first group listing the element; -1 when none does.
  int FindGroupFor(LPCWSTR element) const;

  CString name;
  int kind = 0;
  CString desc;
  pval_array groups;
};

class attrsinfo : public CArray<attr_info> {
 public:
  void Load();
  // The name is trimmed of white space and compared ignoring case.
  const attr_info* Find(LPCWSTR name, int kind) const;
  void GetAttrValuesFor(LPCWSTR name, LPCWSTR element, CStrArray& list) const;
  void GetAttrValues(LPCWSTR name, CStrArray& list) const;
  void GetPropertyValuesFor(LPCWSTR name, LPCWSTR element, CStrArray& list) const;
  int GetDescription(LPCWSTR name, CString& out, int kind) const;
  int GetValueNote(LPCWSTR value, CString& note, LPCWSTR name, LPCWSTR element, int kind) const;
  void ListPropertyNames(CStrArray& list) const;

  int loaded = 0;

  // The program's one attribute dictionary, empty until loaded.
  static attrsinfo& GetGlobal();

  // The built-in rows of four columns, ended by a row whose first column is empty.
  static const char16_t* const builtin_rows[][4];
};
