#pragma once
// yarnkit lsp: a language server (the Language Server Protocol, JSON-RPC
// over standard input and output, each message framed by a Content-Length
// header). It compiles every open source as the author types and answers
// with the compiler's errors and warnings, definitions and references of
// rooms, items, messages, flags and variables, hovers, completions and the
// symbols of a document.
#include <iosfwd>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "yarnkit/compiler.h"
#include "yarnkit/json.h"

namespace yarnkit {

class LanguageServer {
 public:
  // `input` gives the library folder (and, in tests, where files are read);
  // open documents are always read from the editor's text.
  explicit LanguageServer(CompileInput input = {});

  // Handles one message and appends the messages to send: the response of a
  // request, and notifications (diagnostics).
  void Handle(const Json& message, std::vector<Json>& out);
  // True once the client has sent exit; then the status to end with (0
  // after a shutdown request, 1 without).
  bool Exited() const { return exited_; }
  int ExitStatus() const { return shutdown_ ? 0 : 1; }

 private:
  struct Document {
    std::string path;
    std::string text;
  };
  struct Analysis {
    CompileInfo info;
    std::vector<CompileError> errors;
    std::map<std::string, std::string> texts;  // each file's text, by path
    std::set<std::string> published;           // the URIs given diagnostics
  };
  struct Symbol {
    const Analysis* analysis = nullptr;
    std::string kind, name;
    bool found = false;
  };

  Json Request(const std::string& method, const Json& params);
  void Notification(const std::string& method, const Json& params, std::vector<Json>& out);
  // Compiles the game the document belongs to (its own, or the open
  // document that includes it) and appends its diagnostics.
  void Analyse(const std::string& uri, std::vector<Json>& out);
  const Analysis* AnalysisOf(const std::string& uri) const;
  Symbol SymbolAt(const std::string& uri, const Json& position) const;
  Json Location(const Analysis& a, const SourceName& n) const;
  Json Hover(const Json& params) const;
  Json Completion(const Json& params) const;
  Json Symbols(const Json& params) const;
  Json Definition(const Json& params) const;
  Json References(const Json& params) const;

  CompileInput input_;
  std::map<std::string, Document> documents_;  // by URI
  std::map<std::string, Analysis> analyses_;   // by the URI of the game's main file
  std::map<std::string, std::string> mainOf_;  // an included file's path: its main file's URI
  bool initialized_ = false;
  bool shutdown_ = false;
  bool exited_ = false;
};

// The path of a file: URI and back.
std::string PathOfUri(const std::string& uri);
std::string UriOfPath(const std::string& path);

// Reads one framed message's body; false at the end of input or on a
// malformed header (with the reason in `error`, empty at a clean end).
bool ReadFramedMessage(std::istream& in, std::string& body, std::string& error);
std::string FrameMessage(const std::string& body);
// Serves the protocol on `in` and `out` until exit or the end of input;
// the exit status.
int ServeLanguage(std::istream& in, std::ostream& out, LanguageServer& server);

}  // namespace yarnkit
