/*
 * Turns JSON text into a document through parser events instead of the library's own tree builder,
 * so that it can track paths and refuse what that builder would accept. Containers being read sit
 * on a stack of frames; each value asks Slot for its place, and an opening bracket pushes a frame
 * that the closing one pops. The first refusal returns false, which stops the parser, and its
 * message reaches the caller. The helpers at the end quote values for messages and convert numbers
 * with range checks.
 */
#include "platform/core/JsonText.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <vector>

namespace lf::platform {

using json = nlohmann::json;

namespace {

// Builds the document from the parser's events, keeping the path of the
// value being read so that every refusal can say where it happened.
class DocumentBuilder {
 public:
  DocumentBuilder(json& root, std::string_view text) : root_(root), text_(text) {}

  bool null() { return Put(json(nullptr)); }
  bool boolean(bool v) { return Put(json(v)); }
  bool number_integer(json::number_integer_t v) { return Put(json(v)); }
  bool number_unsigned(json::number_unsigned_t v) { return Put(json(v)); }
  bool number_float(json::number_float_t v, const json::string_t& literal) {
    if (!std::isfinite(v)) return Refuse(NextPath(), "number " + literal + " is outside the range of numbers");
    return Put(json(v));
  }
  bool string(json::string_t& v) { return Put(json(std::move(v))); }
  bool binary(json::binary_t&) { return Refuse(NextPath(), "binary values are not JSON text"); }

  bool start_object(std::size_t) { return Open(json::object()); }
  bool start_array(std::size_t) { return Open(json::array()); }
  bool end_object() { return Close(); }
  bool end_array() { return Close(); }

  bool key(json::string_t& k) {
    Frame& top = frames_.back();
    top.key = k;
    if (auto it = top.node->find(k); it != top.node->end()) {
      // Read the second value too, so that the message can show both.
      duplicate_ = true;
      firstValue_ = DescribeJson(*it);
    }
    return true;
  }

  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) {
    std::string what = e.what();
    // Cuts the library's "[json.exception...] " prefix, leaving only the readable part of the
    // message.
    if (auto close = what.find("] "); what.starts_with("[json.exception.") && close != std::string::npos)
      what = what.substr(close + 2);
    return Refuse(NextPath(), what, position);
  }

  const std::string& error() const { return error_; }
  bool failed() const { return !error_.empty(); }

 private:
  struct Frame {
    json* node;
    std::string path;
    std::string key;  // the key whose value comes next, in an object
    bool duplicateOf = false;
  };

  // An array's current size is the index of its next element: with two elements already in /items,
  // the next value is at /items/2.
  std::string NextPath() const {
    if (frames_.empty()) return "/";
    const Frame& top = frames_.back();
    if (top.node->is_array()) return top.path + "/" + std::to_string(top.node->size());
    return top.path + "/" + top.key;
  }

  // Where the next value goes; null for the document itself.
  json* Slot(std::string& path) {
    // The path must be taken before push_back below, which would raise the index by one.
    path = NextPath();
    if (frames_.empty()) {
      if (started_) return nullptr;
      started_ = true;
      return &root_;
    }
    Frame& top = frames_.back();
    if (top.node->is_array()) {
      // Growing an array can move its elements, but only the innermost open container grows, so
      // the node pointers held by outer frames stay valid.
      top.node->push_back(nullptr);
      return &top.node->back();
    }
    // The second value of a repeated key goes to scratch_, leaving the first one in the document
    // untouched.
    if (duplicate_) {
      scratch_ = nullptr;
      return &scratch_;
    }
    return &(*top.node)[top.key];
  }

  bool Put(json value) {
    std::string path;
    bool duplicate = duplicate_;
    json* slot = Slot(path);
    if (!slot) return Refuse(path, "text after the end of the document");
    *slot = std::move(value);
    if (duplicate) return RefuseDuplicate(path, *slot);
    return true;
  }

