#pragma once
// How the process keeps memory it has freed.

namespace lumora::common {

// Reports, lists and downloads build tens of megabytes of rows, and the start-up megabytes of
// pictures and window buffers, and free them again; by default the C library hands such memory back
// at once and the next use faults every page in anew (most of a large report's time). This keeps up
// to 64 MiB of freed heap for reuse. Call it once, first thing in main, in the program and in every
// benchmark of its code.
void keepFreedMemory();

}  // namespace lumora::common
