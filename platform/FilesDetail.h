#pragma once
// The file layer's fault switch and record, for the operations of the layer's other files: an
// operation that changes the disk is counted, can be made to fail or stop there, and is
// recorded, as every operation of Files.cpp is.

#include "Files.h"

#include <string_view>

namespace platform::detail {

// Counts one operation; true when it is to fail, with errno set. Throws SimulatedKill where the
// process is to stop. `allocates`: the operation may take space (a full disk fails it).
bool FailsHere(bool allocates = true);

// Records a change made (and shows it to the observer).
void Note(faults::Op op, std::string_view path, std::string_view to = {});

// Syncs a descriptor, recorded as `op`; skipped while the walks skip syncs. 0 or -1 (errno).
int Sync(int fd, std::string_view path, faults::Op op);

} // namespace platform::detail
