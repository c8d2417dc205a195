#include "standard_streams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace korva::cli {

namespace {

bool closedAtStart[3] = {false, false, false};

} // namespace

void reserveStandardStreams() {
    for (int fd = 0; fd < 3; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        closedAtStart[fd] = true;
        // open() returns the lowest free descriptor, which is this one.
        const int filler = ::open("/dev/null", O_RDWR);
        if (filler != fd && filler >= 0) ::close(filler);
    }
}

bool standardStreamWasClosed(int fd) { return fd >= 0 && fd < 3 && closedAtStart[fd]; }

} // namespace korva::cli
