// The language server: the documents the editor has open, each game compiled
// again on every change, and the answers to the requests from what the
// compiler reported of the names. Positions are converted between the
// compiler's (lines and byte columns from 1) and the protocol's (from 0, in
// UTF-16 units).
#include "yarnkit/language_server.h"

#include <algorithm>
#include <cctype>
#include <istream>
#include <ostream>

#include "engine/opcode_table.h"
#include "world/world.h"
#include "yarnkit/kit_files.h"
#include "yarnkit/vocabulary.h"

namespace yarnkit {

namespace {

// Error codes of JSON-RPC and the protocol.
constexpr int kParseError = -32700;
constexpr int kInvalidRequest = -32600;
constexpr int kMethodNotFound = -32601;
constexpr int kServerNotInitialized = -32002;
// A message body larger than this is refused (a source is at most a few MB).
constexpr size_t kMaxBody = 64u << 20;

// The statement keywords and clause words of the language.
const char* const kKeywords[] = {
    "game",   "version",    "carry_limit", "start",   "treasure", "last",    "verb",  "noun",    "prep",
    "adverb", "substitute", "message",     "room",    "item",     "flag",    "var",   "overlay", "spare",
    "raw",    "on",         "auto",        "also",    "exact",    "include", "kit",   "if",      "do",
    "desc",   "picture",    "at",          "carried", "nowhere",  "light",   "flags", "any",     "none",
    "partp",  "qualifier",  "code",        "chr",     "say",      "test",    "north", "south",   "east",
    "west",   "up",         "down",        "$noun",   "$noun2",   "$with"};

// The lines are views into `text`, which must outlive them. There is at least one, even for an
// empty text, and a final line feed adds an empty last line: "a\r\nb\n" gives "a", "b" and "".
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t at = 0;
  for (;;) {
    size_t end = text.find('\n', at);
    std::string_view line =
        text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    at = end + 1;
  }
  return lines;
}

// `line` counts from 0, as in the protocol. A number outside the text gives an empty view, so
// callers need no range test.
std::string_view LineOf(std::string_view text, int line) {
  const auto lines = Lines(text);
  return line >= 0 && static_cast<size_t>(line) < lines.size() ? lines[static_cast<size_t>(line)]
                                                               : std::string_view{};
}

// UTF-16 units in the first `bytes` bytes of a line.
int Utf16Units(std::string_view line, size_t bytes) {
  int units = 0;
  for (size_t i = 0; i < std::min(bytes, line.size()); ++i) {
    const auto c = static_cast<unsigned char>(line[i]);
    if ((c & 0xC0) == 0x80) continue;  // a continuation byte
    // A lead byte from 0xF0 starts a four-byte character, which UTF-16 writes as a surrogate pair.
    // A two-byte letter and then such a character make 6 bytes but 1 + 2 = 3 units.
    units += c >= 0xF0 ? 2 : 1;
  }
  // Bytes past the end count as one unit each, so a column beyond the line, or in a line whose
  // text is not known, still gives a usable position.
  return units + static_cast<int>(bytes > line.size() ? bytes - line.size() : 0);
}

// The byte offset of UTF-16 unit `units` in a line.
size_t ByteOffset(std::string_view line, int units) {
  size_t i = 0;
  // A position inside a surrogate pair lands after the whole character: with units = 1 on a
  // four-byte character the count drops to -1 and the offset becomes 4. A position past the end
  // gives the line's length.
  while (i < line.size() && units > 0) {
    const auto c = static_cast<unsigned char>(line[i]);
    units -= c >= 0xF0 ? 2 : 1;
    ++i;
    while (i < line.size() && (static_cast<unsigned char>(line[i]) & 0xC0) == 0x80) ++i;
  }
  return i;
}

// '$' belongs to names for the sake of $noun and its like. The cast is needed because isalnum is
// undefined for negative values.
bool NameChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$';
}

