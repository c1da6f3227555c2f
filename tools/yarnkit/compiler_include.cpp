// The files of a game: the main source and the files it includes, cut into
// one run of tokens, each token marked with its file. An include statement
// stands alone on its line and is replaced by the included file's tokens, so
// every statement stays within one file.
#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "yarnkit/compiler_impl.h"
#include "yarnkit/kit_files.h"
#include "yarnkit/vocabulary.h"

namespace yarnkit {

namespace fs = std::filesystem;

std::string KitLibraryFolder() {
  if (const char* env = std::getenv("YARNKIT_LIBRARY"); env != nullptr && *env != '\0') return env;
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return "";
#ifdef YARNKIT_LIBRARY_FROM_BINDIR
  const fs::path installed = (self.parent_path() / YARNKIT_LIBRARY_FROM_BINDIR).lexically_normal();
  if (fs::is_directory(installed, ec)) return installed.string();
#endif
    // The program of a build tree (or a test beside it) uses the source tree's.
#if defined(YARNKIT_SOURCE_LIBRARY) && defined(YARNKIT_BUILD_DIR)
  if (fs::equivalent(self.parent_path(), YARNKIT_BUILD_DIR, ec)) return YARNKIT_SOURCE_LIBRARY;
#endif
  return "";
}

std::string KitFileName(std::string_view name) {
  return "kit:" + std::string(name);
}

namespace compiler_detail {

std::string NormalPath(const std::string& path) {
  return fs::path(path).lexically_normal().string();
}

std::string FolderOf(const std::string& path) {
  return fs::path(path).parent_path().string();
}

namespace {

// True when `path` lies inside `root` (both normalised); through symbolic
// links too when both exist on the disk.
bool Inside(const std::string& path, const std::string& root) {
  auto within = [](const fs::path& p, const fs::path& r) {
    const fs::path rel = p.lexically_relative(r);
    return !rel.empty() && *rel.begin() != "..";
  };
  const fs::path r = root.empty() ? fs::path(".") : fs::path(root);
  if (!within(fs::path(path), r)) return false;
  // Absolute first: a relative path none of whose parts exists (a missing file
  // beside a main file named without its folder) stays relative otherwise.
  std::error_code ec1, ec2;
  const fs::path real = fs::weakly_canonical(fs::absolute(path), ec1),
                 realRoot = fs::weakly_canonical(fs::absolute(r), ec2);
  return ec1 || ec2 || within(real, realRoot);
}

}  // namespace

std::string Compiler::MapFileName(int file) const {
  if (file == 0) return fs::path(fileName_).filename().string();
  const std::string& path = filePaths_[static_cast<size_t>(file)];
  const std::string& folder = fileRoots_.front();
  // A library file keeps its kit: name, a file outside the main file's folder its path.
  const std::string& name = files_[static_cast<size_t>(file)];
  if (name != path || !Inside(path, folder)) return name;
  return fs::path(path).lexically_relative(folder.empty() ? fs::path(".") : fs::path(folder)).string();
}

std::string Compiler::LineOf(const Token& at, const Token& from, bool preposition) const {
  if (at.file == from.file) return (preposition ? "on line " : "line ") + std::to_string(at.line);
  return (preposition ? "at " : "") + files_[static_cast<size_t>(at.file)] + ":" + std::to_string(at.line);
}

void Compiler::IncludeError(int file, int line, int column, const std::string& message) {
  errors_.push_back({files_[static_cast<size_t>(file)], line, column, message, false});
}

std::vector<Token> Compiler::LexFile(std::string_view source, int file, std::vector<int>& open) {
  std::vector<LexError> lexErrors;
  std::vector<Token> raw = Lex(source, lexErrors);
  for (const LexError& e : lexErrors) IncludeError(file, e.line, e.column, e.message);
  std::vector<Token> out;
  for (size_t i = 0; i < raw.size(); ++i) {
    raw[i].file = file;
    if (raw[i].type == TokenType::End) {
      if (file == 0) out.push_back(raw[i]);
      break;
    }
    if (!(raw[i].statementStart && raw[i].type == TokenType::Word && raw[i].text == "include")) {
      out.push_back(raw[i]);
      continue;
    }
    // include [kit] "NAME", alone in its statement.
    const Token at = raw[i];
    size_t end = i + 1;
    while (raw[end].type != TokenType::End && !raw[end].statementStart) ++end;
    const size_t args = end - i - 1;
    const bool kit = args == 2 && raw[i + 1].type == TokenType::Word && raw[i + 1].text == "kit";
    i = end - 1;
    if ((args != 1 && !kit) || raw[end - 1].type != TokenType::String) {
      IncludeError(file, at.line, at.column,
                   "include takes a file name in double quotes: include \"rooms.yarn\", or include kit "
                   "\"standard.yarn\" for the kit's library");
      continue;
    }
    const Token& nameToken = raw[end - 1];
    const std::string& name = nameToken.text;
    std::string path, root;
    if (kit) {
      root = input_.library.empty() ? KitLibraryFolder() : input_.library;
      if (root.empty()) {
        IncludeError(file, nameToken.line, nameToken.column,
                     "the kit's library is not to be found: set YARNKIT_LIBRARY to its folder");
        continue;
      }
      root = NormalPath(root);
      path = NormalPath((fs::path(root) / name).string());
    } else {
      root = fileRoots_[static_cast<size_t>(file)];
      path = NormalPath((fs::path(FolderOf(filePaths_[static_cast<size_t>(file)])) / name).string());
    }
    if (name.empty() || fs::path(name).is_absolute() || !Inside(path, root)) {
      IncludeError(file, nameToken.line, nameToken.column,
                   "include \"" + name + "\" names a file outside " +
                       (kit ? "the kit's library" : "the game's folder") +
                       ": a game's files are named relative to the including file, inside its folder");
      continue;
    }
    const auto known = std::find(filePaths_.begin(), filePaths_.end(), path);
    const int index = static_cast<int>(known - filePaths_.begin());
    if (known != filePaths_.end() && std::find(open.begin(), open.end(), index) != open.end()) {
      std::string cycle;
      for (int f : open) cycle += files_[static_cast<size_t>(f)] + " -> ";
      IncludeError(file, nameToken.line, nameToken.column,
                   "include cycle: " + cycle + files_[static_cast<size_t>(index)]);
      continue;
    }
    if (known != filePaths_.end()) continue;  // each file is included once
    std::string text, error;
    const bool read = input_.read ? input_.read(path, text, error) : ReadWholeFile(path, text, error);
    if (!read) {
      IncludeError(file, nameToken.line, nameToken.column, "cannot include \"" + name + "\": " + error);
      continue;
    }
    // A library file is named as the author wrote it, the same on every
    // machine, whatever folder the kit is installed in.
    files_.push_back(kit ? KitFileName(fs::path(path).lexically_relative(root).string()) : path);
    filePaths_.push_back(path);
    fileRoots_.push_back(root);
    const int included = static_cast<int>(files_.size()) - 1;
    open.push_back(included);
    std::vector<Token> tokens = LexFile(text, included, open);
    open.pop_back();
    out.insert(out.end(), tokens.begin(), tokens.end());
  }
  return out;
}

void Compiler::NoteDescription() {
  if (declared_.empty() || AtEnd()) return;
  const Token& t = Peek();
  if (t.type == TokenType::String)
    declared_.back().detail = t.text;
  else if (t.type == TokenType::Word)
    describedBy_.push_back({declared_.size() - 1, t.text});
}

void Compiler::FillInfo(CompileInfo& info) const {
  info.files = files_;
  info.paths = filePaths_;
  info.paths.front() = files_.front();  // the main file as it was given
  info.declarations = declared_;
  info.references = referenced_;
  for (const auto& [index, name] : describedBy_)
    if (auto it = messages_.byName.find(name); it != messages_.byName.end())
      info.declarations[index].detail = messages_.things[it->second].text;
  // The texts are the screen's codes by now: back to UTF-8 for an editor.
  for (SourceName& n : info.declarations) n.detail = ScreenTextUtf8(n.detail);
}

}  // namespace compiler_detail
}  // namespace yarnkit
