// The JSON reader and writer: the grammar of RFC 8259, strings as UTF-8
// (\u escapes, surrogate pairs included, become UTF-8), a nesting depth
// bound so that a hostile message cannot exhaust the stack.
#include "yarnkit/json.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace yarnkit {

namespace {

// Parses text into a Json tree by recursive descent and writes a tree back as compact text.
// Json::Parse runs a Reader, whose Value picks the rule from the first character and is called
// again for nested values. The Reader's functions share one cursor that only moves forward, and
// the first false ends the whole parse. WriteTo walks the finished tree in the same recursive way.
// The two constants here are what lookups return by reference when they find nothing, so they must
// outlive their callers.
const Json kNull;
const std::string kEmpty;
// The outermost value has depth 0 and depth 200 still passes, so 201 nested arrays parse if the
// innermost is empty.
constexpr int kMaxDepth = 200;

// Holds only a view, so the text must outlive the Reader.
class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  bool Document(Json& out) {
    if (!Value(out, 0)) return false;
    Blanks();
    // Blanks may follow the value, anything else fails: "1 2" is refused.
    return at_ == text_.size();
  }

 private:
  void Blanks() {
    while (at_ < text_.size() &&
           (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r'))
      ++at_;
  }
  // Does not look at what follows the word. For "truex" it takes "true", and the x then fails in
  // the caller, which expects a comma, a bracket or the end.
  bool Literal(std::string_view word) {
    if (text_.substr(at_, word.size()) != word) return false;
    at_ += word.size();
    return true;
  }
  bool Value(Json& out, int depth) {
    if (depth > kMaxDepth) return false;
    Blanks();
    if (at_ >= text_.size()) return false;
    const char c = text_[at_];
    if (c == '{') return ObjectValue(out, depth);
    if (c == '[') return ArrayValue(out, depth);
    if (c == '"') {
      std::string s;
      if (!String(s)) return false;
      out = Json(std::move(s));
      return true;
    }
    if (Literal("true")) {
      out = Json(true);
      return true;
    }
    if (Literal("false")) {
      out = Json(false);
      return true;
    }
    if (Literal("null")) {
      out = Json();
      return true;
    }
    // Whatever is left is tried as a number; a stray letter fails there for want of a digit.
    return NumberValue(out);
  }
  bool ObjectValue(Json& out, int depth) {
    ++at_;
    out = Json::Object();
    Blanks();
    // The empty object is handled apart, so that the loop can insist on a key after each comma:
    // {"a":1,} fails.
    if (at_ < text_.size() && text_[at_] == '}') {
      ++at_;
      return true;
    }
    for (;;) {
      Blanks();
      std::string key;
      if (at_ >= text_.size() || text_[at_] != '"' || !String(key)) return false;
      Blanks();
      if (at_ >= text_.size() || text_[at_] != ':') return false;
      ++at_;
      Json value;
      if (!Value(value, depth + 1)) return false;
      // Set replaces an existing member, so for a repeated key the last value wins but keeps the
      // first one's place.
      out.Set(key, std::move(value));
      Blanks();
      if (at_ >= text_.size()) return false;
      if (text_[at_] == '}') {
        ++at_;
        return true;
      }
      if (text_[at_++] != ',') return false;
    }
  }
  bool ArrayValue(Json& out, int depth) {
    ++at_;
    out = Json::Array();
    Blanks();
    if (at_ < text_.size() && text_[at_] == ']') {
      ++at_;
      return true;
    }
    for (;;) {
      Json value;
      // After a comma a value must follow: in [1,] the bracket reaches NumberValue, which finds no
      // digit.
      if (!Value(value, depth + 1)) return false;
      out.Push(std::move(value));
      Blanks();
      if (at_ >= text_.size()) return false;
      if (text_[at_] == ']') {
        ++at_;
        return true;
      }
      if (text_[at_++] != ',') return false;
    }
  }
  bool NumberValue(Json& out) {
    const size_t start = at_;
    auto digits = [&] {
      const size_t from = at_;
      while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') ++at_;
      return at_ > from;
    };
    if (at_ < text_.size() && text_[at_] == '-') ++at_;
    if (!digits()) return false;
    if (at_ < text_.size() && text_[at_] == '.') {
      ++at_;
      if (!digits()) return false;
    }
    if (at_ < text_.size() && (text_[at_] == 'e' || text_[at_] == 'E')) {
      ++at_;
      if (at_ < text_.size() && (text_[at_] == '+' || text_[at_] == '-')) ++at_;
      if (!digits()) return false;
    }
    // strtod needs a terminating zero, which a view into the message does not have, hence the
    // copy.
    const std::string number(text_.substr(start, at_ - start));
    out = Json(std::strtod(number.c_str(), nullptr));
    return true;
  }
  bool Hex4(unsigned& value) {
    if (at_ + 4 > text_.size()) return false;
    value = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = text_[at_++];
      value <<= 4;
      if (c >= '0' && c <= '9')
        value |= static_cast<unsigned>(c - '0');
      else if (c >= 'a' && c <= 'f')
        value |= static_cast<unsigned>(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F')
        value |= static_cast<unsigned>(c - 'A' + 10);
      else
        return false;
    }
    return true;
  }
  // Expects a code point up to 0x10FFFF that is no surrogate, as String passes it. 0xE9 takes the
  // second branch and gives the bytes C3 A9.
  static void Utf8(unsigned cp, std::string& out) {
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  // Called with the cursor on the opening quote. Bytes outside escapes are copied as they stand,
  // and a text that ends before the closing quote fails.
  bool String(std::string& out) {
    ++at_;
    while (at_ < text_.size()) {
      const char c = text_[at_++];
      if (c == '"') return true;
      // The cast matters where char is signed: without it the bytes of UTF-8 letters would be
      // negative and be refused here.
      if (static_cast<unsigned char>(c) < 0x20) return false;
      if (c != '\\') {
        out += c;
        continue;
      }
      if (at_ >= text_.size()) return false;
      const char e = text_[at_++];
      switch (e) {
        case '"':
        case '\\':
        case '/':
          out += e;
          break;
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        case 'n':
          out += '\n';
          break;
        case 'r':
          out += '\r';
          break;
        case 't':
          out += '\t';
          break;
        case 'u': {
          unsigned cp = 0;
          if (!Hex4(cp)) return false;
          if (cp >= 0xD800 && cp < 0xDC00 && text_.substr(at_, 2) == "\\u") {
            at_ += 2;
            unsigned low = 0;
            if (!Hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
          } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;  // a lone surrogate
          }
          Utf8(cp, out);
          break;
        }
        default:
          return false;
      }
    }
    return false;
  }

  std::string_view text_;
  size_t at_ = 0;
};

void WriteString(const std::string& s, std::string& out) {
  out += '"';
  for (const char c : s) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char buffer[8];
          std::snprintf(buffer, sizeof buffer, "\\u%04x", static_cast<unsigned>(c));
          out += buffer;
        } else {
          out += c;
        }
    }
  }
  out += '"';
}

}  // namespace

