#include "platform/linux_printer.h"

namespace yarn {

FilePrinter::~FilePrinter() {
  if (file_ != nullptr) std::fclose(file_);
}

bool FilePrinter::Open() {
  if (file_ != nullptr) return true;
  if (openFailed_) return false;
  file_ = std::fopen(path_.c_str(), "a");
  openFailed_ = file_ == nullptr;
  return file_ != nullptr;
}

void FilePrinter::Put(char c) {
  // Like a printer set to a width, the line is broken before the character
  // that would not fit, so text ending exactly at the width gets no empty line.
  if (width_ > 0 && column_ >= width_) {
    std::fputc('\n', file_);
    column_ = 0;
  }
  std::fputc(static_cast<unsigned char>(c), file_);
  ++column_;
}

void FilePrinter::Write(std::string_view text) {
  if (!Open()) return;
  for (char c : text) Put(c);
}

void FilePrinter::WriteChar(char c) {
  if (Open()) Put(c);
}

void FilePrinter::NewLine() {
  if (!Open()) return;
  std::fputc('\n', file_);
  column_ = 0;
  // Each finished line is readable at once, as on paper.
  std::fflush(file_);
}

}  // namespace yarn
