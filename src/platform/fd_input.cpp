// Block reads from a file descriptor.
#include "platform/fd_input.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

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

bool FdInputBuffer::ReadLine(char* to, size_t room, size_t& count) {
  count = 0;
  for (bool any = false;; any = true) {
    if (gptr() == egptr() && traits_type::eq_int_type(underflow(), traits_type::eof())) return any;
    const auto held = static_cast<size_t>(egptr() - gptr());
    const void* const end = std::memchr(gptr(), '\n', held);
    const size_t length = end != nullptr ? static_cast<size_t>(static_cast<const char*>(end) - gptr()) : held;
    const size_t kept = std::min(length, room - count);
    std::memcpy(to + count, gptr(), kept);
    count += kept;
    // The buffer holds less than an int's worth.
    gbump(static_cast<int>(end != nullptr ? length + 1 : length));
    if (end != nullptr) return true;
  }
}

}  // namespace yarn
