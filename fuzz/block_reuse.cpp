// Reuse of large heap blocks from input to input. Under AddressSanitizer
// every block of 128 KB or more is a fresh mapping of its own, returned to the
// system when freed, so each of its pages costs a page fault the first time
// it is touched; on this development machine (a virtual machine whose page
// faults cost about 15 us) the run's 1 MB window alone took more time than
// the rest of a run. The harnesses are linked with --wrap for the system's
// heap operations (allocZeroed, freeBlock) and for operator new and delete,
// so that such a block, once freed, is kept and handed out again for the next
// request of exactly its size (zeroed again where the caller expects zeros).
// A kept block is poisoned while nobody owns it, so a use after it was freed
// is still reported; only a stale pointer used after the block was handed out
// again goes unseen, as with any allocator that reuses memory.
#include <sanitizer/asan_interface.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

// The wrapped functions by their linker names: allocZeroed(uint32_t),
// freeBlock(void*), operator new(size_t), operator delete(void*) and
// operator delete(void*, size_t).
extern "C" {
void* __real__Z11allocZeroedj(uint32_t size);
void __real__Z9freeBlockPv(void* block);
void* __real__Znwm(size_t size);
void __real__ZdlPv(void* block);
}

namespace {

// AddressSanitizer's allocator serves smaller blocks from size classes that
// it reuses already.
constexpr size_t LargeBlock = 128u << 10;
constexpr int KeptBlocks = 32;

struct KeptBlock {
  void* block;
  size_t size;
  bool inUse;
};

KeptBlock kept[KeptBlocks];

void* takeKept(size_t size) {
  for (KeptBlock& entry : kept) {
    if (entry.block != nullptr && !entry.inUse && entry.size == size) {
      entry.inUse = true;
      ASAN_UNPOISON_MEMORY_REGION(entry.block, size);
      return entry.block;
    }
  }
  return nullptr;
}

// Remembers a new block, when there is room; one not remembered is freed as usual.
void keep(void* block, size_t size) {
  for (KeptBlock& entry : kept) {
    if (entry.block == nullptr) {
      entry = {block, size, true};
      return;
    }
  }
}

// True when block is a kept one, now free again.
bool giveBack(void* block) {
  for (KeptBlock& entry : kept) {
    if (entry.block == block && entry.inUse) {
      entry.inUse = false;
      ASAN_POISON_MEMORY_REGION(block, entry.size);
      return true;
    }
  }
  return false;
}

}  // namespace

extern "C" {

void* __wrap__Z11allocZeroedj(uint32_t size) {
  if (size < LargeBlock) return __real__Z11allocZeroedj(size);
  if (void* block = takeKept(size)) return std::memset(block, 0, size);
  void* block = __real__Z11allocZeroedj(size);
  if (block != nullptr) keep(block, size);
  return block;
}

void __wrap__Z9freeBlockPv(void* block) {
  if (block == nullptr || !giveBack(block)) __real__Z9freeBlockPv(block);
}

void* __wrap__Znwm(size_t size) {
  if (size < LargeBlock) return __real__Znwm(size);
  if (void* block = takeKept(size)) return block;
  void* block = __real__Znwm(size);
  keep(block, size);
  return block;
}

void __wrap__ZdlPv(void* block) {
  if (block == nullptr || !giveBack(block)) __real__ZdlPv(block);
}

void __wrap__ZdlPvm(void* block, size_t /*size*/) {
  __wrap__ZdlPv(block);
}

}  // extern "C"
