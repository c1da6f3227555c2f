#pragma once
// The printer channel as a file: opened for appending when first needed, so a
// run that never echoes leaves no file behind. A file that cannot be opened or
// written only loses the echo; the game goes on.
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/services.h"

namespace yarn {

class FilePrinter : public Printer {
 public:
  explicit FilePrinter(std::string path) : path_(std::move(path)) {}
  ~FilePrinter() override;
  FilePrinter(const FilePrinter&) = delete;
  FilePrinter& operator=(const FilePrinter&) = delete;

  void Write(std::string_view text) override;
  void NewLine() override;
  void WriteChar(char c) override;
  void SetWidth(int width) override { width_ = width; }

 private:
  bool Open();
  void Put(char c);

  std::string path_;
  std::FILE* file_ = nullptr;
  bool openFailed_ = false;
  int width_ = 0;  // 0: lines are not broken
  int column_ = 0;
};

}  // namespace yarn
