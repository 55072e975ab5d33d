/*
 * Reads a math function by recursive descent and works out the resulting tree. ParseCssCalc()
 * starts a CalcReader, where function(), sum(), product() and operand() call one another from the
 * loosest binding to the tightest, and operand() goes back to function() for nesting. They share
 * one position in the text, and a null node from one of them fails the whole value. Units become
 * pixels as leaves are read, so the finished tree depends on nothing but the percentage base
 * handed to evaluate().
 */
#include "platform/engine/style/CssCalc.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/style/CssParser.h"

namespace engine {

namespace {

using NodePtr = std::shared_ptr<const CalcNode>;

// Deeper nesting than any sheet needs is refused rather than followed, so that a
// hostile value cannot exhaust the stack.
constexpr int kMaxDepth = 32;
// Each entry ends with its parenthesis, so stepping over the matched name lands on the first
// argument. IsCssMathFunction() tests first characters before this table, so an entry starting
// with another character must be let through there too.
constexpr const char16_t* kFunctions[] = {u"calc(", u"-webkit-calc(", u"-moz-calc(", u"min(", u"max(", u"clamp("};

bool StartsWith(std::u16string_view text, size_t pos, std::u16string_view prefix) {
  return text.substr(pos, prefix.size()) == prefix;
}

class CalcReader {
 public:
  CalcReader(std::u16string_view text, const LengthContext& context, bool allowPercent)
      : m_text(text), m_context(context), m_allowPercent(allowPercent) {}

  // Text left after the function refuses the value: "calc(1px) 2px" gives null. The position is
  // not rewound, so a reader serves for one call.
  NodePtr readWhole() {
    NodePtr n = function(0);
    skipBlanks();
    return m_pos == m_text.size() ? n : nullptr;
  }

 private:
  void skipBlanks() {
    while (m_pos < m_text.size() && (m_text[m_pos] == u' ' || m_text[m_pos] == u'\t' || m_text[m_pos] == u'\n'))
      ++m_pos;
  }
  bool take(char16_t c) {
    skipBlanks();
    if (m_pos < m_text.size() && m_text[m_pos] == c) return ++m_pos, true;
    return false;
  }

  // A function or parenthesised sum at m_pos.
  NodePtr function(int depth) {
    // Each nested level costs two, one in function() and one in operand(): depths 0, 2, up to 32
    // pass, so seventeen nested functions are read and an eighteenth is refused.
    if (depth > kMaxDepth) return nullptr;
    skipBlanks();
    std::u16string_view name;
    for (const char16_t* f : kFunctions)
      if (StartsWith(m_text, m_pos, f)) name = f;
    if (name.empty()) {
      if (!take(u'(')) return nullptr;
      NodePtr inner = sum(depth + 1);
      return inner && take(u')') ? inner : nullptr;
    }
    m_pos += name.size();
    if (name == u"min(" || name == u"max(" || name == u"clamp(") {
      std::vector<NodePtr> args;
      do {
        NodePtr a = sum(depth + 1);
        if (!a) return nullptr;
        args.push_back(std::move(a));
      } while (take(u','));
      if (!take(u')')) return nullptr;
      if (name == u"clamp(" ? args.size() != 3 : args.empty()) return nullptr;
      // Numbers and lengths do not mix: min(1, 2px) is refused.
      for (const auto& a : args)
        if (a->number != args[0]->number) return nullptr;
      if (args.size() == 1) return args[0];
      bool number = args[0]->number;
      return combine(name == u"min(" ? CalcNode::Op::Min : name == u"max(" ? CalcNode::Op::Max : CalcNode::Op::Clamp,
                     std::move(args), number);
    }
    NodePtr inner = sum(depth + 1);
    return inner && take(u')') ? inner : nullptr;
  }

  // Groups from the left, so 10px - 2px - 3px is (10 - 2) - 3 = 5px. Both sides must be numbers or
  // both lengths: 0 + 1px is refused, since a bare 0 counts as a number.
  NodePtr sum(int depth) {
    NodePtr left = product(depth);
    while (left) {
      skipBlanks();
      if (m_pos >= m_text.size() || (m_text[m_pos] != u'+' && m_text[m_pos] != u'-')) break;
      CalcNode::Op op = m_text[m_pos++] == u'+' ? CalcNode::Op::Add : CalcNode::Op::Sub;
      NodePtr right = product(depth);
      if (!right || right->number != left->number) return nullptr;
      bool number = left->number;
      left = combine(op, {left, right}, number);
    }
    return left;
  }

  // At least one factor must be a number, so 2px * 3px is refused. A number never holds a
  // percentage, which is why a divisor can be tested for zero here with any base: 6px / (2 - 2)
  // fails.
  NodePtr product(int depth) {
    NodePtr left = operand(depth);
    while (left) {
      skipBlanks();
      if (m_pos >= m_text.size() || (m_text[m_pos] != u'*' && m_text[m_pos] != u'/')) break;
      bool divide = m_text[m_pos++] == u'/';
      NodePtr right = operand(depth);
      if (!right) return nullptr;
      if (divide) {
        // Dividing by a length, or by zero, makes no length.
        if (!right->number || right->evaluate(0) == 0) return nullptr;
        bool number = left->number;
        left = combine(CalcNode::Op::Div, {left, right}, number);
      } else {
        if (!left->number && !right->number) return nullptr;
        bool number = left->number && right->number;
        left = combine(CalcNode::Op::Mul, {left, right}, number);
      }
    }
    return left;
  }

