// The engine's load of real pages (documentation pages concatenated, 0.25 to 4 MB of UTF-8)
// and the outerHTML of the loaded page, beside gumbo's bare parse of the same bytes in the
// same run. The program ends with a summary: load plus outerHTML as a multiple of gumbo's
// parse time, the log-log slopes of load and serialisation from 0.25 to 4 MB (1.0 is
// linear), the first layout of 1 MB as a multiple of gumbo's parse time, and the heap the
// loaded page holds per byte of page, then after a first layout (style and boxes on top of
// the tree, and what of those the cascade, the computed styles and the boxes hold), what
// the tree is made of, and every block of the heap the boxes own as allocated, with the tables
// from nodes to boxes, the page's own style sheets and what is left past those.
// On a busy machine the times vary more than the ratio asked of them; the instructions do not.
// Each case counts them under a simulator, one case and size at a time, for instance
//   valgrind --tool=callgrind --toggle-collect='*BM_EngineLoadAndOuterHtml*' bench_EngineLoadBench
//       --benchmark_filter='BM_EngineLoadAndOuterHtml/1048576$' --benchmark_min_time=0.001
// beside the same for BM_GumboParse (memory's first touch and cache misses are not counted).
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "bench/RealPages.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/Serializer.h"
#include "platform/engine/layout/LayoutView.h"
#include "platform/engine/style/Cascade.h"

using namespace engine;

