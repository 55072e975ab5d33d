#pragma once
// CSourcePieces: the large pieces of the source view's text (each the source of one element-tree
// node) that a worker (completion, tips) keeps, brought through the view's numbered edits, so
// that the view copies such a piece into a record once and afterwards only names it. A node
// like BODY is the whole page: reading it from the control for every key or mouse move would
// cost the UI thread megabytes each time.
//
// The view keeps a twin of each worker's pieces without their texts (the ranges only): it
// receives the same runs in the same order, decides into which slot a new piece goes, and so
// knows which pieces the worker holds when it builds a record. A worker's piece is always the
// view's text of its range at the last edit the worker received: a run that shows lost edits
// drops every piece, and an edit across a piece's first or last character drops that piece. A
// record that names a piece the worker does not hold (records were lost) is answered with
// nothing, and the worker raises its lost mark, which makes the view forget its twin and send
// the texts again.
//
// Threads: a worker's pieces belong to the worker's thread (the completion analysis), or are
// used under the tip cache's lock; a twin belongs to the view's UI thread.
#include <array>
#include <cstddef>
#include <memory>

#include "platform/mfc/String.h"
#include "text/TextEditRun.h"

// A large node text the view read from its control once and hands to every worker that needs
// it, shared and never changed: the view's text of [start, start + its length) as it stood
// at the text numbered `version`. A worker takes it as it is and makes a copy of its own
// only when an edit reaches the characters (on its own thread), or takes the text over when
// it is the last holder. The text is made as a CString that is not const (make_shared of a
// CString), so that the last holder may take it.
//
// Threads: the text is read by any thread holding a reference; the other fields belong to
// the holder of this record.
struct shared_piece {
  std::shared_ptr<const CString> text;
  long long version = -1;
  int start = -1;

  // Where its range stands after the run's edits: false when the run lacks an edit after
  // `version` or an edit crossed the range's first or last character.
  bool FollowTo(const CTextEditRun& run, int& start, int& end) const;
};

// How a record carries the source text of its node.
struct piece_ref {
  int slot = -1;    // the worker's slot of a large text: the record hands it over (held 0) or
                    // names it (held 1); -1: the record's own text alone
  int held = 0;     // 1: the text is not in the record, the worker's slot holds it
  int length = -1;  // the text's length, with a slot
  shared_piece shared;  // with held 0: the text handed over, when it is not in the record
};

class CSourcePieces {
 public:
  // Texts shorter than this travel whole in every record: copying them costs less than
  // keeping them (a few tens of microseconds).
  static constexpr int kMinHeld = 1 << 14;
  static constexpr int kSlots = 4;

  // `texts`: false for the view's twin, which keeps the ranges only.
  explicit CSourcePieces(bool texts) : m_texts(texts) {}

  // Brings the pieces through the run's edits not received yet (a run received again changes
  // nothing). A run that begins past the last edit received drops every piece.
  void Receive(const CTextEditRun& run);
  // The number of the text the pieces stand at; -1 before any run.
  long long Version() const { return m_version; }
  // The slot holding [start, end), or -1.
  int Find(int start, int end) const;
  // The text of a slot (empty for a twin or an empty slot).
  const CString& Text(int slot) const {
    const Piece& piece = m_pieces[static_cast<std::size_t>(slot)];
    return piece.shared ? *piece.shared : piece.text;
  }
  // A number that changes whenever the slot's text is taken or edited: the same stamp, the
  // same text. 0 for an empty slot.
  long long Stamp(int slot) const { return m_pieces[static_cast<std::size_t>(slot)].stamp; }
  // The view's side: the slot the next new piece [start, end) goes to (the oldest one).
  int Place(int start, int end);
  // The worker's side: the slot takes the text of [start, start + text length) (nothing
  // happens when it holds that range already).
  void Hold(int slot, int start, const CString& text);
  // The same with a shared text, brought through the run's edits after its version (the run
  // has been received); false, with the slot emptied, when it cannot be.
  bool Hold(int slot, int start, const shared_piece& shared, const CTextEditRun& run);
  void Clear();

  // The worker's answer to a record of the view's text that carries `text` or names its
  // piece, with the run the record brought (received here first): the text the record stands
  // for, or null when the record's own text is the one to use (no slot). `stamp` is the
  // slot's stamp (0 without a slot). Null with *missing set: the record names a piece not
  // held at the run's version (stale when the pieces are past it, else lost).
  const CString* Resolve(const CTextEditRun& run, int start, const CString& text, const piece_ref& piece,
                         long long& stamp, int& missing);
  enum { kNotMissing = 0, kStale = 1, kLost = 2 };

 private:
  struct Piece {
    int start = 0;
    int end = -1;  // exclusive; end < start: an empty slot
    CString text;  // the text, unless it is still the shared one it was handed
    std::shared_ptr<const CString> shared;
    long long stamp = 0;
  };
  void Apply(const text_edit& edit);
  // The edit applied to one piece; false when it crossed the piece's first or last character.
  bool ApplyTo(Piece& piece, const text_edit& edit);

  bool m_texts;
  std::array<Piece, kSlots> m_pieces{};
  long long m_version = -1;
  long long m_stamps = 0;
  int m_next = 0;  // the twin's next slot
};
