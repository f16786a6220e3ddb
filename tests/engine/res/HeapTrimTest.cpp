#include "engine/res/HeapTrim.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define WR_HEAP_IS_THE_SANITIZERS 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define WR_HEAP_IS_THE_SANITIZERS 1
#endif

namespace wr {
namespace {

long residentBytesNow() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * 4096;
}

// Freed small blocks below one still in use cannot go back by themselves: the C library
// only shrinks the heap from its top. The trim must give their pages back all the same.
TEST(HeapTrim, PagesOfFreedBlocksUnderALiveOneGoBack) {
#if defined(WR_HEAP_IS_THE_SANITIZERS)
    GTEST_SKIP() << "the address sanitizer keeps its own heap";
#endif
#if !defined(__GLIBC__)
    GTEST_SKIP() << "no trim in this C library";
#endif
    if (residentBytesNow() == 0) GTEST_SKIP() << "no /proc/self/statm here";
    constexpr std::size_t kBlock = 4096, kBlocks = 8192; // 32 MB, each block below the mmap threshold
    std::vector<std::unique_ptr<char[]>> blocks;
    blocks.reserve(kBlocks);
    for (std::size_t i = 0; i < kBlocks; ++i) {
        blocks.emplace_back(new char[kBlock]);
        for (std::size_t at = 0; at < kBlock; at += 512) blocks.back()[at] = static_cast<char>(i);
    }
    auto pin = std::make_unique<char[]>(kBlock); // above them all: the heap's top stays in use
    pin[0] = 1;
    for (std::size_t i = 0; i + 1 < kBlocks; ++i) blocks[i].reset();
    const long before = residentBytesNow();
    EXPECT_TRUE(trimHeap());
    const long after = residentBytesNow();
    EXPECT_GT(before - after, 16L * 1024 * 1024) << "resident " << before << " before the trim, " << after << " after";
    EXPECT_EQ(pin[0], 1) << "a block still in use keeps its contents";
    EXPECT_EQ(blocks.back()[0], static_cast<char>(kBlocks - 1));
}

} // namespace
} // namespace wr
