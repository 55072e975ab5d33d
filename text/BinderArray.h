#pragma once
// The analysis cache of the source view: one tag analysis per text key, brought up to date
// incrementally before every question, and the one-line tip text for a context code built
// from the tag and attribute vocabulary.
//
// A key's text is a piece of the source view's whole text (one element's source). The view
// numbers its edits and hands them to the cache with each question (CTextEditRun), so that an
// analysis follows its piece through the edits, each told to the analyser as its place and
// its characters, instead of comparing the piece's old and new texts whole. A question whose
// edits are not all known (the view lost track of some, or the cache let go of them) falls
// back to the comparison, which gives the same analysis.
//
// Threads: a cache, its binders and the edits it received belong to one thread at a time (the
// completion thread's cache), or are used only under their owner's lock (the tip cache).
#include <deque>
#include <vector>

#include "platform/mfc/Array.h"
#include "platform/mfc/String.h"
#include "text/TagAnal.h"
#include "text/TextEditRun.h"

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
  // What the analysed text is, when it was reached through numbered edits: the first `prefix`
  // characters from `start` of the view's text numbered `version`, then a few characters of
  // the caller's own. version -1: not known (the text came whole).
  long long version = -1;
  int start = 0;
  int prefix = 0;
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
  // The key's analysis brought up to `text` whole (by comparing it with the analysed text).
  void SetText(int key, LPCWSTR text);
  // The key's analysis brought up to the first `length` characters of `piece`, followed by
  // `suffix`, where `piece` is the view's text from `start` after the edits of `run` (whose
  // edits are received first). Known edits are told to the analyser as they were made;
  // otherwise the text is compared whole. The analyser answered is the cache's.
  CTagAnal* Follow(int key, const CTextEditRun& run, int start, const CString& piece, int length,
                   LPCWSTR suffix);
  // Keeps the run's edits that are new to the cache; a run that begins past the last edit
  // received shows edits the cache never had, so the binders before them lose their way.
  void ReceiveEdits(const CTextEditRun& run);
  // The context code at the index of the key's text (Part of the analyser's context table);
  // the node and its name when there is a context, null and empty otherwise.
  int GetContextAt(int key, LPCWSTR text, const int* index, CString& outText,
                   CTagAnal::CFinder** node, CString& name, CString& value, CString& tagName);
  // The same question on the key's text followed through the run's edits (see Follow).
  int GetContextAt(int key, const CTextEditRun& run, int start, const CString& piece, int index,
                   CString& outText, CTagAnal::CFinder** node, CString& name, CString& value,
                   CString& tagName);
  // The context code at the index of the analysis, with its node and texts (see GetContextAt).
  static int ContextOf(CTagAnal* analysis, int index, CString& outText, CTagAnal::CFinder** node,
                       CString& name, CString& value, CString& tagName);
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

  // How many received edits are kept for binders that were not asked about for a while.
  static constexpr std::size_t kKeptEdits = 4096;

 private:
  long long LastReceived() const { return m_logFirst + static_cast<long long>(m_log.size()) - 1; }
  // Tells the binder's analyser the edits after its version up to `version` (merged with the
  // question's end when they lie near it, which then leaves the prefix at `length`); false
  // when the binder cannot be brought there so (edits not kept, or its piece no longer
  // begins at `start`), and the caller compares texts instead.
  bool CatchUp(CTagAnalBinder& binder, long long version, int start, int length, const CString& piece,
               const CString& tail);
  // Edits further than this above the question's end are told on their own.
  static constexpr int kMergeGap = 4096;

  // The edits received and still kept, oldest first; the first is numbered m_logFirst.
  std::deque<text_edit> m_log;
  long long m_logFirst = 1;
};
