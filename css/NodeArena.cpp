#include "css/NodeArena.h"

#include <sys/mman.h>

#include <atomic>
#include <mutex>
#include <cstdint>
#include <new>

#include "platform/base/Sanitizer.h"

namespace cssarena {

namespace {

// One large page: a block is aligned to its size, so an object finds its block by masking
// its address.
constexpr std::size_t kBlockBytes = std::size_t{2} << 20;
constexpr std::size_t kAlignment = 16;

// The head of a block: how many objects cut from it are alive, plus, while a thread cuts
// from it, one and the cuts that thread has counted in advance and not made yet (so that a
// cut costs no atomic operation).
struct alignas(kAlignment) BlockHead {
  std::atomic<std::size_t> live;
};

// How many cuts the cutting thread counts into a block at once: as many as a block holds of
// the smallest, so a block is counted into once unless it is started over.
constexpr std::size_t kCountedCuts = kBlockBytes / kAlignment;

constexpr std::size_t kFirstCut = sizeof(BlockHead);

BlockHead* BlockOf(void* p) {
  return reinterpret_cast<BlockHead*>(reinterpret_cast<std::uintptr_t>(p) & ~(kBlockBytes - 1));
}

char* CutsOf(BlockHead* block) { return reinterpret_cast<char*>(block) + kFirstCut; }

// Blocks whose objects have all gone, kept for the next blocks instead of being given back:
// a block taken afresh from the system is zeroed page by page as it is first touched, which
// cost a long sheet's parse a good part of its time every time it was parsed again. A few are
// kept, so that what is held back stays small beside the sheets that need them.
constexpr std::size_t kSpareBlocks = 8;
// Any thread may drop a block's last object, so the spares are guarded.
std::mutex g_sparesLock;
BlockHead* g_spares[kSpareBlocks] = {};
std::size_t g_spareCount = 0;

BlockHead* TakeSpare() {
  std::lock_guard<std::mutex> lock(g_sparesLock);
  return g_spareCount ? g_spares[--g_spareCount] : nullptr;
}

bool KeepSpare(BlockHead* block) {
  std::lock_guard<std::mutex> lock(g_sparesLock);
  if (g_spareCount == kSpareBlocks) return false;
  g_spares[g_spareCount++] = block;
  return true;
}

// A block to cut from, counted as held by its cutter with kCountedCuts cuts in advance.
BlockHead* NewBlock() {
  if (BlockHead* spare = TakeSpare()) {
    QV_UNPOISON(spare, sizeof(BlockHead));
    spare->live.store(1 + kCountedCuts, std::memory_order_relaxed);
    QV_POISON(CutsOf(spare), kBlockBytes - kFirstCut);
    return spare;
  }
  // Twice the size is mapped so that an aligned block lies inside; the rest is given back.
  void* mapped = ::mmap(nullptr, 2 * kBlockBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) throw std::bad_alloc();
  const auto begin = reinterpret_cast<std::uintptr_t>(mapped);
  const std::uintptr_t aligned = (begin + kBlockBytes - 1) & ~(kBlockBytes - 1);
  if (aligned > begin) ::munmap(mapped, aligned - begin);
  const std::uintptr_t tail = aligned + kBlockBytes;
  if (begin + 2 * kBlockBytes > tail) ::munmap(reinterpret_cast<void*>(tail), begin + 2 * kBlockBytes - tail);
  void* block = reinterpret_cast<void*>(aligned);
  // Only a hint: without large pages the block works the same.
  ::madvise(block, kBlockBytes, MADV_HUGEPAGE);
  auto* head = new (block) BlockHead{};
  head->live.store(1 + kCountedCuts, std::memory_order_relaxed);
  QV_POISON(CutsOf(head), kBlockBytes - kFirstCut);
  return head;
}

// Takes `count` off the block's count; the block goes when nothing is left.
void Drop(BlockHead* block, std::size_t count) noexcept {
  if (block->live.fetch_sub(count, std::memory_order_acq_rel) == count) {
    QV_POISON(block, kBlockBytes);
    if (KeepSpare(block)) return;
    QV_UNPOISON(block, kBlockBytes);
    ::munmap(block, kBlockBytes);
  }
}

// The block this thread cuts from.
struct Cutter {
  BlockHead* block = nullptr;
  std::size_t used = 0;
  std::size_t counted = 0;  // cuts counted into the block's count and not made yet
  Cutter() = default;
  Cutter(const Cutter&) = delete;
  Cutter& operator=(const Cutter&) = delete;
  // Objects still alive keep the block; it goes with the last of them.
  ~Cutter() {
    if (block) Drop(block, 1 + counted);
  }
};

thread_local Cutter t_cutter;

std::size_t Rounded(std::size_t size) { return (size + kAlignment - 1) / kAlignment * kAlignment; }

}  // namespace

void* Allocate(std::size_t size) {
  if (size > kLargestCut) return ::operator new(size);
  const std::size_t cut = Rounded(size);
  Cutter& c = t_cutter;
  // Only this thread adds to its block's count, so when the count is its own alone, nothing
  // cut from the block is alive and nobody else can touch it: it is started over.
  if (c.block && c.used > kFirstCut && c.block->live.load(std::memory_order_acquire) == 1 + c.counted)
    c.used = kFirstCut;
  if (!c.block || kBlockBytes - c.used < cut) {
    BlockHead* fresh = NewBlock();
    if (c.block) Drop(c.block, 1 + c.counted);
    c.block = fresh;
    c.used = kFirstCut;
    c.counted = kCountedCuts;
  }
  if (c.counted == 0) {
    c.block->live.fetch_add(kCountedCuts, std::memory_order_relaxed);
    c.counted = kCountedCuts;
  }
  char* p = reinterpret_cast<char*>(c.block) + c.used;
  c.used += cut;
  --c.counted;
  QV_UNPOISON(p, cut);
  return p;
}

void Free(void* p, std::size_t size) noexcept {
  if (!p) return;
  if (size > kLargestCut) {
    ::operator delete(p);
    return;
  }
  QV_POISON(p, Rounded(size));
  Drop(BlockOf(p), 1);
}

void GiveBackSpares() noexcept {
  std::lock_guard<std::mutex> lock(g_sparesLock);
  for (; g_spareCount > 0; --g_spareCount) {
    BlockHead* block = g_spares[g_spareCount - 1];
    QV_UNPOISON(block, kBlockBytes);
    ::munmap(block, kBlockBytes);
  }
}

}  // namespace cssarena