  bool Open(json value) {
    std::string path;
    bool duplicate = duplicate_;
    json* slot = Slot(path);
    if (!slot) return Refuse(path, "text after the end of the document");
    // With 128 containers open, one more is refused, but plain values inside the innermost are
    // still accepted.
    if (frames_.size() >= kMaxJsonDepth)
      return Refuse(path, "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
    *slot = std::move(value);
    // The mark moves from the builder into the frame, so that keys inside the second value are not
    // taken for duplicates themselves. Close then refuses once the whole value has been read.
    duplicate_ = false;
    // The root's path is stored as empty, so its children become "/a" and not "//a".
    frames_.push_back({slot, path == "/" ? "" : path, {}, duplicate});
    return true;
  }

  bool Close() {
    Frame done = frames_.back();
    frames_.pop_back();
    if (done.duplicateOf) return RefuseDuplicate(done.path, *done.node);
    return true;
  }

  bool RefuseDuplicate(const std::string& path, const json& second) {
    return Refuse(path, "key given twice: first " + firstValue_ + ", then " + DescribeJson(second));
  }

  bool Refuse(const std::string& path, const std::string& what, size_t position = std::string::npos) {
    // Only the first error is kept, as it is the one nearest the cause.
    if (error_.empty()) {
      error_ = "not valid JSON at " + (path.empty() ? std::string("/") : path) + ": " + what;
      if (position != std::string::npos && position <= text_.size() + 1) error_ += LineAndColumn(position);
    }
    return false;
  }

  std::string LineAndColumn(size_t position) const {
    size_t line = 1, column = 1;
    for (size_t i = 0; i + 1 < position && i < text_.size(); ++i) {
      if (text_[i] == '\n') {
        ++line;
        column = 1;
      } else {
        ++column;
      }
    }
    return " (line " + std::to_string(line) + ", column " + std::to_string(column) + ")";
  }

  json& root_;
  std::string_view text_;
  std::vector<Frame> frames_;
  json scratch_;
  bool started_ = false;
  bool duplicate_ = false;
  std::string firstValue_;
  std::string error_;
};

constexpr size_t kQuoteLength = 40;

// Appends a quote of v to out, stopping once out holds more than the limit.
void Quote(const json& v, std::string& out) {
  if (out.size() > kQuoteLength) return;
  if (v.is_string()) {
    const std::string& s = v.get_ref<const std::string&>();
    out += json(s.substr(0, kQuoteLength + 1)).dump();
  } else if (v.is_array() || v.is_object()) {
    bool object = v.is_object();
    out += object ? '{' : '[';
    bool first = true;
    // Checking the length on each round stops the walk early, so a huge list costs no more than
    // its first few elements.
    for (auto it = v.begin(); it != v.end() && out.size() <= kQuoteLength; ++it) {
      if (!first) out += ", ";
      first = false;
      if (object) out += json(it.key().substr(0, kQuoteLength + 1)).dump() + ": ";
      Quote(*it, out);
    }
    out += object ? '}' : ']';
  } else {
    out += v.dump();
  }
}

}  // namespace

bool ParseJsonText(std::string_view text, std::string_view label, json& out, std::string& error) {
  // Parsing fills a local document, so a half-read one never reaches the caller.
  json doc;
  DocumentBuilder builder(doc, text);
  bool ok = false;
  try {
    ok = json::sax_parse(text, &builder) && !builder.failed();
  } catch (const std::exception& e) {
    // The parser reports through the builder; anything else still must not escape.
    error = std::string(label) + ": not valid JSON: " + e.what();
    out = nullptr;
    return false;
  }
  if (!ok) {
    error = std::string(label) + ": " + (builder.failed() ? builder.error() : "not valid JSON");
    out = nullptr;
    return false;
  }
  out = std::move(doc);
  return true;
}

std::string DescribeJson(const json& value) {
  std::string s;
  Quote(value, s);
  // A quote of 40 characters stays whole; a longer one keeps 37 and gains three dots.
  if (s.size() > kQuoteLength) s = s.substr(0, kQuoteLength - 3) + "...";
  return s;
}

bool JsonToFloat(const json& value, float& out) {
  if (!value.is_number()) return false;
  double d = value.get<double>();
  // The check comes before the cast: 1e39 fits a double but not a float, and is refused.
  if (!std::isfinite(d) || std::fabs(d) > double(FLT_MAX)) return false;
  out = float(d);
  return true;
}

bool JsonToInt(const json& value, int& out) {
  // Unsigned values also count as integers, so they are tested first; read as signed,
  // 18446744073709551615 would turn into -1. A number written as 3.0 is stored as floating point
  // and refused.
  if (value.is_number_unsigned()) {
    auto u = value.get<std::uint64_t>();
    if (u > std::uint64_t(INT32_MAX)) return false;
    out = int(u);
    return true;
  }
  if (!value.is_number_integer()) return false;
  auto i = value.get<std::int64_t>();
  if (i < INT32_MIN || i > INT32_MAX) return false;
  out = int(i);
  return true;
}

}  // namespace lf::platform
