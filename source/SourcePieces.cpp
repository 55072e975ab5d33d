#include "source/SourcePieces.h"

#include <algorithm>
#include <utility>

void CSourcePieces::Receive(const CTextEditRun& run) {
  if (!run.IsFollowed()) return;
  if (run.firstSeq > m_version + 1) {
    // Edits between were never received: no piece can be followed.
    for (Piece& piece : m_pieces) piece = Piece();
    m_version = run.Version();
    return;
  }
  for (std::size_t k = 0; k < run.edits.size(); ++k)
    if (run.firstSeq + static_cast<long long>(k) > m_version) Apply(run.edits[k]);
  m_version = std::max(m_version, run.Version());
}

namespace {

enum Reach { kOutside, kInside, kAcross };

// Moves the range [start, end) by an edit outside it (an insertion at its first character
// too) or resizes it by one inside; an edit across its first or last character leaves it.
Reach Follow(const text_edit& edit, int& start, int& end) {
  const int removedEnd = edit.first + edit.removed;
  const int change = edit.inserted.GetLength() - edit.removed;
  if (removedEnd <= start) {
    start += change;
    end += change;
    return kOutside;
  }
  if (edit.first >= end) return kOutside;
  // Across its first or last character: the text no longer stands for one node.
  if (edit.first < start || removedEnd > end) return kAcross;
  end += change;
  return kInside;
}

}  // namespace

bool shared_piece::FollowTo(const CTextEditRun& run, int& from, int& to) const {
  if (!text || !run.IsFollowed() || version < run.firstSeq - 1 || version > run.Version()) return false;
  from = start;
  to = start + text->GetLength();
  for (std::size_t k = static_cast<std::size_t>(version + 1 - run.firstSeq); k < run.edits.size(); ++k)
    if (Follow(run.edits[k], from, to) == kAcross) return false;
  return true;
}

bool CSourcePieces::ApplyTo(Piece& piece, const text_edit& edit) {
  const int start = piece.start;
  switch (Follow(edit, piece.start, piece.end)) {
    case kOutside:
      return true;
    case kAcross:
      piece = Piece();
      return false;
    case kInside:
      break;
  }
  if (m_texts) {
    // The first edit inside a shared text makes this worker's own copy of it, or takes it over
    // when no one else holds it any more (then no thread can come to hold it).
    if (piece.shared) {
      if (piece.shared.use_count() == 1)
        piece.text = std::move(const_cast<CString&>(*piece.shared));
      else
        piece.text = *piece.shared;
      piece.shared.reset();
    }
    piece.text.str().replace(static_cast<std::size_t>(edit.first - start), static_cast<std::size_t>(edit.removed),
                             edit.inserted.str());
  }
  piece.stamp = ++m_stamps;
  return true;
}

void CSourcePieces::Apply(const text_edit& edit) {
  for (Piece& piece : m_pieces)
    if (piece.end >= piece.start) ApplyTo(piece, edit);
}

int CSourcePieces::Find(int start, int end) const {
  if (end <= start) return -1;
  for (int slot = 0; slot < kSlots; ++slot) {
    const Piece& piece = m_pieces[static_cast<std::size_t>(slot)];
    if (piece.start == start && piece.end == end) return slot;
  }
  return -1;
}

int CSourcePieces::Place(int start, int end) {
  const int slot = m_next;
  m_next = (m_next + 1) % kSlots;
  Piece& piece = m_pieces[static_cast<std::size_t>(slot)];
  piece = Piece();
  piece.start = start;
  piece.end = end;
  piece.stamp = ++m_stamps;
  return slot;
}

void CSourcePieces::Hold(int slot, int start, const CString& text) {
  if (slot < 0 || slot >= kSlots) return;
  Piece& piece = m_pieces[static_cast<std::size_t>(slot)];
  const int end = start + text.GetLength();
  if (piece.start == start && piece.end == end && end > start) return;
  piece.start = start;
  piece.end = end;
  piece.shared.reset();
  if (m_texts) piece.text = text;
  piece.stamp = ++m_stamps;
}

bool CSourcePieces::Hold(int slot, int start, const shared_piece& shared, const CTextEditRun& run) {
  if (slot < 0 || slot >= kSlots || !shared.text) return false;
  Piece& piece = m_pieces[static_cast<std::size_t>(slot)];
  int from = 0, to = 0;
  if (!shared.FollowTo(run, from, to) || from != start) {
    piece = Piece();
    return false;
  }
  if (piece.start == from && piece.end == to && to > from) return true;
  piece = Piece();
  piece.start = shared.start;
  piece.end = shared.start + shared.text->GetLength();
  if (m_texts) piece.shared = shared.text;
  for (std::size_t k = static_cast<std::size_t>(shared.version + 1 - run.firstSeq); k < run.edits.size(); ++k)
    ApplyTo(piece, run.edits[k]);
  piece.stamp = ++m_stamps;
  return true;
}

void CSourcePieces::Clear() {
  for (Piece& piece : m_pieces) piece = Piece();
  m_version = -1;
  m_next = 0;
}

const CString* CSourcePieces::Resolve(const CTextEditRun& run, int start, const CString& text,
                                      const piece_ref& piece, long long& stamp, int& missing) {
  stamp = 0;
  missing = kNotMissing;
  Receive(run);
  if (piece.slot < 0 || piece.slot >= kSlots || !run.IsFollowed()) return nullptr;
  if (!piece.held) {
    if (m_version != run.Version()) {
      // A record from before the pieces' text (one waiting again behind newer ones) keeps its
      // own text to itself; a shared one stands for it only as it was read.
      if (!piece.shared.text) return nullptr;
      if (piece.shared.version == run.Version()) return piece.shared.text.get();
      missing = kStale;
      return nullptr;
    }
    if (!piece.shared.text) {
      Hold(piece.slot, start, text);
    } else if (!Hold(piece.slot, start, piece.shared, run)) {
      missing = kLost;
      return nullptr;
    }
    stamp = Stamp(piece.slot);
    return &Text(piece.slot);
  }
  if (m_version == run.Version()) {
    const int slot = Find(start, start + piece.length);
    if (slot >= 0) {
      stamp = Stamp(slot);
      return &Text(slot);
    }
  }
  missing = m_version > run.Version() ? kStale : kLost;
  return nullptr;
}