const std::string& Json::AsString() const {
  return type_ == Type::String ? string_ : kEmpty;
}

// A missing member, or a value that is no object, gives the shared null, so chains such as
// a["x"]["y"] need no tests between. The scan is linear.
const Json& Json::operator[](std::string_view key) const {
  for (const auto& [k, v] : members_)
    if (k == key) return v;
  return kNull;
}

// Tells a member that is present with the value null from one that is absent, which operator[]
// cannot.
bool Json::Has(std::string_view key) const {
  for (const auto& member : members_)
    if (member.first == key) return true;
  return false;
}

// Turns a value of another type into an object, and returns itself so that calls can be chained.
Json& Json::Set(std::string_view key, Json value) {
  type_ = Type::Object;
  for (auto& [k, v] : members_)
    if (k == key) {
      v = std::move(value);
      return *this;
    }
  members_.emplace_back(std::string(key), std::move(value));
  return *this;
}

Json& Json::Push(Json value) {
  type_ = Type::Array;
  items_.push_back(std::move(value));
  return *this;
}

void Json::WriteTo(std::string& out) const {
  switch (type_) {
    case Type::Null:
      out += "null";
      break;
    case Type::Bool:
      out += bool_ ? "true" : "false";
      break;
    case Type::Number: {
      // Whole numbers below 1e15 fit a long long exactly and are written without a point or
      // exponent: 3.0 becomes 3.
      if (std::isfinite(number_) && number_ == std::floor(number_) && std::fabs(number_) < 1e15) {
        out += std::to_string(static_cast<long long>(number_));
      } else {
        char buffer[32];
        // 17 significant digits read back as the same double. JSON has no infinity or NaN, so
        // these are written as 0.
        std::snprintf(buffer, sizeof buffer, "%.17g", std::isfinite(number_) ? number_ : 0.0);
        out += buffer;
      }
      break;
    }
    case Type::String:
      WriteString(string_, out);
      break;
    case Type::Array: {
      out += '[';
      for (size_t i = 0; i < items_.size(); ++i) {
        if (i) out += ',';
        items_[i].WriteTo(out);
      }
      out += ']';
      break;
    }
    case Type::Object: {
      out += '{';
      for (size_t i = 0; i < members_.size(); ++i) {
        if (i) out += ',';
        WriteString(members_[i].first, out);
        out += ':';
        members_[i].second.WriteTo(out);
      }
      out += '}';
      break;
    }
  }
}

std::string Json::Write() const {
  std::string out;
  WriteTo(out);
  return out;
}

bool Json::Parse(std::string_view text, Json& out) {
  Reader reader(text);
  // Parsed into a local value first, so that a failure leaves `out` untouched.
  Json value;
  if (!reader.Document(value)) return false;
  out = std::move(value);
  return true;
}

bool Json::operator==(const Json& other) const {
  // The order of members counts: {"a":1,"b":2} and {"b":2,"a":1} are not equal.
  return type_ == other.type_ && bool_ == other.bool_ && number_ == other.number_ &&
         string_ == other.string_ && items_ == other.items_ && members_ == other.members_;
}

}  // namespace yarnkit
