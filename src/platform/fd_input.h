#pragma once
// An input stream buffer that reads a file descriptor (standard input for
// the plain front-end's keyboard) a block at a time, so that a line is found
// in the buffer by one search instead of a call for every character. A read
// returns what is there (a pipe's or a terminal's line), so a program that
// answers each prompt in turn is never waited on for more. Once the input
// has ended (or a read failed) it stays ended, as the C library's streams do.
#include <array>
#include <cstddef>
#include <streambuf>

namespace yarn {

class FdInputBuffer : public std::streambuf {
 public:
  explicit FdInputBuffer(int fd) : fd_(fd) {}
  FdInputBuffer(const FdInputBuffer&) = delete;
  FdInputBuffer& operator=(const FdInputBuffer&) = delete;

  // Reads the next line, to its line feed (taken, not kept) or the end of
  // the input: the first `room` characters of it go to `to`, their number to
  // `count`, and the rest of the line is read and dropped. False when the
  // input has ended before the line's first character.
  bool ReadLine(char* to, size_t room, size_t& count);

 protected:
  int_type underflow() override;

 private:
  int fd_;
  bool ended_ = false;
  std::array<char, 4096> buffer_;
};

}  // namespace yarn
