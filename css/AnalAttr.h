#pragma once
// CAnalAttr: a CSS value that is a comma-separated list of items, each a blank-separated list
// of parts, read and written back. A derived analyser makes its own item type
// (CAnalAttr::CreateItem), which reads its parts into named fields and writes them back.
#include "css/AnalBrace.h"
#include "css/MyPtr.h"
#include "platform/mfc/Array.h"
#include "platform/mfc/String.h"
#include "text/HtmlStr.h"
#include "text/StrArray.h"

class CAnalAttr {
 public:
  // One item of the list.
  class subvalues {
   public:
    explicit subvalues(CAnalAttr* owner) : m_owner(owner) {}
    virtual ~subvalues() = default;

    // Reads the stretch [first, last] of the text: the pieces between spaces (also no-break
    // spaces) outside brackets and quotes, trimmed, empty ones dropped, become the parts.
    virtual void Parse(const CString& text, int first, int last, const CAnalBrace& brackets);
    // Reads named fields from the parts; the plain item has none.
    virtual void Interpret(const CStrArray& parts);
    // Puts the named fields back into the parts before they are written.
    virtual void PrepareParts(CStrArray& parts) const;
    virtual void CopyFrom(const subvalues& other);
    subvalues& Assign(const subvalues& other) {
      CopyFrom(other);
      return *this;
    }
    // The parts (as PrepareParts leaves them) joined with single blanks.
    virtual void Build(CString& out) const;

    const CStrArray& Parts() const { return m_parts; }

   protected:
    CStrArray m_parts;
    CAnalAttr* m_owner;
  };
  class total_val : public CArray<CMyPtr<subvalues>> {};

  CAnalAttr() = default;
  virtual ~CAnalAttr() = default;
  CAnalAttr(const CAnalAttr&) = delete;
  CAnalAttr& operator=(const CAnalAttr&) = delete;

  // Reads the value; every call starts from an empty item list. An empty value gives no
  // items; a trailing comma gives a last item without parts.
  void SetValue(LPCWSTR value);
  int GetItemCount() const { return static_cast<int>(m_items.GetSize()); }
  // The items' texts joined with " , ".
  void Build(CString& out) const;

 protected:
  // A new item of the analyser's kind, owned by the caller.
  virtual subvalues* CreateItem();

  CHtmlStr m_text;
  CAnalBrace m_brackets;
  total_val m_items;
};
