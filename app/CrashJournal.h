#pragma once
// CCrashJournal: what keeps the user's typing through an end of the editor that is no clean
// close (a fault, a fatal signal, a kill, a lost session). Each running editor has a session
// folder of its own under the sessions folder, named "<process id>-<n>", holding:
//
// - "lock": locked (flock) while the editor runs, so another editor tells a live session from
//   the session of an editor that is gone, whatever became of its process id;
// - "record": lines "<key>\t<value>\n" appended as things happen: the process ("pid"), the
//   document ("document"), its modified mark ("modified", 0 or 1), the files and folders the
//   editor may leave behind when it is killed (design working copies "working-copy", folders
//   where whole-file writes make their temporary files "temporary-folder", undo snapshot
//   folders "undo-folder"), and the signal that ended it ("signal", see FatalSignals.h);
// - "text" and "edits": the source text as the source edit holds it, kept exact after every
//   change: "text" is the whole text at one moment, "edits" every change since, appended as
//   it happens, so nothing is lost when the process is killed between two changes. Once the
//   changes outweigh the text, the text is written anew and the changes start again. While
//   the document is unmodified (nothing is offered back then) the changes are kept in memory
//   and go out when the modified mark is set, before it.
// - "design": the design view's page as HTML, while it holds typing the source text has not
//   yet been brought in step with (that waits for a pause of the keys): the page written whole
//   at the first such edit, then each later edit appended as the stretch of the page's text it
//   changed, until those outweigh the page and it is written anew. It stands in for the text
//   until the source text changes again.
// - "keys": in place of "design" where the design view's waiting keys changed only characters
//   of texts: those changes of the text (CDesignKeysInStep), for the text and changes of
//   "edits" as they stood when it was written. The page the user wrote is given back with the
//   keys in it, not the page written anew from the design view.
//
// The journal writes through the page cache without waiting for the disk: a killed process
// loses nothing by that; a machine that loses power may lose the last seconds.
//
// A clean close removes the folder; CEndedSessions (EndedSessions.h) finds the folders of
// editors that are gone, offers their text back and removes what they left behind.
//
// Threads: UI thread only (the fatal-signal handler reads the record's descriptor only).
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/DesignKeysInStep.h"
#include "app/DesignPageChanges.h"
#include "platform/base/Types.h"
#include "platform/mfc/String.h"
#include "platform/richedit/RichText.h"
#include "sync/TextChanges.h"

namespace engine {
class Document;
}

class CCrashJournal : public IRichTextObserver {
 public:
  CCrashJournal() = default;
  virtual ~CCrashJournal();
  CCrashJournal(const CCrashJournal&) = delete;
  CCrashJournal& operator=(const CCrashJournal&) = delete;

  // The sessions folder of this user: beside the default backup folder, "Sessions"
  // ($QUORVANE_HOME/Sessions, else $XDG_CACHE_HOME/Quorvane/Sessions, else
  // ~/.cache/Quorvane/Sessions). Empty without a home folder.
  static CString DefaultSessionsFolder();

  // Opens this editor's session in the sessions folder and lets the fatal signals mark it.
  // FALSE when it cannot be made: the editor then runs without a journal.
  BOOL Begin(const CString& sessionsFolder);
  // The clean end: the session folder and everything in it go.
  void End();
  bool IsOpen() const { return m_recordFd >= 0; }
  const std::string& GetFolder() const { return m_folder; }

  // ---- what the editor tells it ---------------------------------------------------------
  void NoteDocument(const CString& path);
  void NoteWorkingCopy(const CString& path);
  // A folder (with its trailing "/") where a whole-file write makes its temporary file.
  void NoteTemporaryFolder(const std::string& folder);
  void NoteUndoFolder(const CString& folder);
  // The document's modified mark. The text is offered back only while it is set; clearing
  // it (the text was saved, or given up) forgets the text.
  void NoteModified(bool modified);

