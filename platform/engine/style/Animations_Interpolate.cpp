// Mixing two values of a property, and the timing functions that ease progress.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/engine/dom/CaseFold.h"
#include "platform/engine/style/Animations.h"
#include "platform/engine/style/CssParser.h"
#include "platform/engine/style/CssValues.h"
#include "platform/engine/style/PaintEffects.h"
#include "platform/engine/style/StylePropertyNames.h"

namespace engine {

namespace {

// The transform's key, made once (every interpolation asks; read-only after, on any thread).
const std::u16string& TransformKey() {
  static const std::u16string key = PropertyKey(u"transform");
  return key;
}

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f'; }

// Pieces split at a separator outside parentheses, trimmed.
std::vector<std::u16string> SplitTop(std::u16string_view text, bool atComma) {
  // With atComma the commas part the pieces and empty ones are kept, so that positions hold;
  // otherwise runs of blanks part them and empty ones are dropped. "rgb(0, 0, 0) 1px" splits at
  // blanks into two words, as the blanks inside the parentheses do not count.
  std::vector<std::u16string> out;
  std::u16string current;
  int depth = 0;
  auto flush = [&] {
    while (!current.empty() && IsBlank(current.back())) current.pop_back();
    if (!current.empty() || atComma) out.push_back(current);
    current.clear();
  };
  for (char16_t c : text) {
    if (c == u'(') ++depth;
    // A stray ")" must not take the depth below zero, or no later separator would be seen as top
    // level.
    if (c == u')' && depth > 0) --depth;
    if (depth == 0 && (atComma ? c == u',' : IsBlank(c))) {
      flush();
      continue;
    }
    if (current.empty() && IsBlank(c)) continue;
    current.push_back(c);
  }
  // A trailing comma still yields an empty last piece, so "4," gives two pieces and a caller
  // counting arguments sees it. Empty text gives no pieces at all.
  if (!current.empty() || (atComma && !out.empty())) flush();
  return out;
}

// Takes one word such as "rotate(45deg)" apart into "rotate" and "45deg". The name comes back in
// lower case, the arguments as written.
bool Function(std::u16string_view text, std::u16string& name, std::u16string& args) {
  size_t open = text.find(u'(');
  if (open == std::u16string_view::npos || open == 0 || text.empty() || text.back() != u')') return false;
  name = Lower(std::u16string(text.substr(0, open)));
  // The 2 stands for both parentheses. It cannot underflow, since "(" was found and the last
  // character is ")".
  args = std::u16string(text.substr(open + 1, text.size() - open - 2));
  return true;
}

std::u16string Number(double v) {
  if (!std::isfinite(v)) v = 0;
  v = std::clamp(v, -1e9, 1e9);
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.4f", v);
  std::string s = buffer;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  if (s == "-0") s = "0";
  return std::u16string(s.begin(), s.end());
}

// p may lie outside 0..1, as timing curves can overshoot; the result then goes past the ends: 10
// to 20 at 1.2 is 22.
double Mix(double a, double b, double p) { return a + (b - a) * p; }

// The percent sign counts as a length unit here, which lets MixWord join "10px" and "50%" in a
// calc(). Angles and times do not count.
bool IsLengthUnit(std::u16string_view unit) {
  static const char16_t* kUnits[] = {u"px", u"pt", u"pc", u"in", u"cm", u"mm", u"q", u"em", u"ex", u"ch",
                                     u"rem", u"vw", u"vh", u"vmin", u"vmax", u"%"};
  std::u16string u = Lower(std::u16string(unit));
  for (const char16_t* k : kUnits)
    if (u == k) return true;
  return false;
}

bool IsColorWord(std::u16string_view word) {
  uint32_t c;
  double a;
  return ParseCssColorAlpha(word, c, a);
}

// Colours mix with their alpha premultiplied (CSS Color 4, section 12.3).
std::u16string MixColors(std::u16string_view from, std::u16string_view to, double p) {
  // The parse results go unchecked: MixWord has already asked IsColorWord about both words.
  uint32_t c[2];
  double a[2];
  ParseCssColorAlpha(from, c[0], a[0]);
  ParseCssColorAlpha(to, c[1], a[1]);
  double alpha = std::clamp(Mix(a[0], a[1], p), 0.0, 1.0);
  int channels[3];
  for (int i = 0; i < 3; ++i) {
    int shift = 8 * i;  // COLORREF: red in the low byte
    double v0 = ((c[0] >> shift) & 0xFF) * a[0], v1 = ((c[1] >> shift) & 0xFF) * a[1];
    // Dividing by the mixed alpha undoes the premultiplying. From rgba(255, 0, 0, 0) to opaque
    // blue at 0.5, alpha is 0.5 and blue is 127.5 / 0.5 = 255, so the unseen red does not tint the
    // mix. With alpha 0 there is nothing to divide by.
    double v = alpha > 0 ? Mix(v0, v1, p) / alpha : 0;
    channels[i] = std::clamp(static_cast<int>(std::lround(v)), 0, 255);
  }
  std::u16string rgb = Number(channels[0]) + u", " + Number(channels[1]) + u", " + Number(channels[2]);
  if (alpha >= 1) return u"rgb(" + rgb + u")";
  return u"rgba(" + rgb + u", " + Number(alpha) + u")";
}

std::u16string Discrete(std::u16string_view from, std::u16string_view to, double p) {
  return std::u16string(p < 0.5 ? from : to);
}

// Declared ahead because MixWord and MixValue call each other, one level deeper for each function
// whose arguments are mixed.
bool MixValue(std::u16string_view key, std::u16string_view from, std::u16string_view to, double p, std::u16string& out,
              int depth);

// One word of a value: equal words stay, colours and numbers mix, functions of one
// name mix their arguments.
bool MixWord(std::u16string_view key, const std::u16string& a, const std::u16string& b, double p, std::u16string& out,
             int depth) {
  if (Lower(a) == Lower(b)) return out = a, true;
  // Colours come before functions, so that two rgba() words mix premultiplied and not argument by
  // argument.
  if (IsColorWord(a) && IsColorWord(b)) return out = MixColors(a, b, p), true;
  double na = 0, nb = 0;
  std::u16string_view ua, ub;
  if (ParseCssNumber(a, na, ua) && ParseCssNumber(b, nb, ub) && std::isfinite(na) && std::isfinite(nb)) {
    if (Lower(std::u16string(ua)) == Lower(std::u16string(ub))) {
      double v = Mix(na, nb, p);
      // Integers stay integers (CSS Values 4, section 3.1).
      static const std::u16string kZIndex = PropertyKey(u"z-index"), kOrder = PropertyKey(u"order");
      // Without this z-index 1 to 4 would give 2.5 halfway; it gives 3, as std::round takes halves
      // away from zero.
      if (ua.empty() && (key == kZIndex || key == kOrder)) v = std::round(v);
      out = Number(v) + std::u16string(ua);
      return true;
    }
    // A zero without a unit is a length of any unit.
    if (ua.empty() && na == 0 && IsLengthUnit(ub)) return out = Number(nb * p) + std::u16string(ub), true;
    // The same with the zero on the other side: "20px" to "0" at 0.25 gives "15px".
    if (ub.empty() && nb == 0 && IsLengthUnit(ua)) return out = Number(na * (1 - p)) + std::u16string(ua), true;
    if (IsLengthUnit(ua) && IsLengthUnit(ub)) {
      // Different length units cannot be added up here, so the sum is left to whoever reads the
      // value: "10px" to "50%" at 0.25 becomes "calc(10px * 0.75 + 50% * 0.25)".
      out = u"calc(" + a + u" * " + Number(1 - p) + u" + " + b + u" * " + Number(p) + u")";
      return true;
    }
    // Two numbers whose units do not go together, such as "1" and "10px", cannot be mixed; the
    // whole value then flips instead.
    return false;
  }
  std::u16string fa, fb, argsA, argsB;
  // The depth limit bounds the recursion on deeply nested functions. What url() holds is an
  // address, not a value with numbers to mix.
  if (depth < 8 && Function(a, fa, argsA) && Function(b, fb, argsB) && fa == fb && fa != u"url") {
    std::u16string inner;
    if (!MixValue(key, argsA, argsB, p, inner, depth + 1)) return false;
    out = a.substr(0, a.find(u'(')) + u"(" + inner + u")";
    return true;
  }
  return false;
}

// A value of comma-separated items of blank-separated words; the lists must match in length.
bool MixValue(std::u16string_view key, std::u16string_view from, std::u16string_view to, double p, std::u16string& out,
              int depth) {
  // One word on each side (no list, function or blank), as most animated values are: mixed
  // as it stands, without splitting each side into a list of one list of one word.
  auto oneWord = [](std::u16string_view t) { return !t.empty() && t.find_first_of(u",() \t\n\r\f") == t.npos; };
  if (oneWord(from) && oneWord(to)) {
    std::u16string mixed;
    const bool mixes = MixWord(key, std::u16string(from), std::u16string(to), p, mixed, depth);
    out = mixes ? std::move(mixed) : std::u16string();
    return mixes;
  }
  auto itemsA = SplitTop(from, true), itemsB = SplitTop(to, true);
  // Blank text splits into no items. It is put in as one item, which then has no words and fails
  // the check in the loop.
  if (itemsA.empty()) itemsA.push_back(std::u16string(from));
  if (itemsB.empty()) itemsB.push_back(std::u16string(to));
  if (itemsA.size() != itemsB.size()) return false;
  // From here a failure can leave out half written, so callers must use it only when this returns
  // true.
  out.clear();
  for (size_t i = 0; i < itemsA.size(); ++i) {
    auto wa = SplitTop(itemsA[i], false), wb = SplitTop(itemsB[i], false);
    if (wa.size() != wb.size() || wa.empty()) return false;
    if (i) out += u", ";
    for (size_t w = 0; w < wa.size(); ++w) {
      std::u16string mixed;
      if (!MixWord(key, wa[w], wb[w], p, mixed, depth)) return false;
      if (w) out += u' ';
      out += mixed;
    }
  }
  return true;
}

// The identity function of the same kind, for mixing with "none" (CSS Transforms 1, section 9).
std::u16string IdentityOf(const std::u16string& function) {
  std::u16string name, args;
  if (!Function(function, name, args)) return {};
  std::u16string head = function.substr(0, function.find(u'('));
  size_t count = SplitTop(args, true).size();
  std::u16string arg;
  if (name.rfind(u"translate", 0) == 0) arg = u"0px";
  else if (name.rfind(u"scale", 0) == 0) arg = u"1";
  else if (name == u"rotate" || name.rfind(u"skew", 0) == 0) arg = u"0deg";
  else if (name == u"matrix") return u"matrix(1, 0, 0, 1, 0, 0)";
  else return {};
  std::u16string out = head + u"(";
  for (size_t i = 0; i < count; ++i) out += (i ? u", " : u"") + arg;
  return out + u")";
}

// A transform list as its matrix; false when it holds percentages (which need the box).
bool MatrixOf(std::u16string_view list, Affine& out) {
  PaintEffects fx;
  if (!ParseCssTransform(list, LengthContext(), fx.transform)) return false;
  for (const auto& f : fx.transform)
    if (f.kind == TransformFunction::Kind::Translate && (f.tx.needsBase() || f.ty.needsBase())) return false;
  // With the origin at zero and an empty box, the matrix depends on the list alone.
  fx.origin[0] = fx.origin[1] = Length::Px(0);
  out = TransformMatrix(fx, RECT{0, 0, 0, 0});
  return true;
}

// The linear part as rotation, shear and scale (L = R(angle) K(shear) S(sx, sy)), and
// the translation.
struct Decomposed {
  double tx = 0, ty = 0, angle = 0, shear = 0, sx = 1, sy = 1;
};

// The first column (a, b) gives sx as its length and the angle as its direction. Turning the
// second column back by that angle leaves (shear * sy, sy). sx is never negative, so a mirroring
// shows up as a negative sy: scale(1, -1) gives sx 1, sy -1.
Decomposed Decompose(const Affine& m) {
  Decomposed d;
  d.tx = m.e, d.ty = m.f;
  d.sx = std::hypot(m.a, m.b);
  d.angle = d.sx > 0 ? std::atan2(m.b, m.a) : 0;
  double cs = std::cos(d.angle), sn = std::sin(d.angle);
  double c2 = cs * m.c + sn * m.d, d2 = -sn * m.c + cs * m.d;
  d.sy = d2;
  // A flattened matrix has no sy to divide by; its shear is taken as 0.
  d.shear = std::abs(d2) > 1e-12 ? c2 / d2 : 0;
  return d;
}

std::u16string MixMatrices(const Affine& a, const Affine& b, double p) {
  Decomposed x = Decompose(a), y = Decompose(b);
  // The shorter way round.
  double delta = y.angle - x.angle;
  while (delta > M_PI) delta -= 2 * M_PI;
  while (delta < -M_PI) delta += 2 * M_PI;
  // Each part is mixed on its own, the angle along delta: 170 to -170 degrees has a delta of 20,
  // not -340, and passes through 180.
  double angle = x.angle + delta * p, shear = Mix(x.shear, y.shear, p);
  double sx = Mix(x.sx, y.sx, p), sy = Mix(x.sy, y.sy, p);
  double cs = std::cos(angle), sn = std::sin(angle);
  // R * K * S
  double ma = cs * sx, mb = sn * sx;
  double mc = (cs * shear - sn) * sy, md = (sn * shear + cs) * sy;
  return u"matrix(" + Number(ma) + u", " + Number(mb) + u", " + Number(mc) + u", " + Number(md) + u", " +
         Number(Mix(x.tx, y.tx, p)) + u", " + Number(Mix(x.ty, y.ty, p)) + u")";
}

// CSS Transforms 1, section 9: "none" mixes with identity functions, lists of the same
// functions mix function by function, other lists through their matrices.
bool MixTransforms(std::u16string_view from, std::u16string_view to, double p, std::u16string& out) {
  auto fa = SplitTop(from, false), fb = SplitTop(to, false);
  bool noneA = fa.size() == 1 && Lower(fa[0]) == u"none", noneB = fb.size() == 1 && Lower(fb[0]) == u"none";
  if (noneA && noneB) return out = u"none", true;
  if (noneA || noneB) {
    std::vector<std::u16string>& none = noneA ? fa : fb;
    const std::vector<std::u16string>& other = noneA ? fb : fa;
    none.clear();
    for (const auto& f : other) {
      std::u16string id = IdentityOf(f);
      if (id.empty()) return false;
      none.push_back(id);
    }
  }
  // Matching lists are worth telling apart because a matrix forgets full turns: rotate(0deg) to
  // rotate(360deg) is at 180deg halfway when mixed by function, but would stand still as matrices.
  bool same = fa.size() == fb.size();
  for (size_t i = 0; same && i < fa.size(); ++i) {
    std::u16string na, nb, aa, ab;
    same = Function(fa[i], na, aa) && Function(fb[i], nb, ab) && na == nb &&
           SplitTop(aa, true).size() == SplitTop(ab, true).size();
  }
  auto join = [](const std::vector<std::u16string>& v) {
    std::u16string s;
    for (const auto& w : v) s += (s.empty() ? u"" : u" ") + w;
    return s;
  };
  std::u16string a = join(fa), b = join(fb);
  if (same) {
    std::u16string mixed;
    // If some argument does not mix, the lists still get their chance as matrices below.
    if (MixValue(TransformKey(), a, b, p, mixed, 0)) return out = mixed, true;
  }
  Affine ma, mb;
  if (!MatrixOf(a, ma) || !MatrixOf(b, mb)) return false;
  out = MixMatrices(ma, mb, p);
  return true;
}

// y of the curve from (0,0) through (x1,y1), (x2,y2) to (1,1) where its x is x.
double Bezier(double x1, double y1, double x2, double y2, double x) {
  auto at = [](double a, double b, double t) {
    double u = 1 - t;
    return 3 * u * u * t * a + 3 * u * t * t * b + t * t * t;
  };
  double lo = 0, hi = 1, t = x;
  for (int i = 0; i < 60; ++i) {
    t = (lo + hi) / 2;
    if (at(x1, x2, t) < x) lo = t;
    else hi = t;
  }
  return at(y1, y2, t);
}

}  // namespace

double TimingFunction::apply(double p) const {
  if (kind == Kind::Steps) {
    int n = std::max(1, steps);
    // With 4 steps and p 0.3, p * n is 1.2: jumping at the start gives 2 / 4 = 0.5, at the end 1 /
    // 4 = 0.25.
    double step = jumpStart ? std::ceil(p * n) : std::floor(p * n);
    if (p >= 0 && step < 0) step = 0;
    if (p <= 1 && step > n) step = n;
    return step / n;
  }
  if (p <= 0 || p >= 1) {
    // Beyond the ends the curve goes on along its end tangents.
    if (p <= 0) {
      // The tangent runs towards the first control point, or the second when x1 is 0. For "ease"
      // the slope is 0.1 / 0.25 = 0.4, so p -0.5 gives -0.2.
      double slope = x1 > 0 ? y1 / x1 : (x2 > 0 ? y2 / x2 : 0);
      return slope * p;
    }
    double slope = x2 < 1 ? (y2 - 1) / (x2 - 1) : (x1 < 1 ? (y1 - 1) / (x1 - 1) : 0);
    return 1 + slope * (p - 1);
  }
  return Bezier(x1, y1, x2, y2, p);
}

// Writes out only on success, so a caller's earlier value survives text that does not parse.
bool ParseTimingFunction(std::u16string_view text, TimingFunction& out) {
  std::u16string v = Lower(CssParser::NormaliseText(text));
  auto bezier = [&](double a, double b, double c, double d) {
    out = TimingFunction();
    out.x1 = a, out.y1 = b, out.x2 = c, out.y2 = d;
    return true;
  };
  if (v == u"ease") return bezier(0.25, 0.1, 0.25, 1);
  if (v == u"linear") return bezier(0, 0, 1, 1);
  if (v == u"ease-in") return bezier(0.42, 0, 1, 1);
  if (v == u"ease-out") return bezier(0, 0, 0.58, 1);
  if (v == u"ease-in-out") return bezier(0.42, 0, 0.58, 1);
  auto steps = [&](int n, bool start) {
    out = TimingFunction();
    out.kind = TimingFunction::Kind::Steps;
    out.steps = n, out.jumpStart = start;
    return true;
  };
  if (v == u"step-start") return steps(1, true);
  if (v == u"step-end") return steps(1, false);
  std::u16string name, args;
  if (!Function(v, name, args)) return false;
  auto parts = SplitTop(args, true);
  if (name == u"cubic-bezier" && parts.size() == 4) {
    double n[4];
    for (int i = 0; i < 4; ++i) {
      std::u16string_view unit;
      if (!ParseCssNumber(parts[static_cast<size_t>(i)], n[i], unit) || !unit.empty() || !std::isfinite(n[i])) return false;
    }
    // The x values must lie in 0..1 for the curve to be a function of time.
    if (n[0] < 0 || n[0] > 1 || n[2] < 0 || n[2] > 1) return false;
    // Unlike x, the y values may leave 0..1, which makes a curve overshoot; they are only kept
    // within 1000 either way.
    return bezier(n[0], std::clamp(n[1], -1e3, 1e3), n[2], std::clamp(n[3], -1e3, 1e3));
  }
  if (name == u"steps" && (parts.size() == 1 || parts.size() == 2)) {
    double n = 0;
    std::u16string_view unit;
    // Only whole counts from 1 to a million pass, so the cast to int below cannot overflow.
    if (!ParseCssNumber(parts[0], n, unit) || !unit.empty() || n < 1 || n != std::floor(n) || n > 1e6) return false;
    bool start = false;
    if (parts.size() == 2) {
      if (parts[1] == u"start" || parts[1] == u"jump-start") start = true;
      else if (parts[1] != u"end" && parts[1] != u"jump-end") return false;
    }
    return steps(static_cast<int>(n), start);
  }
  return false;
}

// Never fails: whatever cannot be mixed flips at the halfway point. The key must be in the form
// PropertyKey gives, or transforms are not recognised and miss their own path.
std::u16string InterpolateCssValue(std::u16string_view key, std::u16string_view from, std::u16string_view to, double p) {
  if (!std::isfinite(p)) p = 0;
  if (from.empty() || to.empty()) return Discrete(from, to, p);
  std::u16string out;
  if (key == TransformKey()) {
    if (MixTransforms(from, to, p, out)) return out;
    return Discrete(from, to, p);
  }
  if (MixValue(key, from, to, p, out, 0)) return out;
  return Discrete(from, to, p);
}

}  // namespace engine
