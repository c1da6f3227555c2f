#pragma once
// A small JSON value with a reader and a writer, for the language server's
// messages. Numbers are doubles; objects keep their members in order.
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace yarnkit {

class Json {
 public:
  enum class Type { Null, Bool, Number, String, Array, Object };

  Json() = default;
  Json(std::nullptr_t) {}
  Json(bool b) : type_(Type::Bool), bool_(b) {}
  Json(int n) : type_(Type::Number), number_(n) {}
  Json(double n) : type_(Type::Number), number_(n) {}
  Json(const char* s) : type_(Type::String), string_(s) {}
  Json(std::string s) : type_(Type::String), string_(std::move(s)) {}
  static Json Array() {
    Json j;
    j.type_ = Type::Array;
    return j;
  }
  static Json Object() {
    Json j;
    j.type_ = Type::Object;
    return j;
  }

  Type type() const { return type_; }
  bool IsNull() const { return type_ == Type::Null; }
  bool IsObject() const { return type_ == Type::Object; }
  bool IsString() const { return type_ == Type::String; }
  bool IsNumber() const { return type_ == Type::Number; }
  bool IsArray() const { return type_ == Type::Array; }

  // Readers that answer a default when the value is of another type.
  bool AsBool() const { return type_ == Type::Bool && bool_; }
  double AsNumber() const { return type_ == Type::Number ? number_ : 0; }
  int AsInt() const { return static_cast<int>(AsNumber()); }
  const std::string& AsString() const;
  const std::vector<Json>& Items() const { return items_; }
  const std::vector<std::pair<std::string, Json>>& Members() const { return members_; }

  // A member of an object (a null value when there is none).
  const Json& operator[](std::string_view key) const;
  bool Has(std::string_view key) const;
  // Sets a member of an object, or appends to an array.
  Json& Set(std::string_view key, Json value);
  Json& Push(Json value);

  std::string Write() const;
  // False when `text` is not one JSON value.
  static bool Parse(std::string_view text, Json& out);

  bool operator==(const Json& other) const;

 private:
  void WriteTo(std::string& out) const;
  Type type_ = Type::Null;
  bool bool_ = false;
  double number_ = 0;
  std::string string_;
  std::vector<Json> items_;
  std::vector<std::pair<std::string, Json>> members_;
};

}  // namespace yarnkit
