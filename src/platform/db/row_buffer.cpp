#include "row_buffer.h"

#include <cstdlib>
#include <new>

#include <sys/mman.h>

namespace korva::db {

void RowBuffer::FreeBlock::operator()(void* p) const noexcept { std::free(p); }

void* RowBuffer::allocate(std::size_t bytes, bool large) {
    if (!large) {
        void* p = std::malloc(bytes);
        if (p == nullptr) throw std::bad_alloc();
        return p;
    }
    // Aligned to a huge page, so that the kernel can back it with huge pages.
    void* p = std::aligned_alloc(kLargeBytes, (bytes + kLargeBytes - 1) / kLargeBytes * kLargeBytes);
    if (p == nullptr) throw std::bad_alloc();
    madvise(p, bytes, MADV_HUGEPAGE); // a hint: without huge pages the block still works
    return p;
}

} // namespace korva::db
