#pragma once
// CNodeOffset: one offset of an element tree node into the source view's text, held relative
// to another offset (for a node, the base its parent keeps for the run of children it is in,
// itself held relative to the parent's content start; none for a node without a parent).
// An edit then changes the offsets of the nodes on the way down to it, of their later
// siblings in the same run and of the later runs' bases only: whatever lies below a node
// moves with the node's content start.
//
// It reads and is assigned as the absolute offset, like an int; a read adds up one relative
// value per ancestor. Assigning keeps the absolute value and so moves the offsets held
// relative to this one (a node's children follow its content start). It cannot be copied: a
// copy would keep following its base, so read it into an int.
//
// Threads: those of the node that holds it (the UI thread).

class CNodeOffset {
 public:
  explicit CNodeOffset(int value) : m_relative(value) {}
  // `relative` from the base's value on.
  CNodeOffset(int relative, const CNodeOffset* base) : m_relative(relative), m_base(base) {}
  CNodeOffset(const CNodeOffset&) = delete;
  CNodeOffset& operator=(const CNodeOffset& other) { return *this = static_cast<int>(other); }
  CNodeOffset& operator=(int value) {
    m_relative = value - BaseValue();
    return *this;
  }
  operator int() const { return m_relative + BaseValue(); }

  // Moves this offset, and with it every offset held relative to it, by `change`.
  void Move(int change) { m_relative += change; }
  // From now on the same absolute offset is held relative to `base` (null: absolute).
  void Rebase(const CNodeOffset* base) {
    const int value = *this;
    m_base = base;
    *this = value;
  }
  // The value relative to the base, for comparing offsets that share one base.
  int Relative() const { return m_relative; }

 private:
  int BaseValue() const {
    int sum = 0;
    for (const CNodeOffset* base = m_base; base; base = base->m_base) sum += base->m_relative;
    return sum;
  }

  int m_relative;
  const CNodeOffset* m_base = nullptr;
};
