// Buffered writes to a file descriptor that remember the first failure.
#include "platform/fd_output.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace yarn {

bool FdOutputBuffer::Drain() {
  const char* at = pbase();
  const char* const end = pptr();
  while (error_ == 0 && at < end) {
    const ssize_t n = write(fd_, at, static_cast<size_t>(end - at));
    if (n >= 0) {
      at += n;
    } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
      // Standard output may have been left non-blocking by another program.
      pollfd ready{fd_, POLLOUT, 0};
      poll(&ready, 1, -1);
    } else if (errno != EINTR) {
      error_ = errno;
    }
  }
  setp(buffer_.data(), buffer_.data() + buffer_.size());
  return error_ == 0;
}

FdOutputBuffer::int_type FdOutputBuffer::overflow(int_type c) {
  Drain();
  if (!traits_type::eq_int_type(c, traits_type::eof())) {
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
  }
  // Failures are kept in Error(), not in the stream's state, so the rest of
  // the run's output is dropped quietly until the program ends.
  return traits_type::not_eof(c);
}

std::streamsize FdOutputBuffer::xsputn(const char* text, std::streamsize count) {
  std::streamsize done = 0;
  while (done < count) {
    if (pptr() == epptr()) Drain();
    const std::streamsize n = std::min<std::streamsize>(count - done, epptr() - pptr());
    std::memcpy(pptr(), text + done, static_cast<size_t>(n));
    pbump(static_cast<int>(n));
    done += n;
  }
  return count;
}

int FdOutputBuffer::sync() {
  Drain();
  return 0;
}

}  // namespace yarn
