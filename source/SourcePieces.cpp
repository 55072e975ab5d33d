#include "source/SourcePieces.h"

#include <algorithm>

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

void CSourcePieces::Apply(const text_edit& edit) {
  const int inserted = edit.inserted.GetLength();
  const int removedEnd = edit.first + edit.removed;
  const int change = inserted - edit.removed;
  for (Piece& piece : m_pieces) {
    if (piece.end < piece.start) continue;
    if (removedEnd <= piece.start) {
      // Before the piece (an insertion at its first character too): it only moves.
      piece.start += change;
      piece.end += change;
      continue;
    }
    if (edit.first >= piece.end) continue;  // after it
    if (edit.first < piece.start || removedEnd > piece.end) {
      // Across its first or last character: the text no longer stands for one node.
      piece = Piece();
      continue;
    }
    if (m_texts) piece.text.str().replace(static_cast<std::size_t>(edit.first - piece.start),
                                          static_cast<std::size_t>(edit.removed), edit.inserted.str());
    piece.end += change;
    piece.stamp = ++m_stamps;
  }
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
  if (m_texts) piece.text = text;
  piece.stamp = ++m_stamps;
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
    // A record from before the pieces' text (one waiting again behind newer ones) keeps its
    // own text to itself.
    if (m_version != run.Version()) return nullptr;
    Hold(piece.slot, start, text);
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
