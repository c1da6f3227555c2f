#pragma once
// An output stream buffer that writes to a file descriptor (standard output
// for the plain front-end's tape) and keeps the first write error instead of
// hiding it, so that the program can end with the reason: a full disk, or a
// pipe whose reader has gone.
#include <array>
#include <streambuf>

namespace yarn {

class FdOutputBuffer : public std::streambuf {
 public:
  explicit FdOutputBuffer(int fd) : fd_(fd) { setp(buffer_.data(), buffer_.data() + buffer_.size()); }
  ~FdOutputBuffer() override { sync(); }
  FdOutputBuffer(const FdOutputBuffer&) = delete;
  FdOutputBuffer& operator=(const FdOutputBuffer&) = delete;

  // The errno of the first write that failed, or 0. Once a write has failed
  // everything after it is dropped.
  int Error() const { return error_; }

 protected:
  int_type overflow(int_type c) override;
  // A block (the tape's) in one copy where it fits, else after the buffer.
  std::streamsize xsputn(const char* text, std::streamsize count) override;
  int sync() override;

 private:
  // Writes out the buffer; false once a write has failed.
  bool Drain();

  int fd_;
  int error_ = 0;
  std::array<char, 8192> buffer_;
};

}  // namespace yarn
