#pragma once
// The analysis cache of the source view: one tag analysis per text key, brought up to date
// incrementally before every question, and the one-line tip text for a context code built
// from the tag and attribute vocabulary.
#include "platform/mfc/Array.h"
#include "platform/mfc/String.h"
#include "text/TagAnal.h"

class CStrArray;

// One cached analysis: the caller's key for a text and the analyser that follows it.
class CTagAnalBinder {
 public:
  explicit CTagAnalBinder(int key = 0) : key(key) {}
  CTagAnalBinder(const CTagAnalBinder&) = delete;
  CTagAnalBinder& operator=(const CTagAnalBinder&) = delete;
  // A fresh full analysis of the text replaces the one held.
  virtual void Analyze(LPCWSTR text);
  virtual ~CTagAnalBinder();

  int key;
  CTagAnal* analyser = nullptr;  // owned; null until the first analysis
};

// The binders of the cache; the array owns them and destroys them with itself.
class CBinderArray : public CArray<CTagAnalBinder*, CTagAnalBinder*> {
 public:
  // Loads the global attribute dictionary.
  CBinderArray();
  CBinderArray(const CBinderArray&) = delete;
  CBinderArray& operator=(const CBinderArray&) = delete;
  virtual ~CBinderArray();

  int FindKey(int key) const;
  // A new binder with the key, analysed; answers its index.
  virtual int Add(int key, LPCWSTR text);
  void SetText(int key, LPCWSTR text);
  // The context code at the index of the key's text (Part of the analyser's context table);
  // the node and its name when there is a context, null and empty otherwise.
  int GetContextAt(int key, LPCWSTR text, const int* index, CString& outText,
                   CTagAnal::CFinder** node, CString& name, CString& value, CString& tagName);
  void RemoveAll();

  // ---- Tips: they read the global dictionaries only ----
  static void BuildContextTipText(int code, CString& text, CString& tip, LPCWSTR name,
                                  LPCWSTR value, LPCWSTR element);
  static int GetTagInfo(LPCWSTR name, CString& description, int& rule, int& display);
  static CString GetEndTagRuleLabel(int rule);
  static CString GetDisplayLabel(int display);
  static int GetAttrDescription(LPCWSTR name, CString& text, int kind);
  static int GetAttrValueNote(LPCWSTR value, CString& note, LPCWSTR name, LPCWSTR element,
                              int kind);
  static void ExplainCombinator(CString& text, LPCWSTR selector);
  static void ListCssPropertyNames(CStrArray& names);
  static int AnswerZero(int, int, int) { return 0; }
};
