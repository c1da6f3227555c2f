#pragma once
// The printer channel as a file: opened for appending when first needed, so a
// run that never echoes leaves no file behind. Only a regular file (or a new
// one) is used, opened without waiting and never through a link. A file that
// cannot be opened or written only loses the echo: the reason is reported
// once and the game goes on.
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

#include "platform/services.h"

namespace yarn {

class FilePrinter : public Printer {
 public:
  // `report` receives the one line saying why the echo is lost ("printer
  // LPT1.TXT: is a named pipe; the printer echo is lost").
  using Report = std::function<void(const std::string& line)>;
  FilePrinter(std::string path, Report report) : path_(std::move(path)), report_(std::move(report)) {}
  ~FilePrinter() override;
  FilePrinter(const FilePrinter&) = delete;
  FilePrinter& operator=(const FilePrinter&) = delete;

  void Write(std::string_view text) override;
  void NewLine() override;
  void WriteChar(char c) override;
  void SetWidth(int width) override { width_ = width; }
  // Writes out what is pending and closes the file (reporting a failure).
  void Close();

 private:
  bool Open();
  void Put(char c);
  // Gives up the echo for the rest of the run, saying why once.
  void Fail(const std::string& problem);

  std::string path_;
  Report report_;
  std::FILE* file_ = nullptr;
  bool failed_ = false;
  int width_ = 0;  // 0: lines are not broken
  int column_ = 0;
};

}  // namespace yarn