// The end of the token that begins at `start`: a string to its closing
// quote, otherwise to a blank or punctuation.
size_t TokenEnd(std::string_view line, size_t start) {
  if (start >= line.size()) return start;
  if (line[start] == '"') {
    size_t i = start + 1;
    while (i < line.size()) {
      // A doubled quote stands inside the string and does not end it: for "a""b" the pair is
      // skipped as one step and the result is 6, just behind the last quote.
      if (line[i] == '"' && (i + 1 >= line.size() || line[i + 1] != '"')) return i + 1;
      i += line[i] == '"' ? 2 : 1;
    }
    return line.size();
  }
  size_t i = start;
  while (i < line.size() && line[i] != ' ' && line[i] != '\t' &&
         std::string_view(":;(),|+=").find(line[i]) == std::string_view::npos)
    ++i;
  // At least one character, so that an error on a punctuation mark still has something to
  // underline.
  return std::max(i, start + 1);
}

Json Position(int line, int character) {
  return Json::Object().Set("line", line).Set("character", character);
}

// The range of `length` bytes from the compiler's line and column.
Json RangeAt(std::string_view text, int line, int column, size_t length) {
  const int l = std::max(line - 1, 0);
  const std::string_view lineText = LineOf(text, l);
  const size_t start = static_cast<size_t>(std::max(column - 1, 0));
  return Json::Object()
      .Set("start", Position(l, Utf16Units(lineText, start)))
      .Set("end", Position(l, Utf16Units(lineText, start + length)));
}

Json Response(const Json& id, Json result) {
  return Json::Object().Set("jsonrpc", "2.0").Set("id", id).Set("result", std::move(result));
}

Json ErrorResponse(const Json& id, int code, const std::string& message) {
  return Json::Object()
      .Set("jsonrpc", "2.0")
      .Set("id", id)
      .Set("error", Json::Object().Set("code", code).Set("message", message));
}

// The numbers are the protocol's SymbolKind. CompletionKindOf uses the separate CompletionItemKind
// numbering, so the tables cannot be merged: a room is 2 here and 9 there.
int SymbolKindOf(const std::string& kind) {
  if (kind == "room") return 2;      // Module
  if (kind == "item") return 19;     // Object
  if (kind == "message") return 15;  // String
  if (kind == "flag") return 17;     // Boolean
  return 13;                         // Variable
}

int CompletionKindOf(const std::string& kind) {
  if (kind == "room") return 9;     // Module
  if (kind == "item") return 7;     // Class
  if (kind == "message") return 1;  // Text
  if (kind == "flag") return 21;    // Constant
  return 6;                         // Variable
}

