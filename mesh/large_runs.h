// Storage for the mesh's large runs of records. A run of 2 MB or more sits on 2 MB boundaries
// and asks for transparent huge pages where the system offers them: the build reads its records
// in an order that jumps across the whole mesh, and with small pages nearly every such read
// would also miss the address translation cache. Such a run is rounded up to whole huge pages,
// unless that would add more than an eighth to it.
#pragma once

#include <cstddef>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace one_x_mesh {

constexpr std::size_t huge_page = std::size_t{2} << 20;

inline std::size_t run_alignment(std::size_t bytes) {
    if (bytes < huge_page) return 64;
    const std::size_t rounded = (bytes + huge_page - 1) / huge_page * huge_page;
    return rounded - bytes <= bytes / 8 ? huge_page : 64;
}

inline void* allocate_run(std::size_t bytes) {
    const std::size_t alignment = run_alignment(bytes);
    const std::size_t rounded = (bytes + alignment - 1) / alignment * alignment;
    void* run = ::operator new(rounded, std::align_val_t{alignment});
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    if (alignment == huge_page) madvise(run, rounded, MADV_HUGEPAGE);
#endif
    return run;
}

inline void release_run(void* run, std::size_t bytes) {
    ::operator delete(run, std::align_val_t{run_alignment(bytes)});
}

} // namespace one_x_mesh