  // The design view's page, after an edit the source text does not hold yet. Offered back in
  // place of the text until the next change of the source text, which holds the edit then.
  void NoteDesignPage(std::u16string_view html);
  // The same for the design view's page itself: its text is the prolog, then the page's first
  // element as outerHTML. Only the stretch the edits since the last note changed is written,
  // when that can be told; the prolog is asked for only when the page is written whole (a
  // change in front of the page's first element is one the stretch cannot tell).
  void NoteDesignDocument(engine::Document* page, const std::function<std::u16string()>& prolog);
  // The same as changes of the text (last in the text first); `text` gives the source text
  // they are changes of (paragraph breaks as '\r'), written whole when the journal holds none
  // (a save forgot it). False when they cannot stand for the page (the text is not all written
  // yet): the page must be noted then.
  bool NoteDesignKeys(const std::vector<CDesignKeysInStep::Change>& changes,
                      const std::function<std::u16string()>& text);
  // The source is being written anew from the design page, in more than one change: until
  // the rewrite ends the text is half of it, so the page goes on standing in for the text.
  // Rewrites may nest; the page goes when the outermost ends after a change of the text.
  void BeginRewriteFromPage() { ++m_rewriteDepth; }
  void EndRewriteFromPage();

  // Every change of the source edit's text made outside an edit of the page.
  void OnTextReplaced(const CRichText& text, LONG from, LONG to, std::u16string_view inserted) override;
  // The changes one edit of the page made, told at its end, `text` as it is after the last.
  // Changes written from the design page are kept as a rewrite from the page; an edit of the
  // source text itself is the text's own, as each change made outside an edit is. Once the
  // whole text is written it holds the rest.
  void OnTextBatch(const CRichText& text, const CTextChanges& changes);

  // ---- reading a session back -----------------------------------------------------------
  // The text the session's journal holds (paragraph breaks as '\r'): the design page when
  // there is one, else "text" with the changes of "edits" that belong to it applied, up to
  // the last whole one, and the changes of "keys" when they were written for that text. FALSE when there is no readable text.
  static bool ReadText(const std::string& folder, std::u16string& text);
  // A record value written as the record writes it (tabs, line breaks and backslashes
  // escaped), and back.
  static std::string Escape(std::string_view value);
  static std::string Unescape(std::string_view value);

 private:
  void Append(const char* key, const std::string& value);
  // Writes the whole text as "text" and starts "edits" afresh; false when it could not.
  bool WriteText(const CRichText& text);
  bool WriteText(std::u16string_view all);
  // Writes the changes kept back; false when they could not be (the next change then writes
  // the whole text).
  bool WriteHeldEdits();
  void Forget();
  // Removes what stands in for the text ("design" and "keys"): the text holds the edits now.
  void ForgetDesignPage();
  void ForgetDesignKeys();
  // Removes "design" alone.
  void DropDesignPage();
  // Writes the design page whole; false when it could not be.
  bool WriteDesignPage(std::u16string_view html);
  // Appends a change of the design page's text; false when it could not be (the page must then
  // be written whole).
  bool AppendDesignChange(size_t from, size_t to, std::u16string_view inserted);
  // Keeps one change of the text; true when it wrote the whole text instead.
  bool Record(const CRichText& text, LONG from, LONG to, std::u16string_view inserted);
  void RewriteFromPageEnded();
  bool Rewriting() const { return m_rewriteDepth > 0; }

  std::string m_folder;
  int m_lockFd = -1;
  int m_recordFd = -1;
  int m_editsFd = -1;  // -1 while there is no "text" the changes belong to
  unsigned m_generation = 0;
  size_t m_textBytes = 0;
  size_t m_editBytes = 0;
  int m_modified = -1;  // as last recorded; -1 before the first note
  bool m_designPage = false;  // "design" was written and not removed since
  bool m_designKeys = false;  // "keys" was written and not removed since
  int m_designFd = -1;  // "design" open for its changes; -1 while they cannot be appended
  size_t m_designBytes = 0;  // of the page as written whole, and of the changes since
  size_t m_designChangeBytes = 0;
  size_t m_designPrologUnits = 0;  // the length of the prolog of the page written
  CDesignPageChanges m_designChanges;
  int m_rewriteDepth = 0;  // rewrites from the page under way
  bool m_rewriteChanged = false;  // the text changed during the rewrite under way
  // The changes of a rewrite under way while the page stands in for its half-written text,
  // kept back and written in one go when it ends: a rewrite of a large element is tens of
  // thousands of pieces, and a kill in the middle finds the page, not these.
  std::string m_heldEdits;
  std::set<std::string> m_noted;
};
