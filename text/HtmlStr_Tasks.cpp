// The task list: replacements queued against the text as it stands, applied in one pass.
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
