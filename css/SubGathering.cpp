#include "css/SubGathering.h"

#include <vector>

namespace {

// The waiting tokens of every open gathering of the thread, the innermost's last, and the
// innermost open gathering. Each thread has its own and touches only that.
thread_local std::vector<CMildCss::CAreaDic::CSubPtr> t_waiting;
thread_local CSubGathering* t_innermost = nullptr;

}  // namespace

CSubGathering::CSubGathering(const CMildCss::CAreaDic::CSub* owner)
    : m_owner(owner), m_outer(t_innermost), m_mark(t_waiting.size()) {
  t_innermost = this;
}

CSubGathering::~CSubGathering() { Close(); }

CSubGathering* CSubGathering::Innermost() { return t_innermost; }

void CSubGathering::Close() {
  if (!m_open) return;
  m_open = false;
  t_innermost = m_outer;
  if (t_waiting.size() > m_mark) t_waiting.resize(m_mark);
}

void CSubGathering::Add(CMildCss::CAreaDic::CSub* token) { t_waiting.emplace_back(token); }

void CSubGathering::HandOver(CArray<CMildCss::CAreaDic::CSubPtr>& to) {
  const std::size_t count = m_open ? t_waiting.size() - m_mark : 0;
  if (count > 0) {
    const INT_PTR old = to.GetSize();
    to.SetSize(old + static_cast<INT_PTR>(count));
    CMildCss::CAreaDic::CSubPtr* const slots = to.GetData() + old;
    for (std::size_t i = 0; i < count; ++i) slots[i] = std::move(t_waiting[m_mark + i]);
  }
  Close();
}
