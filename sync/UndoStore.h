#pragma once
// CUndoStore: undo and redo of the source text by whole snapshots on disk. Each step the
// program considers one edit writes the control's whole text as RTF into a new numbered
// file "Undo_File_<n>.rtf"; undo reads an older file back into the control, redo a newer
// one, and a new snapshot after undo steps drops the snapshots newer than the one shown.
//
// Snapshots are ordered by their number, never by file times: creation times do not exist
// on every file system and equal or coarse times would misorder them. Each store keeps its
// files in a folder of its own under "<backup folder>/Buffer_For_Undo", named after the
// process and the store, so two editors (or two controls) never empty or overwrite each
// other's snapshots.
//
// A snapshot's file is created when it is taken, and its RTF is written by the store's own
// writer thread from a copy of the control's content taken at that moment: turning a large
// page into RTF costs far more than copying it, and a keystroke should not wait for it. The
// writer keeps the RTF of each paragraph it wrote and writes anew only the paragraphs changed
// since, so a snapshot's work follows the edit, not the page. Every step that reads or removes
// snapshot files waits for the writes still under way.
//
// Even the copy of a large page holds the UI thread for a long moment, so it is made from an
// earlier copy wherever one is at hand (the writer keeps the copies it wrote, and when it has
// none left, copies the one it is about to write on its own thread): only the paragraphs that
// differ are copied. A text written in slices (the full update of a large
// page) is copied along as it grows (PrepareCopy), a slice's worth at a time.
//
// The undo command's state is asked at every idle pass: the store keeps the list of its
// snapshot files and watches its folder, so that asking costs no listing of the folder while
// nothing but the store's own snapshots came, and a file removed or added behind its back
// (or by the writer, when a write fails) is still seen at the next ask.
//
// Threads: UI thread only, like the control it serves; the writer thread touches only the
// copies and the files handed to it.
#include <memory>

#include "platform/base/Types.h"
#include "platform/mfc/Array.h"
#include "platform/mfc/String.h"

class CRichEditCtrl;
class CRichText;

class CUndoStore {
 public:
  // No folder yet: nothing is taken until Reset names the backup folder.
  CUndoStore();
  // Deletes this store's snapshots and its folder.
  ~CUndoStore();
  CUndoStore(const CUndoStore&) = delete;
  CUndoStore& operator=(const CUndoStore&) = delete;

  // Starts afresh under the backup folder (the setting BackupFolder): creates this store's
  // folder with its missing parents or empties it; the next snapshot is number 0. The copies
  // kept for the next snapshots are dropped: a new history follows a text written anew.
  void Reset(const CString& backupFolder);
  // Deletes every plain file of the folder.
  static void DeleteAllFiles(const CString& folder);

  // Writes the control's whole text as the newest snapshot, first dropping the snapshots
  // newer than the one last restored when undo steps were taken. FALSE when the snapshot's
  // file could not be made; the store then holds what it held before and stays where it was.
  // A file whose writing fails later is removed, as a damaged snapshot would be skipped.
  BOOL Take(CRichEditCtrl& control);
  // The same; the label names the step for the reader of the calling code only.
  BOOL TakeNamed(CRichEditCtrl& control, LPCWSTR label);
  // The control's whole text in place of the newest snapshot, for a change that belongs to the
  // step before it: no undo comes back to the text without it. After undo steps it is taken
  // as a new snapshot, as Take does. FALSE when the new file could not be made (the newest
  // snapshot then stays).
  BOOL ReplaceNewest(CRichEditCtrl& control);
  // Brings the copy that the next snapshot starts from up to date with the control's text,
  // for a text being written in slices: called between them, it leaves the snapshot at the end
  // only the last slice to copy. Changes nothing the store holds or restores.
  void PrepareCopy(CRichEditCtrl& control);

  // Undo: replaces the control's whole text with the (depth + 1)-th newest snapshot. Redo:
  // with the depth-th newest. TRUE when the text was replaced; on FALSE (no such snapshot,
  // or a missing or damaged file) the text and the store's state stay as they were, except
  // that a redo without a newer snapshot returns to depth 0. The caller keeps the caret
  // and the scroll position around these calls.
  BOOL RestoreOlder(CRichEditCtrl& control);
  BOOL RestoreNewer(CRichEditCtrl& control);

  // Deletes the snapshots newer than the one last restored.
  void DropNewer();
  // Snapshots behind the one shown: the undo command is enabled while this is non-zero.
  int CountSnapshots() const;
  // 1 when undo steps were taken since the last snapshot.
  BOOL CanRedo() const { return m_depth > 0 ? TRUE : FALSE; }
  // "Undo_File_<counter>.rtf"; the counter is incremented afterwards.
  CString SnapshotFileName();

  const CString& GetFolder() const { return m_folder; }
  int GetDepth() const { return m_depth; }
  // Waits until every snapshot taken so far is written.
  void Flush();

 private:
  // The numbers of the snapshot files in the folder, oldest first.
  CArray<int, int> ListSnapshots() const;
  // The same, from the kept list when the folder's watch saw no change but the store's own
  // new snapshots.
  const CArray<int, int>& KnownSnapshots() const;
  CString PathOf(int number) const;
  // Deletes the snapshots newer than the one last restored, except the numbered one.
  void DropNewerExcept(int keep);

  CString m_folder;
  // Undo steps taken since the last snapshot.
  int m_depth = 0;
  // The number of the snapshot last read back; -1 when none was.
  int m_restored = -1;
  // The number the next snapshot gets.
  int m_counter = 0;
  // Distinguishes the folders of several stores of one process.
  int m_serial = 0;
  // The copy PrepareCopy keeps for the next snapshot; null when none is kept.
  std::unique_ptr<CRichText> m_prepared;
  // Writes the snapshots' RTF; made at the first snapshot.
  class CWriter;
  std::unique_ptr<CWriter> m_writer;
  // What changes in the folder; none where the system cannot watch it (the folder is then
  // listed at each ask).
  class CFolderWatch;
  std::unique_ptr<CFolderWatch> m_watch;
  // The snapshot numbers last known to be in the folder, oldest first, valid while m_knownValid;
  // m_expected the numbers the store made since and whose creation the watch is yet to report.
  mutable CArray<int, int> m_known;
  mutable CArray<int, int> m_expected;
  mutable bool m_knownValid = false;
};
