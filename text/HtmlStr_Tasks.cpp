// The task list: replacements queued against the text as it stands, applied in one pass.
#include <algorithm>

#include "text/HtmlStr.h"
#include "text/HtmlStr_Match.h"

void CHtmlStr::Task::Set(int taskStart, int taskLength, LPCWSTR taskText) {
  start = taskStart;
  length = taskLength;
  text = taskText ? taskText : u"";
}

void CHtmlStr::TaskA::Add(int start, int length, LPCWSTR text) {
  Task task;
  task.Set(start, length, text);
  // Searching from the end keeps tasks queued in ascending order cheap, and puts a task
  // after every task with the same start, so equal starts keep the order queued.
  INT_PTR i = GetSize();
  while (i > 0 && m_data[static_cast<std::size_t>(i - 1)].start > start) --i;
  InsertAt(i, task);
}

void CHtmlStr::TaskA::Totals(int& lengthSum, int& textLengthSum) const {
  lengthSum = 0;
  textLengthSum = 0;
  for (const Task& t : m_data) {
    lengthSum += t.length;
    textLengthSum += t.text.GetLength();
  }
}

void CHtmlStr::QueueReplace(LPCWSTR text, int start, int length) {
  m_tasks.Add(start, length, text);
}

void CHtmlStr::QueueInsert(LPCWSTR text, int index) { QueueReplace(text, index, 0); }

void CHtmlStr::QueueReplaceAll(LPCWSTR search, LPCWSTR replacement, int start) {
  const int n = htmlstr_detail::Len(search);
  if (n == 0) return;  // an empty search string would never move on
  for (int i = m_text.Find(search, std::max(start, 0)); i >= 0; i = m_text.Find(search, i + n))
    QueueReplace(replacement, i, n);
}

void CHtmlStr::QueueReplaceAllNoCase(LPCWSTR search, LPCWSTR replacement, int start) {
  const int n = htmlstr_detail::Len(search);
  if (n == 0) return;
  for (int i = FindFrom(start, search); i >= 0; i = FindFrom(i + n, search))
    QueueReplace(replacement, i, n);
}

void CHtmlStr::ApplyTaskList(TaskA& tasks) {
  // One pass over the text: the kept characters are copied once. Tasks may overlap (a later
  // task starting inside an earlier one's range) and may lie partly outside the text, so
  // the result grows as needed and every range is cut to the text.
  const std::u16string& old = m_text.str();
  const int n = static_cast<int>(old.size());
  int lengthSum = 0, textSum = 0;
  tasks.Totals(lengthSum, textSum);
  std::u16string result;
  result.reserve(static_cast<std::size_t>(std::max(0, n + textSum - std::max(lengthSum, 0))));
  int p = 0;
  for (const Task& t : tasks) {
    const int start = std::clamp(t.start, 0, n);
    const int length = std::clamp(t.length, 0, n - start);
    if (start > p) result.append(old, static_cast<std::size_t>(p), static_cast<std::size_t>(start - p));
    result += t.text.str();
    p = std::max(p, start + length);
  }
  if (p < n) result.append(old, static_cast<std::size_t>(p), std::u16string::npos);
  m_text = std::move(result);
  tasks.RemoveAll();
}

void CHtmlStr::ApplyTasks() { ApplyTaskList(m_tasks); }
