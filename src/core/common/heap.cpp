#include "common/heap.h"

#include <cstdlib>  // brings in the C library's own macros before they are tested below
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace lumora::common {

void keepFreedMemory() {
#if defined(__GLIBC__)
  // Blocks up to 32 MiB (a 50,000-row list) come from the heap, so they are reused rather than
  // mapped and unmapped; the heap's free top is given back only beyond 64 MiB.
  mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
  mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
#endif
}

}  // namespace lumora::common
