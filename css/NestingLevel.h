#pragma once
// One level of nesting counted while it lives. The parsers keep one counter per kind of nesting
// in a thread_local of their own, so each thread counts only what it parses; a parse that finds
// its counter past a depth no real sheet reaches stops going deeper instead of running the
// stack out.
class NestingLevel {
 public:
  explicit NestingLevel(int& depth) : m_depth(depth) { ++m_depth; }
  ~NestingLevel() { --m_depth; }
  NestingLevel(const NestingLevel&) = delete;
  NestingLevel& operator=(const NestingLevel&) = delete;

 private:
  int& m_depth;
};
