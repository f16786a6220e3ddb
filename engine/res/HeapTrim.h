#pragma once

namespace wr {

// Gives the system back the pages of the heap blocks freed so far. The C library keeps freed
// blocks resident for reuse, so the garbage of loading (the level's documents, the land's
// generation, the navigation build, the GL compiler's passes) would stay in memory for the
// whole play, though nothing that size is asked for again. True when pages went back;
// false, doing nothing, where the C library has no trim.
bool trimHeap();

} // namespace wr
