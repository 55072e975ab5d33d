#pragma once
// CBinderArray2: the completion analysis. One tag analysis per element-tree node index, kept
// up to date incrementally; for a completion job it decides what kind of word the caret stands
// at (a context code) and builds the candidates for it, which go to the main frame for the
// completion pop-up.
//
// Threads: built on the UI thread, which fills the vocabularies and the static candidate lists
// before the completion thread starts; from then on the binders, their analyses and the edits
// received with the jobs (CBinderArray::Follow), and the large node texts the jobs handed over
// (CSourcePieces), belong to the completion thread alone. The UI thread only posts records
// (PostJob, PostKey, PostChar, PostAmpersand) and takes the lost mark (TakeLost, atomic); each
// record belongs to the thread whose queue holds it.
#include <atomic>

#include "platform/base/Types.h"
#include "platform/win/WinTypes.h"
#include "platform/mfc/String.h"
#include "source/SourcePieces.h"
#include "text/BinderArray.h"

class CStrArray;
struct key_job;
struct key_result;

// A binder whose analyser parses style elements and attributes and never stops early.
class CTagAnalBinder2 : public CTagAnalBinder {
 public:
  explicit CTagAnalBinder2(int key) : CTagAnalBinder(key) {}
  void Analyze(LPCWSTR text) override;
};

class CBinderArray2 : public CBinderArray {
 public:
  // Loads the tag vocabulary and, once per process, the static candidate lists.
  CBinderArray2();

  int Add(int key, LPCWSTR text) override;

  // ---- UI thread: posting to the completion thread (FALSE when nothing was posted; the
  // record is then freed here) ----
  BOOL PostJob(DWORD thread, key_job* job);
  BOOL PostKey(DWORD thread, UINT vk, LPARAM lParam);
  BOOL PostChar(DWORD thread, WCHAR ch);
  BOOL PostAmpersand(DWORD thread);

  // ---- completion thread ----
  // Analyses the job's text around its caret and posts the candidates to the frame (code 15,
  // or 21 when there are none). The job stays the caller's.
  void ProcessJob(const key_job& job, HWND frame);
  // The record ProcessJob would post, and its result code (15 or 21).
  int BuildResult(const key_job& job, key_result& result);
  // The context code at the caret for the typed character, with the analysis node and the
  // texts of that place in the result; 0 when there is no context.
  int GetContextCode(const key_job& job, key_result& result, CTagAnal::CFinder*& node);

  // The node's ancestor names inside its text, innermost first, then `given` without its
  // first entry; the result replaces `given`.
  static void AncestorChain(const CTagAnal::CFinder* node, CStrArray& given);
  // Candidates for a tag name typed inside the node's parent.
  static void SuggestChildTags(const CTagAnal::CFinder* node, const CStrArray& ancestors,
                               CStrArray& list);
  // The open elements a closing tag may end, innermost first.
  static void ListOpenElements(const CTagAnal::CFinder* node, const CStrArray& ancestors,
                               CStrArray& list);

  // 1 once since the last call when a job named a held text this analysis does not have
  // (jobs were lost on their way): the view then sends the texts again. Any thread.
  int TakeLost() { return m_lost.exchange(0); }

  // The static lists (read-only once built).
  static const CStrArray& GeneralList();
  static const CStrArray& InlineList();
  static const CStrArray& HeadList();

 private:
  // The analysis of the job's node text up to `length` characters followed by `suffix` (the
  // probe that stands for the word being typed), reached through the job's edits.
  // Null when the job names a held text this analysis does not have.
  CTagAnal* Probe(const key_job& job, int length, LPCWSTR suffix);
  // The job's node text: its own, or the held one it names (its edits and the text it hands
  // over received first); null when it names a text not held.
  const CString* TextOf(const key_job& job);

  CSourcePieces m_pieces{true};
  std::atomic<int> m_lost{0};
};
