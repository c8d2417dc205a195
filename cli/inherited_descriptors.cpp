#include "inherited_descriptors.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace korva::cli {

namespace {

std::vector<int>& openAtStart() {
    static std::vector<int> descriptors;
    return descriptors;
}

// Without /proc every number up to the limit is asked; a descriptor above
// 65535 handed to a program is not met in practice, and asking a million
// numbers would take longer than a report.
void probeEachNumber(std::vector<int>& descriptors) {
    rlimit limit{};
    rlim_t last = 1024;
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) last = limit.rlim_cur;
    last = std::min<rlim_t>(last, 65536);
    for (int fd = 0; rlim_t(fd) < last; ++fd)
        if (::fcntl(fd, F_GETFD) != -1) descriptors.push_back(fd);
}

} // namespace

void recordInheritedDescriptors() {
    std::vector<int>& descriptors = openAtStart();
    descriptors.clear();
    DIR* dir = ::opendir("/proc/self/fd");
    if (!dir) {
        probeEachNumber(descriptors);
        return;
    }
    const int own = ::dirfd(dir); // the listing's own descriptor was not there before
    while (const dirent* entry = ::readdir(dir)) {
        char* end = nullptr;
        const long fd = std::strtol(entry->d_name, &end, 10);
        if (end != entry->d_name && *end == '\0' && fd != own) descriptors.push_back(int(fd));
    }
    ::closedir(dir);
    std::sort(descriptors.begin(), descriptors.end());
}

bool wasOpenAtStart(int fd) {
    const std::vector<int>& descriptors = openAtStart();
    return std::binary_search(descriptors.begin(), descriptors.end(), fd);
}

} // namespace korva::cli
