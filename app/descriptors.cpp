/*
 * Fills gaps in descriptors 0 to 2, lowest first.
 */
#include "app/descriptors.h"

#include <fcntl.h>
#include <unistd.h>

namespace app {

void HoldClosedStandardDescriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1) continue;
    const int held = open("/dev/null", fd == STDIN_FILENO ? O_WRONLY : O_RDONLY);
    // open takes the lowest free number, normally fd itself, and closing that would undo the hold.
    if (held >= 0 && held != fd) {
      dup2(held, fd);
      close(held);
    }
  }
}

}  // namespace app
