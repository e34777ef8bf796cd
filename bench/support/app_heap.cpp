// Every benchmark runs with the program's own heap setting, so its figures are the program's.
#include "common/heap.h"

namespace {
const bool kHeapSet = (lumora::common::keepFreedMemory(), true);
}
