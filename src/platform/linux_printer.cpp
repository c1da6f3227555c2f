// The printer echo written to a file, with lines broken at the printer's width.
#include "platform/linux_printer.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/file_io.h"

namespace yarn {

FilePrinter::~FilePrinter() {
  if (file_ != nullptr) std::fclose(file_);
}

void FilePrinter::Close() {
  if (file_ == nullptr) return;
  const bool ok = std::fclose(file_) == 0;
  file_ = nullptr;
  if (!ok) Fail(std::string("cannot be written: ") + std::strerror(errno));
}

void FilePrinter::Fail(const std::string& problem) {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
  if (failed_) return;
  failed_ = true;
  if (report_) report_("printer " + path_ + ": " + problem + "; the printer echo is lost");
}

bool FilePrinter::Open() {
  if (file_ != nullptr) return true;
  if (failed_) return false;
  std::string problem;
  const int fd = OpenForAppend(path_, problem);
  if (fd >= 0) {
    file_ = fdopen(fd, "a");
    if (file_ == nullptr) {
      problem = std::string("cannot be opened: ") + std::strerror(errno);
      close(fd);
    }
  }
  if (file_ == nullptr) Fail(problem);
  return file_ != nullptr;
}

void FilePrinter::Put(char c) {
  // Like a printer set to a width, the line is broken before the character
  // that would not fit, so text ending exactly at the width gets no empty line.
  if (width_ > 0 && column_ >= width_) {
    if (std::fputc('\n', file_) == EOF)
      return Fail(std::string("cannot be written: ") + std::strerror(errno));
    column_ = 0;
  }
  if (std::fputc(static_cast<unsigned char>(c), file_) == EOF)
    return Fail(std::string("cannot be written: ") + std::strerror(errno));
  ++column_;
}

void FilePrinter::Write(std::string_view text) {
  for (char c : text)
    if (Open()) Put(c);
}

void FilePrinter::WriteChar(char c) {
  if (Open()) Put(c);
}

void FilePrinter::NewLine() {
  if (!Open()) return;
  column_ = 0;
  // Each finished line is readable at once, as on paper; this is also where
  // a full disk shows.
  if (std::fputc('\n', file_) == EOF || std::fflush(file_) != 0)
    Fail(std::string("cannot be written: ") + std::strerror(errno));
}

}  // namespace yarn