// The room's description as the player reads it.
std::string RoomSentence(const std::string& description) {
  if (!description.empty() && description[0] == '*') return description.substr(1);
  return "I'm in a " + description + ".";
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string PathOfUri(const std::string& uri) {
  if (uri.rfind("file://", 0) != 0) return uri;
  std::string encoded = uri.substr(7);
  // Drops 9 of the 10 characters matched, so that the slash stays as the start of the path.
  if (encoded.rfind("localhost/", 0) == 0) encoded = encoded.substr(9);
  std::string path;
  for (size_t i = 0; i < encoded.size(); ++i) {
    // A '%' without two hex digits behind it is kept as an ordinary character.
    if (encoded[i] == '%' && i + 2 < encoded.size() && HexValue(encoded[i + 1]) >= 0 &&
        HexValue(encoded[i + 2]) >= 0) {
      path += static_cast<char>(HexValue(encoded[i + 1]) * 16 + HexValue(encoded[i + 2]));
      i += 2;
    } else {
      path += encoded[i];
    }
  }
  return path;
}

// Escapes byte by byte, so a letter of several UTF-8 bytes becomes as many escapes: the bytes C3
// A9 give %C3%A9 in the C locale. Slashes stay, as they separate the parts of the path.
std::string UriOfPath(const std::string& path) {
  static const char* const kHex = "0123456789ABCDEF";
  std::string uri = "file://";
  for (const char c : path) {
    const auto u = static_cast<unsigned char>(c);
    if (std::isalnum(u) || std::string_view("/-._~").find(c) != std::string_view::npos) {
      uri += c;
    } else {
      uri += '%';
      uri += kHex[u >> 4];
      uri += kHex[u & 15];
    }
  }
  return uri;
}

LanguageServer::LanguageServer(CompileInput input) : input_(std::move(input)) {}

// Sorts a message by its shape: without a method it is no request, without an id it is a
// notification, otherwise it is a request that gets exactly one response. Replies are only
// appended to `out`; ServeLanguage writes them.
void LanguageServer::Handle(const Json& message, std::vector<Json>& out) {
  if (!message.IsObject() || !message["method"].IsString()) {
    // A response from the client (to no request of ours), or not a message.
    if (message.IsObject() && message.Has("id") && !message.Has("result") && !message.Has("error"))
      out.push_back(ErrorResponse(message["id"], kInvalidRequest, "a request names its method"));
    return;
  }
  const std::string& method = message["method"].AsString();
  // Comes before the check for initialize, so that "exit" ends the server even when the client
  // never initialized it.
  if (!message.Has("id")) {
    Notification(method, message["params"], out);
    return;
  }
  const Json& id = message["id"];
  if (method == "initialize") {
    Json capabilities = Json::Object()
                            .Set("textDocumentSync", 1)  // the whole text with every change
                            .Set("definitionProvider", true)
                            .Set("referencesProvider", true)
                            .Set("hoverProvider", true)
                            .Set("completionProvider", Json::Object().Set("triggerCharacters", Json::Array()))
                            .Set("documentSymbolProvider", true);
    initialized_ = true;
    out.push_back(
        Response(id, Json::Object()
                         .Set("capabilities", std::move(capabilities))
                         .Set("serverInfo", Json::Object().Set("name", "yarnkit").Set("version", "0.1"))));
    return;
  }
  if (!initialized_) {
    out.push_back(ErrorResponse(id, kServerNotInitialized, "the first request is initialize"));
    return;
  }
  if (method == "shutdown") {
    // Only a flag is set and null answered; the server goes on reading until the "exit"
    // notification.
    shutdown_ = true;
    out.push_back(Response(id, Json()));
    return;
  }
  Json result = Request(method, message["params"]);
  // Request has no way to return an error, so it marks an unknown method with this member, which
  // none of the real results has.
  if (result.IsObject() && result.Has("__unknown"))
    out.push_back(ErrorResponse(id, kMethodNotFound, "yarnkit lsp does not answer " + method));
  else
    out.push_back(Response(id, std::move(result)));
}

// The handlers are const and answer from the stored analyses; compiling happens only when a
// document is opened or changed.
Json LanguageServer::Request(const std::string& method, const Json& params) {
  if (method == "textDocument/definition") return Definition(params);
  if (method == "textDocument/references") return References(params);
  if (method == "textDocument/hover") return Hover(params);
  if (method == "textDocument/completion") return Completion(params);
  if (method == "textDocument/documentSymbol") return Symbols(params);
  return Json::Object().Set("__unknown", true);
}

// Keeps `documents_` in step with the editor and compiles after each opening or change. Methods
// not named here are ignored, since a notification gets no error reply.
void LanguageServer::Notification(const std::string& method, const Json& params, std::vector<Json>& out) {
  if (method == "exit") {
    exited_ = true;
    return;
  }
  const Json& document = params["textDocument"];
  const std::string& uri = document["uri"].AsString();
  if (method == "textDocument/didOpen") {
    // The key is the URI as the client spells it; the decoded path is what the compiler and
    // `mainOf_` work with.
    documents_[uri] = {PathOfUri(uri), document["text"].AsString()};
    Analyse(uri, out);
  } else if (method == "textDocument/didChange") {
    auto it = documents_.find(uri);
    const auto& changes = params["contentChanges"].Items();
    // A change to a document that is not open has no text to replace and is dropped.
    if (it == documents_.end() || changes.empty()) return;
    // Full synchronisation: the last change holds the whole text.
    it->second.text = changes.back()["text"].AsString();
    Analyse(uri, out);
  } else if (method == "textDocument/didClose") {
    documents_.erase(uri);
    // Analyses are stored under the main file, so closing a file that was only compiled as part of
    // another game finds none here and leaves that game's messages alone. For a main file, an
    // empty list for each published URI makes the editor remove them.
    if (auto a = analyses_.find(uri); a != analyses_.end()) {
      for (const std::string& u : a->second.published)
        out.push_back(Json::Object()
                          .Set("jsonrpc", "2.0")
                          .Set("method", "textDocument/publishDiagnostics")
                          .Set("params", Json::Object().Set("uri", u).Set("diagnostics", Json::Array())));
      analyses_.erase(a);
    }
  }
}

// Compiles the game that `uri` belongs to, publishes a list of diagnostics for each of its files
// and stores the result for later requests. The document must already be in `documents_`, as
// Notification ensures.
void LanguageServer::Analyse(const std::string& uri, std::vector<Json>& out) {
  // An included file is compiled as part of the open game that includes it.
  std::string mainUri = uri;
  if (auto m = mainOf_.find(documents_[uri].path);
      m != mainOf_.end() && documents_.count(m->second) != 0 && m->second != uri)
    mainUri = m->second;
  const Document& main = documents_[mainUri];
  Analysis analysis;
  // The compiler receives the main text as an argument, not through `read`, so it is recorded here
  // by hand.
  analysis.texts[main.path] = main.text;
  CompileInput input = input_;
  // Supplies the included files: an open document first, so that unsaved edits count, then the
  // reader given to the constructor, or the disk when there is none. The lambda refers to local
  // variables and must not outlive the Compile call below.
  input.read = [&](const std::string& path, std::string& text, std::string& error) {
    bool read = false;
    for (const auto& [u, d] : documents_)
      if (d.path == path) {
        text = d.text;
        read = true;
      }
    if (!read) read = input_.read ? input_.read(path, text, error) : ReadWholeFile(path, text, error);
    // Keeps the text exactly as compiled, because the byte columns the compiler reports can only
    // be converted with it.
    if (read) analysis.texts[path] = text;
    return read;
  };
  yarn::World world;
  Compile(main.text, main.path, world, analysis.errors, nullptr, &input, &analysis.info);
  const std::vector<std::string>& paths = analysis.info.paths;
  // Index 0 is passed over as the main file's place. A file included by two open games belongs to
  // the one compiled last.
  for (size_t f = 1; f < paths.size(); ++f) mainOf_[paths[f]] = mainUri;

  std::map<std::string, Json> diagnostics;  // by URI
  // Each file gets a list, even an empty one, so that errors the author has cured disappear from
  // the editor.
  for (const std::string& file : paths) diagnostics[UriOfPath(file)] = Json::Array();
  for (const CompileError& e : analysis.errors) {
    // Errors name a file as the author does (kit:standard.yarn): its path is the one of that name.
    const auto named = std::find(analysis.info.files.begin(), analysis.info.files.end(), e.file);
    // `files` and `paths` run in parallel, so the position of a name in one finds its path in the
    // other. A name not listed is used as the path itself.
    const std::string& path = named == analysis.info.files.end()
                                  ? e.file
                                  : paths[static_cast<size_t>(named - analysis.info.files.begin())];
    // For a file that was never read this adds an empty text; the range then has no width and its
    // column is taken over uncounted.
    const std::string& text = analysis.texts[path];
    const std::string_view line = LineOf(text, e.line - 1);
    const auto start = static_cast<size_t>(std::max(e.column - 1, 0));
    diagnostics[UriOfPath(path)].Push(
        Json::Object()
            .Set("range", RangeAt(text, e.line, e.column, TokenEnd(line, start) - start))
            .Set("severity", e.warning ? 2 : 1)
            .Set("source", "yarnkit")
            .Set("message", e.message));
  }
  // A file that had diagnostics and is no longer part of the game loses them.
  if (auto old = analyses_.find(mainUri); old != analyses_.end())
    for (const std::string& u : old->second.published)
      if (diagnostics.count(u) == 0) diagnostics[u] = Json::Array();
  for (auto& [u, list] : diagnostics) {
    // Cleared URIs are remembered as well, so the next run or a didClose covers every URI sent
    // here.
    analysis.published.insert(u);
    out.push_back(Json::Object()
                      .Set("jsonrpc", "2.0")
                      .Set("method", "textDocument/publishDiagnostics")
                      .Set("params", Json::Object().Set("uri", u).Set("diagnostics", std::move(list))));
  }
  // Stored last, because the loop above still needs the previous analysis to know what had been
  // published.
  analyses_[mainUri] = std::move(analysis);
}

// Looks for the file's own analysis first, then for that of the game that included it; null when
// there is neither. The pointer is good only until the next Analyse or didClose, so handlers use
// it within one call.
const LanguageServer::Analysis* LanguageServer::AnalysisOf(const std::string& uri) const {
  if (auto a = analyses_.find(uri); a != analyses_.end()) return &a->second;
  const std::string path = PathOfUri(uri);
  if (auto m = mainOf_.find(path); m != mainOf_.end())
    if (auto a = analyses_.find(m->second); a != analyses_.end()) return &a->second;
  return nullptr;
}

// The name under the cursor: what the compiler resolved there, or else a
// declared name spelt so.
LanguageServer::Symbol LanguageServer::SymbolAt(const std::string& uri, const Json& position) const {
  // The result has three stages: no name under the cursor leaves `name` empty, an unknown word
  // fills `name` but not `found`, and a known one sets both. Hover relies on the middle stage to
  // look up actions and conditions.
  Symbol s;
  s.analysis = AnalysisOf(uri);
  if (s.analysis == nullptr) return s;
  const std::string path = PathOfUri(uri);
  auto text = s.analysis->texts.find(path);
  if (text == s.analysis->texts.end()) return s;
  const int lineNumber = position["line"].AsInt();
  const std::string_view line = LineOf(text->second, lineNumber);
  size_t at = ByteOffset(line, position["character"].AsInt());
  // A cursor behind the last character of the line belongs to that character.
  if (at == line.size() && at > 0) --at;
  // A cursor just behind a name counts as on it: in "lamp," at offset 4 the comma is no name
  // character, so the search steps back to the p.
  if (at >= line.size() || !NameChar(line[at])) {
    if (at == 0 || !NameChar(line[at - 1])) return s;
    --at;
  }
  size_t start = at;
  while (start > 0 && NameChar(line[start - 1])) --start;
  size_t end = at;
  while (end < line.size() && NameChar(line[end])) ++end;
  s.name = std::string(line.substr(start, end - start));
  const auto& files = s.analysis->info.paths;
  // A path not in the list gives the list's size, an index no name carries, so only the search by
  // spelling below can succeed.
  const int file = static_cast<int>(std::find(files.begin(), files.end(), path) - files.begin());
  // The exact place is tried first, because only it tells which kind is meant when, say, a room
  // and an item share a name. The compiler's lines and columns count from 1, hence the + 1.
  for (const auto* list : {&s.analysis->info.references, &s.analysis->info.declarations})
    for (const SourceName& n : *list)
      if (n.file == file && n.line == lineNumber + 1 && n.column == static_cast<int>(start) + 1 &&
          n.name == s.name) {
        s.kind = n.kind;
        s.found = true;
        return s;
      }
  // Without an exact match the first declaration with this spelling decides the kind.
  for (const SourceName& n : s.analysis->info.declarations)
    if (n.name == s.name) {
      s.kind = n.kind;
      s.found = true;
      return s;
    }
  return s;
}

// `n` must come from the same analysis, since its file number is an index into that analysis's
// paths.
Json LanguageServer::Location(const Analysis& a, const SourceName& n) const {
  const std::string& path = a.info.paths[static_cast<size_t>(n.file)];
  auto text = a.texts.find(path);
  return Json::Object()
      .Set("uri", UriOfPath(path))
      .Set("range",
           RangeAt(text == a.texts.end() ? std::string() : text->second, n.line, n.column, n.name.size()));
}

// Answers every declaration of the same kind and name, or an empty array when the cursor is on
// nothing known. The kind is compared too, so that a namesake of another kind is left out.
Json LanguageServer::Definition(const Json& params) const {
  const Symbol s = SymbolAt(params["textDocument"]["uri"].AsString(), params["position"]);
  Json result = Json::Array();
  if (!s.found) return result;
  for (const SourceName& n : s.analysis->info.declarations)
    if (n.kind == s.kind && n.name == s.name) result.Push(Location(*s.analysis, n));
  return result;
}

Json LanguageServer::References(const Json& params) const {
  const Symbol s = SymbolAt(params["textDocument"]["uri"].AsString(), params["position"]);
  Json result = Json::Array();
  if (!s.found) return result;
  // When the client sends no context this reads as false, and only the uses are listed.
  if (params["context"]["includeDeclaration"].AsBool())
    for (const SourceName& n : s.analysis->info.declarations)
      if (n.kind == s.kind && n.name == s.name) result.Push(Location(*s.analysis, n));
  for (const SourceName& n : s.analysis->info.references)
    if (n.kind == s.kind && n.name == s.name) result.Push(Location(*s.analysis, n));
  return result;
}

Json LanguageServer::Hover(const Json& params) const {
  const Symbol s = SymbolAt(params["textDocument"]["uri"].AsString(), params["position"]);
  std::string text;
  if (s.found) {
    const SourceName* declaration = nullptr;
    for (const SourceName& n : s.analysis->info.declarations)
      if (n.kind == s.kind && n.name == s.name) declaration = &n;
    text = s.kind + " " + s.name;
    // The compiler resolved the name, yet the source declares none of that kind, so it is one the
    // interpreter brings along.
    if (declaration == nullptr) {
      text += " (the interpreter's own)";
    } else if (s.kind == "room") {
      text += ": " + RoomSentence(declaration->detail);
    } else if (s.kind == "item") {
      text += ": \"" + declaration->detail + "\"";
    } else if (s.kind == "message") {
      text += ": \"" + declaration->detail + "\"";
    }
  } else if (!s.name.empty()) {
    // An action or condition: what it does and its arguments.
    for (int op = yarn::kFirstActionOpcode; op <= yarn::kLastActionOpcode && text.empty(); ++op)
      if (const yarn::OpcodeInfo* info = yarn::FindOpcode(op); info != nullptr && info->name == s.name)
        text = "action " + s.name + ": " + std::string(info->what);
    // Runs only while `text` is still empty, so an action wins over a condition of the same name.
    for (int op = 0; op < yarn::kConditionOpcodeCount && text.empty(); ++op)
      if (const yarn::ConditionInfo* info = yarn::FindCondition(op); info != nullptr && info->name == s.name)
        text = "condition " + s.name;
  }
  // A null result tells the editor there is nothing to show.
  if (text.empty()) return Json();
  return Json::Object().Set("contents", Json::Object().Set("kind", "plaintext").Set("value", text));
}

// Offers every name known, without regard to the cursor's position, and leaves the choice among
// them to the editor.
Json LanguageServer::Completion(const Json& params) const {
  Json items = Json::Array();
  std::set<std::string> seen;
  auto add = [&](const std::string& label, int kind, const std::string& detail) {
    // The first entry with a label wins, so the order of the calls below matters: the game's own
    // names come before the interpreter's, and keywords come last.
    if (!seen.insert(label).second) return;
    Json item = Json::Object().Set("label", label).Set("kind", kind);
    if (!detail.empty()) item.Set("detail", detail);
    items.Push(std::move(item));
  };
  if (const Analysis* a = AnalysisOf(params["textDocument"]["uri"].AsString()))
    for (const SourceName& n : a->info.declarations) add(n.name, CompletionKindOf(n.kind), n.kind);
  for (const BuiltinName& b : BuiltinFlags()) add(std::string(b.name), 21, "flag");
  for (const BuiltinName& b : BuiltinVars()) add(std::string(b.name), 6, "var");
  for (int op = yarn::kFirstActionOpcode; op <= yarn::kLastActionOpcode; ++op)
    if (const yarn::OpcodeInfo* info = yarn::FindOpcode(op); info != nullptr && !info->name.empty())
      add(std::string(info->name), 3, std::string(info->what));  // Function
  for (int op = 0; op < yarn::kConditionOpcodeCount; ++op)
    if (const yarn::ConditionInfo* info = yarn::FindCondition(op); info != nullptr && !info->name.empty())
      add(std::string(info->name), 3, "condition");
  // Stops at the first code without a name, so the control codes must be numbered from 0 without a
  // gap.
  for (int code = 0; !yarn::ControlName(code).empty(); ++code)
    add(std::string(yarn::ControlName(code)), 14, "");
  for (const char* k : kKeywords) add(k, 14, "");  // Keyword
  return Json::Object().Set("isIncomplete", false).Set("items", std::move(items));
}

Json LanguageServer::Symbols(const Json& params) const {
  const std::string& uri = params["textDocument"]["uri"].AsString();
  Json result = Json::Array();
  const Analysis* a = AnalysisOf(uri);
  if (a == nullptr) return result;
  const std::string path = PathOfUri(uri);
  const auto& files = a->info.paths;
  const int file = static_cast<int>(std::find(files.begin(), files.end(), path) - files.begin());
  auto text = a->texts.find(path);
  const std::string empty;
  const std::string& source = text == a->texts.end() ? empty : text->second;
  for (const SourceName& n : a->info.declarations) {
    // The analysis covers the whole game; only the declarations made in this file belong in its
    // outline.
    if (n.file != file) continue;
    const std::string_view line = LineOf(source, n.line - 1);
    // The range is the whole line and the selection just the name, because the protocol wants the
    // selection to lie inside the range.
    const Json range = RangeAt(source, n.line, 1, line.size());
    Json symbol = Json::Object()
                      .Set("name", n.name)
                      .Set("detail", n.kind + (n.detail.empty() ? "" : ": " + n.detail))
                      .Set("kind", SymbolKindOf(n.kind))
                      .Set("range", range)
                      .Set("selectionRange", RangeAt(source, n.line, n.column, n.name.size()));
    result.Push(std::move(symbol));
  }
  return result;
}

// Reads header lines up to a blank one and then the number of bytes they announce. On false, an
// empty `error` means the input ended between messages; otherwise it says why the stream cannot be
// followed.
bool ReadFramedMessage(std::istream& in, std::string& body, std::string& error) {
  error.clear();
  long long length = -1;
  bool any = false;
  std::string line;
  while (std::getline(in, line)) {
    any = true;
    // getline removes the line feed but leaves the carriage return of the protocol's line ends,
    // without which the blank line would not be recognised.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) break;
    const size_t colon = line.find(':');
    if (colon == std::string::npos) {
      error = "a header line without ':': " + line.substr(0, 80);
      return false;
    }
    std::string name = line.substr(0, colon);
    // Header names are compared without regard to case; headers other than Content-Length are
    // skipped.
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (name == "content-length") {
      const std::string value = line.substr(colon + 1);
      const size_t first = value.find_first_not_of(' ');
      // Digits only, so a sign is refused, and at most 12 of them, so that stoll below cannot
      // overflow.
      if (first == std::string::npos ||
          !std::all_of(value.begin() + static_cast<long>(first), value.end(),
                       [](char c) { return c >= '0' && c <= '9'; }) ||
          value.size() - first > 12) {
        error = "a Content-Length that is no number: " + value.substr(0, 40);
        return false;
      }
      length = std::stoll(value.substr(first));
    }
  }
  if (!any) return false;  // the end of input
  if (length < 0) {
    error = "a message without Content-Length";
    return false;
  }
  // Checked before the buffer is made, so that a huge number in a header does not become a huge
  // allocation.
  if (static_cast<unsigned long long>(length) > kMaxBody) {
    error = "a message of " + std::to_string(length) + " bytes is more than yarnkit lsp takes";
    return false;
  }
  body.assign(static_cast<size_t>(length), '\0');
  in.read(body.data(), length);
  // `read` stops early at the end of input; gcount tells how much really came.
  if (in.gcount() != length) {
    error = "the input ended inside a message";
    return false;
  }
  return true;
}

// The length is in bytes, not characters, as the protocol counts it and ReadFramedMessage reads
// it.
std::string FrameMessage(const std::string& body) {
  return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// Handles one message at a time and writes all its replies before reading the next. Input that
// ends or breaks before "exit" gives status 1; otherwise the server decides the status.
int ServeLanguage(std::istream& in, std::ostream& out, LanguageServer& server) {
  std::string body, error;
  std::vector<Json> replies;
  while (!server.Exited()) {
    if (!ReadFramedMessage(in, body, error)) {
      // The client went away, or the stream cannot be followed any more.
      return 1;
    }
    Json message;
    replies.clear();
    // A body that is not JSON was still read to its end, so the stream stays in step and the loop
    // goes on. Its id cannot be known, hence the null one in the reply.
    if (!Json::Parse(body, message))
      replies.push_back(ErrorResponse(Json(), kParseError, "the message is not JSON"));
    else
      server.Handle(message, replies);
    for (const Json& reply : replies) out << FrameMessage(reply.Write());
    // The client waits for the answer before it may send more, so nothing can be left in the
    // buffer.
    out.flush();
    if (!out) return 1;
  }
  return server.ExitStatus();
}

}  // namespace yarnkit
