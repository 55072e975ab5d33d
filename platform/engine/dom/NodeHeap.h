#pragma once
// Memory for the nodes of pages. A page's nodes are made together in great numbers and mostly
// dropped together, so they are cut in order from blocks of kBlockBytes, each block counting
// the nodes it holds and going back to the general heap when the last of them goes. A freed
// node's room is not reused before its whole block goes: a node kept from a dropped page keeps
// the block it was made in. Blocks lie at addresses that are multiples of their size, so that a
// cut finds its block from its own address and carries no header.
//
// Each thread cuts from a block of its own (the block being cut is a thread_local), and a
// block's count has no lock: the nodes of one block are made and freed by one thread at a
// time, as their reference counts (not atomic) already require. A block outlives the thread
// that cut it while nodes made there live.
#include <cstddef>

namespace engine::nodeheap {

// Small enough that the general heap aligns a block from its own free room (the room it takes
// around the block stays free), without mapping memory of its own for it.
constexpr std::size_t kBlockBytes = 32 * 1024;
// Larger requests go to the general heap.
constexpr std::size_t kLargestCut = 1024;
// Cuts are aligned for objects of alignment up to this, the nodes' own.
constexpr std::size_t kAlignment = 8;

void* Allocate(std::size_t size);
// size is the one given to Allocate.
void Free(void* p, std::size_t size);

// The room of a page's nodes and of their child and attribute lists: the node heap's, or with
// the address sanitizer on the general heap's, so that it sees every use after free.
void* AllocateForTree(std::size_t size);
void FreeForTree(void* p, std::size_t size);

}  // namespace engine::nodeheap