namespace {

constexpr std::size_t kMB = 1u << 20;

using benchpages::PageUtf8;

CComPtr<Document> Load(const std::string& page) {
  CComPtr<Document> doc = Document::Create();
  // The engine takes text; decoding the bytes is part of loading a page.
  doc->loadFromString(Document::DecodePage(page));
  return doc;
}

void BM_GumboParse(benchmark::State& state) { benchpages::GumboParse(state); }
BENCHMARK(BM_GumboParse)->Arg(kMB / 4)->Arg(kMB)->Arg(4 * kMB)->Unit(benchmark::kMillisecond);

void BM_EngineLoad(benchmark::State& state) {
  const std::string& page = PageUtf8(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    CComPtr<Document> doc = Load(page);
    benchmark::DoNotOptimize(doc.p);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(page.size()));
}
BENCHMARK(BM_EngineLoad)->Arg(kMB)->Arg(4 * kMB)->Unit(benchmark::kMillisecond);

void BM_EngineLoadAndOuterHtml(benchmark::State& state) {
  const std::string& page = PageUtf8(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    CComPtr<Document> doc = Load(page);
    std::u16string html = OuterHtml(doc->documentElement());
    benchmark::DoNotOptimize(html.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(page.size()));
}
BENCHMARK(BM_EngineLoadAndOuterHtml)->Arg(kMB / 4)->Arg(kMB)->Arg(4 * kMB)->Unit(benchmark::kMillisecond);

void BM_EngineOuterHtml(benchmark::State& state) {
  const std::string& page = PageUtf8(static_cast<std::size_t>(state.range(0)));
  CComPtr<Document> doc = Load(page);
  for (auto _ : state) {
    std::u16string html = OuterHtml(doc->documentElement());
    benchmark::DoNotOptimize(html.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(page.size()));
}
BENCHMARK(BM_EngineOuterHtml)->Arg(kMB)->Unit(benchmark::kMillisecond);

using benchpages::ThreadMs;
using benchpages::TimeMs;

struct Times {
  double gumbo = 1e30, load = 1e30, loadAndOuterHtml = 1e30, outerHtml = 1e30;
};

// Rounds of the summary's measures (--rounds=N): the best of them counts. More rounds make
// the summary steadier on a busy machine. Read by the main thread only.
int g_rounds = 7;

// The best of g_rounds rounds, the cases taking turns within each round so that a busy moment
// of the machine weighs on all of them alike.
Times Measure(std::size_t bytes) {
  const std::string& page = PageUtf8(bytes);
  Times t;
  for (int round = 0; round < g_rounds; ++round) {
    t.gumbo = std::min(t.gumbo, TimeMs([&] {
      GumboOutput* output = gumbo_parse_with_options(&kGumboDefaultOptions, page.data(), page.size());
      gumbo_destroy_output(&kGumboDefaultOptions, output);
    }));
    t.load = std::min(t.load, TimeMs([&] { Load(page); }));
    t.loadAndOuterHtml = std::min(t.loadAndOuterHtml, TimeMs([&] {
      CComPtr<Document> doc = Load(page);
      std::u16string html = OuterHtml(doc->documentElement());
      benchmark::DoNotOptimize(html.data());
    }));
  }
  CComPtr<Document> doc = Load(page);
  for (int round = 0; round < g_rounds; ++round)
    t.outerHtml = std::min(t.outerHtml, TimeMs([&] {
      std::u16string html = OuterHtml(doc->documentElement());
      benchmark::DoNotOptimize(html.data());
    }));
  return t;
}

// Bytes the heap holds in use (small blocks and mapped large ones).
double HeapInUse() {
  malloc_trim(0);
  struct mallinfo2 m = mallinfo2();
  return static_cast<double>(m.uordblks + m.hblkhd);
}

// What the boxes of a laid-out page hold, counted from the box tree.
struct BoxCounts {
  std::size_t boxes = 0, states = 0, lines = 0, fragments = 0, fragmentText = 0, offsets = 0, styledElements = 0;
  std::size_t extras = 0, markers = 0, cells = 0, hitIndexes = 0, hitEntries = 0, texts = 0, inlines = 0, withLines = 0, withEdges = 0, boxSides = 0, stateSides = 0;
  std::size_t styles = 0;  // distinct BoxStyle objects the boxes and elements hold
};

BoxCounts CountBoxes(Document* doc) {
  BoxCounts c;
  std::unordered_set<const BoxStyle*> styles;
  std::vector<const LayoutBox*> stack{doc->layout().root()};
  while (!stack.empty()) {
    const LayoutBox* b = stack.back();
    stack.pop_back();
    ++c.boxes;
    if (b->stateFields) ++c.states;
    if (b->sideFields) ++c.boxSides;
    if (b->stateFields && b->stateFields->sideFields) ++c.stateSides;
    if (b->extraIfMade()) {
      ++c.extras;
      if (!b->extraIfMade()->marker.empty()) ++c.markers;
      if (b->style->display == Display::TableCell) ++c.cells;
    }
    if (const HitIndex* hits = b->stateOrDefault().hitIndex.get()) ++c.hitIndexes, c.hitEntries += hits->children.size();
    if (b->kind == BoxKind::Text) ++c.texts;
    if (b->kind == BoxKind::Inline) ++c.inlines;
    if (!b->lines().empty()) ++c.withLines;
    if (b->margin().horizontal() || b->margin().vertical() || b->border().horizontal() || b->border().vertical() ||
        b->padding().horizontal() || b->padding().vertical())
      ++c.withEdges;
    styles.insert(b->style.get());
    c.lines += b->lines().size();
    for (const LineBox& line : b->lines()) {
      c.fragments += line.fragments.size();
      for (const Fragment& f : line.fragments)
        if (const ShownText* shown = f.shown()) c.fragmentText += shown->text().size(), c.offsets += 2 * shown->jumps().size();
    }
    for (const auto& child : b->children) stack.push_back(child.get());
  }
  for (Node* n = doc->documentElement(); n; n = n->nextInTree(doc))
    if (Element* e = n->asElement())
      if (const BoxStyle* s = doc->layout().styleOf(e)) ++c.styledElements, styles.insert(s);
  c.styles = styles.size();
  return c;
}

// The heap a block takes: what it holds and the allocator's word beside it.
std::size_t Heap(const void* p) { return p ? malloc_usable_size(const_cast<void*>(p)) + sizeof(std::size_t) : 0; }
template <class T>
std::size_t HeapOf(const std::vector<T>& v) {
  return v.capacity() ? Heap(v.data()) : 0;
}
template <class T>
std::size_t HeapOf(const CompactVector<T>& v) {
  return v.onHeap() ? Heap(v.data()) : 0;
}
// The heap a string holds (its block and the block's header), none when it is short enough to
// stay within its own bytes.
std::size_t HeapOf(const std::u16string& s) {
  const auto* text = reinterpret_cast<const char*>(s.data());
  const auto* self = reinterpret_cast<const char*>(&s);
  if (text >= self && text < self + sizeof(s)) return 0;
  return Heap(s.data());
}

// The heap the layout holds after a first layout, walked block by block, each with the room it
// was given (a vector's spare capacity, the allocator's rounding and its word): every block
// the boxes own, by what they are; the boxes, their states and their side records are the blocks
// their pools took for the page.
struct HeapParts {
  std::size_t boxes = 0, children = 0, states = 0, boxSides = 0, stateSides = 0, extras = 0, lineLists = 0,
              fragmentLists = 0, shownText = 0, hitIndexes = 0, flowMemories = 0, lineMemories = 0;
  // Of those, what the objects and vectors' elements in use take by their sizes.
  std::size_t used = 0;
  std::size_t total() const {
    return boxes + children + states + boxSides + stateSides + extras + lineLists + fragmentLists + shownText +
           hitIndexes + flowMemories + lineMemories;
  }
};

// The index's entries and groups; the indexes themselves are counted from their pool.
std::size_t HitHeap(const HitIndex* hits, std::size_t& used) {
  if (!hits) return 0;
  used += sizeof(HitIndex) + hits->children.size() * sizeof(HitIndex::Child) + hits->groups().size() * sizeof(HitIndex::Group);
  if (hits->groupList) used += sizeof(*hits->groupList);
  return HeapOf(hits->children) + HeapOf(hits->groups()) + Heap(hits->groupList.get());
}

// What the pools of boxes and layout states (one pool), of the side records of boxes (edges and
// extra fields) and of states (table fields and flow memories) (one pool) and of hit indexes
// hold of the heap, blocks whole: those are cut from them rather than from the general heap.
struct PoolBytes {
  std::size_t boxesAndStates = LayoutBox::Pool().heldBytes(), sides = BoxSide::Pool().heldBytes(),
              hitIndexes = HitIndex::Pool().heldBytes();
};

// pooledBefore: what the pools held before the page was loaded (the room a page before left).
// The states and their side records are counted at their slots; the boxes and their side
// records with what their pools hold besides.
HeapParts WalkHeap(Document* doc, const PoolBytes& pooledBefore) {
  HeapParts h;
  const PoolBytes pooled;
  std::size_t states = 0, stateSides = 0;
  h.hitIndexes = pooled.hitIndexes - pooledBefore.hitIndexes;
  std::vector<const LayoutBox*> stack{doc->layout().root()};
  while (!stack.empty()) {
    const LayoutBox* b = stack.back();
    stack.pop_back();
    h.used += sizeof(LayoutBox) + b->children.size() * sizeof(b->children[0]);
    h.children += HeapOf(b->children);
    if (b->sideFields) h.used += sizeof(BoxSide);
    if (const BoxExtra* x = b->extraIfMade()) {
      h.extras += Heap(x) + HeapOf(x->marker) + HeapOf(x->columnX);
      h.used += sizeof(BoxExtra);
      if (const LineMemory* m = x->lineMemory.get()) h.lineMemories += Heap(m) + HeapOf(m->heights);
    }
    if (const BoxState* s = b->stateFields.get()) {
      ++states;
      h.used += sizeof(BoxState) + s->lines.size() * sizeof(LineBox);
      if (s->sideFields) h.used += sizeof(StateSide), ++stateSides;
      h.hitIndexes += HitHeap(s->hitIndex.get(), h.used);
      if (const FlowMemory* f = s->flowMemory()) {
        h.flowMemories += Heap(f) + HeapOf(f->entries) + HeapOf(f->own) + HeapOf(f->extents) + HeapOf(f->prefix);
        h.hitIndexes += HitHeap(f->formerHits.get(), h.used);
      }
      h.lineLists += HeapOf(s->lines);
      for (const LineBox& line : s->lines) {
        h.fragmentLists += HeapOf(line.fragments);
        h.used += line.fragments.size() * sizeof(Fragment);
        for (const Fragment& f : line.fragments)
          if (const ShownText* shown = f.shown()) h.shownText += Heap(shown->block());
      }
    }
    for (const auto& child : b->children) stack.push_back(child.get());
  }
  h.states = states * BoxState::Pool().slotBytes();
  h.boxes = pooled.boxesAndStates - pooledBefore.boxesAndStates - h.states;
  h.stateSides = stateSides * StateSide::Pool().slotBytes();
  h.boxSides = pooled.sides - pooledBefore.sides - h.stateSides;
  return h;
}

// What the loaded tree is made of, counted from it.
struct TreeCounts {
  std::size_t elements = 0, texts = 0, others = 0, attributes = 0, textUnits = 0, childSlots = 0;
  std::size_t childLists = 0, attributeLists = 0, attributeRoom = 0;  // lists with room of their own
  std::size_t textHeap = 0, attributeHeap = 0;  // what strings too long for their own room hold
};

TreeCounts CountTree(Document* doc) {
  TreeCounts c;
  for (Node* n = doc; n; n = n->nextInTree(doc)) {
    c.childSlots += n->children().capacity();
    if (n->children().capacity()) ++c.childLists;
    if (n->kind() == NodeKind::Element) {
      ++c.elements;
      const AttributeList& attributes = n->asElement()->attributes();
      c.attributes += attributes.size();
      for (const Attribute& a : attributes) c.attributeHeap += HeapOf(a.name) + HeapOf(a.value);
      c.attributeRoom += attributes.capacity();
      if (attributes.capacity()) ++c.attributeLists;
    } else if (n->kind() == NodeKind::Text) {
      ++c.texts;
      c.textUnits += n->data().size();
      c.textHeap += HeapOf(n->data());
    } else {
      ++c.others;
    }
  }
  return c;
}

void Memory(std::size_t bytes) {
  const std::string& page = PageUtf8(bytes);
  const double before = HeapInUse();
  const PoolBytes pooledBefore;
  CComPtr<Document> doc = Load(page);
  const double loaded = HeapInUse();
  // The page's own style sheets and the index of their rules, which the first layout would
  // make first: the cascade's, kept as long as the page.
  doc->cascade().readsSiblings();
  const double sheets = HeapInUse() - loaded;
  doc->layout().setViewportSize(1024, 768);
  doc->layout().update();
  const double laidOut = HeapInUse();
  const double size = static_cast<double>(page.size());
  std::printf("memory, %.2f MB page: after load %.1f bytes per byte of page; after first layout %.1f "
              "(tree %.1f, style and boxes %.1f)\n",
              size / kMB, (loaded - before) / size, (laidOut - before) / size, (loaded - before) / size,
              (laidOut - loaded) / size);
  const TreeCounts tc = CountTree(doc);
  std::printf("tree, bytes per byte of page: %zu elements of %zu bytes %.1f, %zu text nodes of %zu bytes %.1f, "
              "their text (%zu UTF-16 units) on the heap %.1f, %zu attributes of %zu bytes in %zu lists %.1f, their "
              "names and values on the heap %.1f, child lists (%zu slots in %zu lists) %.1f, %zu other nodes\n",
              tc.elements, sizeof(Element), static_cast<double>(tc.elements * sizeof(Element)) / size, tc.texts,
              sizeof(TextNode), static_cast<double>(tc.texts * sizeof(TextNode)) / size, tc.textUnits,
              static_cast<double>(tc.textHeap) / size, tc.attributes, sizeof(Attribute), tc.attributeLists,
              static_cast<double>(tc.attributeRoom * sizeof(Attribute) + tc.attributeLists * AttributeList::kHeadBytes) / size,
              static_cast<double>(tc.attributeHeap) / size,
              tc.childSlots, tc.childLists,
              static_cast<double>(tc.childSlots * sizeof(CComPtr<Node>) + tc.childLists * ChildList::kHeadBytes) / size,
              tc.others);
  // The part of style and boxes: what the cascade keeps per element (measured by letting it
  // go), the computed styles and the boxes (counted, at their objects' sizes).
  const BoxCounts c = CountBoxes(doc);
  const HeapParts heap = WalkHeap(doc, pooledBefore);
  const std::size_t tables = doc->layout().tableBytes();
  doc->cascade().invalidate();
  const double cascadeKept = laidOut - HeapInUse();
  std::printf(
      "memory after first layout, bytes per byte of page: kept cascades %.1f; computed styles %.1f "
      "(%zu styles of %zu bytes for %zu elements); boxes %.1f (%zu of %zu bytes, %zu of them with a layout "
      "state of %zu bytes, %zu with a side record of %zu bytes for edges and extra fields, %zu states with one of %zu bytes for table fields and flow memories), lines and fragments %.1f (%zu fragments of %zu bytes, their text %.1f)\n",
      cascadeKept / size, static_cast<double>(c.styles * sizeof(BoxStyle)) / size, c.styles, sizeof(BoxStyle),
      c.styledElements, static_cast<double>(c.boxes * sizeof(LayoutBox) + c.states * sizeof(BoxState) + c.boxSides * sizeof(BoxSide) +
                          c.stateSides * sizeof(StateSide)) /
          size,
      c.boxes, sizeof(LayoutBox), c.states, sizeof(BoxState), c.boxSides, sizeof(BoxSide), c.stateSides,
      sizeof(StateSide),
      static_cast<double>(c.lines * sizeof(LineBox) + c.fragments * sizeof(Fragment) + 2 * c.fragmentText +
                          4 * c.offsets) /
          size,
      c.fragments, sizeof(Fragment), static_cast<double>(2 * c.fragmentText + 4 * c.offsets) / size);
  std::printf("records: %zu text boxes, %zu inline boxes, %zu boxes with lines, %zu with margins, borders or "
              "paddings; %zu with extra fields of %zu bytes (%zu list markers, %zu table cells); %zu hit indexes of %zu bytes with %zu entries of %zu bytes\n",
              c.texts, c.inlines, c.withLines, c.withEdges, c.extras, sizeof(BoxExtra), c.markers, c.cells, c.hitIndexes, sizeof(HitIndex),
              c.hitEntries, sizeof(HitIndex::Child));
  // Every block the boxes own, as allocated, the tables from nodes to boxes and the page's
  // sheets; what is left of style and boxes past those, the computed styles and the kept
  // cascades is mostly what the computed styles hold besides their objects (their paint
  // effects) and the allocator's words and rounding of those.
  const double styles = static_cast<double>(c.styles * sizeof(BoxStyle));
  auto per = [&](double v) { return v / size; };
  std::printf("heap of the boxes as allocated, bytes per byte of page: boxes with their pool's free room %.2f, child lists %.2f, layout states %.2f, "
              "box side records (edges) with their pool's free room %.2f, state side records (table fields) %.2f, extra fields %.2f, line lists %.2f, fragment lists %.2f, text shown "
              "otherwise %.2f, hit indexes %.2f, flow memories %.2f, line memories %.2f: %.2f (of which the "
              "allocator's rounding, its words and vectors' spare room %.2f); tables from nodes %.2f; the page's style sheets and their rules' index %.2f; left %.2f\n",
              per(heap.boxes), per(heap.children), per(heap.states), per(heap.boxSides), per(heap.stateSides),
              per(heap.extras), per(heap.lineLists), per(heap.fragmentLists), per(heap.shownText),
              per(heap.hitIndexes), per(heap.flowMemories), per(heap.lineMemories), per(heap.total()),
              per(static_cast<double>(heap.total()) - static_cast<double>(heap.used) - 2 * c.fragmentText - 4 * c.offsets),
              per(tables), per(sheets),
              per(laidOut - loaded - cascadeKept - styles - heap.total() - tables - sheets));
}

// The first layout of a loaded page (styles from a cold cascade, boxes, geometry), the best
// of g_rounds, beside gumbo's parse of the same bytes.
void FirstLayout(std::size_t bytes, double gumboMs) {
  const std::string& page = PageUtf8(bytes);
  double best = 1e30;
  for (int round = 0; round < g_rounds; ++round) {
    CComPtr<Document> doc = Load(page);
    best = std::min(best, TimeMs([&] {
      doc->layout().setViewportSize(1024, 768);
      doc->layout().update();
    }));
  }
  std::printf("first layout of %.2f MB: %.1f ms (%.2fx gumbo's parse time)\n", static_cast<double>(bytes) / kMB,
              best, best / gumboMs);
}

void Summary() {
  const std::size_t sizes[] = {kMB / 4, kMB, 4 * kMB};
  Times t[3];
  for (int i = 0; i < 3; ++i) t[i] = Measure(sizes[i]);
  for (int i = 0; i < 3; ++i)
    std::printf("%.2f MB: gumbo %.1f ms, load %.1f ms, load + outerHTML %.1f ms (%.2fx gumbo), outerHTML %.1f ms\n",
                static_cast<double>(sizes[i]) / kMB, t[i].gumbo, t[i].load, t[i].loadAndOuterHtml,
                t[i].loadAndOuterHtml / t[i].gumbo, t[i].outerHtml);
  auto slope = [](double small, double large) { return std::log(large / small) / std::log(16.0); };
  std::printf("load + outerHTML of 1 MB: %.2fx gumbo's parse time\n", t[1].loadAndOuterHtml / t[1].gumbo);
  std::printf("log-log slope 0.25 to 4 MB: load %.2f, outerHTML %.2f, load + outerHTML %.2f, gumbo %.2f\n",
              slope(t[0].load, t[2].load), slope(t[0].outerHtml, t[2].outerHtml),
              slope(t[0].loadAndOuterHtml, t[2].loadAndOuterHtml), slope(t[0].gumbo, t[2].gumbo));
  FirstLayout(kMB, t[1].gumbo);
  Memory(kMB);
}

}  // namespace

int main(int argc, char** argv) {
  // --summary_only prints the summary alone; a run filtered to some cases profiles them and
  // prints none; --rounds=N sets the summary's rounds; --memory_only prints the memory after a
  // first layout of 1 MB alone (to see where it goes under a heap profiler).
  bool filtered = false, summaryOnly = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg(argv[i]);
    filtered = filtered || arg.starts_with("--benchmark_filter");
    summaryOnly = summaryOnly || arg == "--summary_only";
    if (arg.starts_with("--rounds=")) g_rounds = std::max(1, std::atoi(argv[i] + 9));
    if (arg == "--memory_only") {
      // What the process keeps for all pages alike (fonts, the default sheet) made first by a
      // layout of the same page, as the summary's first layouts make it.
      CComPtr<Document> doc = Load(PageUtf8(kMB));
      doc->layout().setViewportSize(1024, 768);
      doc->layout().update();
      doc.Release();
      Memory(kMB);
      return 0;
    }
  }
  if (!summaryOnly) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
  }
  if (summaryOnly || !filtered) Summary();
  return 0;
}