  NodePtr operand(int depth) {
    skipBlanks();
    if (m_pos >= m_text.size()) return nullptr;
    char16_t c = m_text[m_pos];
    // A minus sign opens a function only before a w, as in -webkit-calc(; otherwise it belongs to
    // a signed number such as -5px.
    if (c == u'(' || (c >= u'a' && c <= u'z') || (c == u'-' && m_pos + 1 < m_text.size() && m_text[m_pos + 1] == u'w'))
      return function(depth + 1);
    double n = 0;
    size_t end = 0;
    std::u16string_view rest = m_text.substr(m_pos);
    if (!CssParser::LeadingNumber(rest, n, end) || !std::isfinite(n)) return nullptr;
    size_t unitEnd = end;
    while (unitEnd < rest.size() && ((rest[unitEnd] >= u'a' && rest[unitEnd] <= u'z') || rest[unitEnd] == u'%')) ++unitEnd;
    std::u16string_view unit = rest.substr(end, unitEnd - end);
    m_pos += unitEnd;
    auto leaf = std::make_shared<CalcNode>();
    if (unit.empty()) {
      leaf->number = true;
      leaf->px = n;
    } else if (unit == u"%") {
      if (!m_allowPercent) return nullptr;
      leaf->percent = n;
      leaf->hasPercent = true;
    } else if (!LengthUnitToPx(n, unit, m_context, leaf->px)) {
      return nullptr;
    }
    return leaf;
  }

  // Must look through the arguments before moving them into the node. The percentage flag climbs
  // to the root this way, so ParseCssCalc() need not walk the tree.
  static NodePtr combine(CalcNode::Op op, std::vector<NodePtr> args, bool number) {
    auto n = std::make_shared<CalcNode>();
    n->op = op;
    n->number = number;
    n->hasPercent = std::any_of(args.begin(), args.end(), [](const NodePtr& a) { return a->hasPercent; });
    n->args = std::move(args);
    return n;
  }

  std::u16string_view m_text;
  const LengthContext& m_context;
  bool m_allowPercent;
  size_t m_pos = 0;
};

}  // namespace

// With a base of 200, calc(50% - 10px) gives 50 * 200 / 100 - 10 = 90.
double CalcNode::evaluate(double base) const {
  switch (op) {
    case Op::Leaf: return px + percent * base / 100.0;
    case Op::Add: return args[0]->evaluate(base) + args[1]->evaluate(base);
    case Op::Sub: return args[0]->evaluate(base) - args[1]->evaluate(base);
    case Op::Mul: return args[0]->evaluate(base) * args[1]->evaluate(base);
    case Op::Div: return args[0]->evaluate(base) / args[1]->evaluate(base);
    case Op::Min:
    case Op::Max: {
      double v = args[0]->evaluate(base);
      for (size_t i = 1; i < args.size(); ++i)
        v = op == Op::Min ? std::min(v, args[i]->evaluate(base)) : std::max(v, args[i]->evaluate(base));
      return v;
    }
    case Op::Clamp: {
      double lo = args[0]->evaluate(base), v = args[1]->evaluate(base), hi = args[2]->evaluate(base);
      // The lower bound is applied last and wins when the bounds cross: clamp(10px, 5px, 3px)
      // gives 10.
      return std::max(lo, std::min(v, hi));
    }
  }
  return 0;
}

bool IsCssMathFunction(std::u16string_view lowered) {
  // Every length read asks: most answers come from the first character.
  if (lowered.empty() || (lowered[0] != u'c' && lowered[0] != u'-' && lowered[0] != u'm')) return false;
  for (const char16_t* f : kFunctions)
    if (StartsWith(lowered, 0, f)) return true;
  return false;
}

// Writes out only on success. A result that is a plain number, such as calc(2), is refused.
bool ParseCssCalc(std::u16string_view lowered, const LengthContext& context, bool allowPercent, Length& out) {
  if (!IsCssMathFunction(lowered)) return false;
  NodePtr n = CalcReader(lowered, context, allowPercent).readWhole();
  if (!n || n->number) return false;
  if (!n->hasPercent) {
    double px = n->evaluate(0);
    if (!std::isfinite(px)) return false;
    out = Length::Px(px);
    return true;
  }
  // A tree whose percentages cancel out or overflow still must give finite pixels.
  if (!std::isfinite(n->evaluate(0)) || !std::isfinite(n->evaluate(1000))) return false;
  // The flag follows the tree's shape and not its value, so calc(50% - 50%) is kept as a tree too.
  out = Length{Length::Kind::Calc, 0, std::move(n)};
  return true;
}

}  // namespace engine
