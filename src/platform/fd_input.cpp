// Block reads from a file descriptor.
#include "platform/fd_input.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace yarn {

FdInputBuffer::int_type FdInputBuffer::underflow() {
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  while (!ended_) {
    const ssize_t n = read(fd_, buffer_.data(), buffer_.size());
    if (n > 0) {
      setg(buffer_.data(), buffer_.data(), buffer_.data() + n);
      return traits_type::to_int_type(*gptr());
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // Standard input may have been left non-blocking by another program.
      pollfd ready{fd_, POLLIN, 0};
      poll(&ready, 1, -1);
      continue;
    }
    // The end of the input, or a read error, which ends it as well.
    ended_ = true;
  }
  return traits_type::eof();
}

}  // namespace yarn
