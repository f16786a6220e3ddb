/*
 * Asks glibc to release free heap memory, with no padding kept at the top.
 */
#include "engine/res/HeapTrim.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace wr {

bool trimHeap() {
#if defined(__GLIBC__)
    return malloc_trim(0) == 1;
#else
    return false;
#endif
}

} // namespace wr
