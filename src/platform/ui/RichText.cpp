/*
 * Turns markup into runs of text in one left-to-right scan. A list of open tags decides the style:
 * a recognised tag first ends the pending plain text, which is emitted in the style in force
 * before it, and then changes the list. Anything else stays in the pending text. StripRichText
 * goes through the same parser, so both agree on what counts as markup.
 */
#include "platform/ui/RichText.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace lf::platform {

namespace {

struct NamedColor {
  const char* name;
  Color color;
};

constexpr NamedColor kNamedColors[] = {
    {"white", {1, 1, 1, 1}},        {"black", {0, 0, 0, 1}},       {"red", {1, 0, 0, 1}},
    {"green", {0, 1, 0, 1}},        {"blue", {0, 0, 1, 1}},        {"yellow", {1, 0.92f, 0.016f, 1}},
    {"orange", {1, 0.647f, 0, 1}},  {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"gray", {0.5f, 0.5f, 0.5f, 1}},
    {"cyan", {0, 1, 1, 1}},         {"magenta", {1, 0, 1, 1}},     {"purple", {0.5f, 0, 0.5f, 1}},
    {"brown", {0.647f, 0.165f, 0.165f, 1}}, {"lime", {0, 1, 0, 1}}, {"clear", {0, 0, 0, 0}},
};

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  // Sizes are compared first because std::equal reads as many characters from b as a holds. The
  // unsigned char casts keep bytes above 127 from reaching tolower as negative values.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::string_view Unquoted(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    return v.substr(1, v.size() - 2);
  return v;
}

std::optional<float> ParseSize(std::string_view v) {
  v = Unquoted(v);
  if (v.empty() || v.size() > 8) return std::nullopt;
  // strtof needs a terminated string, which a view does not promise, hence the copy.
  std::string s(v);
  char* end = nullptr;
  float f = std::strtof(s.c_str(), &end);
  // The end check refuses trailing characters, as in 12px. Writing the comparison as a negation
  // also refuses NaN, and the upper limit refuses infinity.
  if (end != s.c_str() + s.size() || !(f > 0) || f > 1000) return std::nullopt;
  return f;
}

enum class TagKind { Bold, Size, Color };

struct OpenTag {
  TagKind kind;
  float size = 0;
  Color color{};
};

struct Tag {
  TagKind kind;
  bool closing = false;
  float size = 0;
  Color color{};
};

// The tag written between '<' and '>', or nullopt when it is none we know.
std::optional<Tag> ParseTag(std::string_view body) {
  Tag tag{TagKind::Bold};
  if (!body.empty() && body.front() == '/') {
    tag.closing = true;
    body.remove_prefix(1);
  }
  const size_t eq = body.find('=');
  // Without an equals sign eq is npos, and substr then returns the entire body as the key.
  const std::string_view key = body.substr(0, eq);
  const std::string_view value = eq == std::string_view::npos ? std::string_view() : body.substr(eq + 1);
  const bool hasValue = eq != std::string_view::npos;
  if (EqualsIgnoreCase(key, "b")) {
    tag.kind = TagKind::Bold;
    if (hasValue) return std::nullopt;
  } else if (EqualsIgnoreCase(key, "size")) {
    tag.kind = TagKind::Size;
    // An opening tag needs a value and a closing one must have none: size=20 and /size pass, while
    // size and /size=20 are refused.
    if (tag.closing != !hasValue) return std::nullopt;
    if (hasValue) {
      auto s = ParseSize(value);
      if (!s) return std::nullopt;
      tag.size = *s;
    }
  } else if (EqualsIgnoreCase(key, "color")) {
    tag.kind = TagKind::Color;
    if (tag.closing != !hasValue) return std::nullopt;
    if (hasValue) {
      auto c = ParseColorName(Unquoted(value));
      if (!c) return std::nullopt;
      tag.color = *c;
    }
  } else {
    return std::nullopt;
  }
  return tag;
}

TextStyle StyleOf(const std::vector<OpenTag>& open, const TextStyle& base) {
  TextStyle s = base;
  // Tags are applied from the outermost in, so the innermost size and color win. Bold can only be
  // switched on, so a bold base style stays bold throughout.
  for (const auto& t : open) {
    if (t.kind == TagKind::Bold) s.bold = true;
    if (t.kind == TagKind::Size) s.size = t.size;
    if (t.kind == TagKind::Color) s.color = t.color;
  }
  return s;
}

bool SameStyle(const TextRun& r, const TextStyle& s) {
  return r.size == s.size && r.color == s.color && r.bold == s.bold;
}

void Append(std::vector<TextRun>& runs, std::string_view text, const TextStyle& s) {
  // Dropping empty text and merging equal neighbours means a pair of tags around nothing does not
  // split a run.
  if (text.empty()) return;
  if (!runs.empty() && SameStyle(runs.back(), s)) {
    runs.back().text.append(text);
    return;
  }
  runs.push_back(TextRun{std::string(text), s.size, s.color, s.bold});
}

// Applies a known tag to the open ones; false when it closes nothing open.
bool Apply(const Tag& tag, std::vector<OpenTag>& open) {
  if (!tag.closing) {
    open.push_back(OpenTag{tag.kind, tag.size, tag.color});
    return true;
  }
  // Searches from the innermost tag outward and removes only the match, so tags may cross: after
  // b, size=20 and /b, the size stays in force. Testing i before decrementing it lets the unsigned
  // index reach 0 and still stop.
  for (size_t i = open.size(); i-- > 0;) {
    if (open[i].kind == tag.kind) {
      open.erase(open.begin() + static_cast<long>(i));
      return true;
    }
  }
  return false;
}

}  // namespace

std::optional<Color> ParseColorName(std::string_view name) {
  if (!name.empty() && name.front() == '#') {
    const std::string_view hex = name.substr(1);
    if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
    // Alpha starts opaque and is replaced only when eight digits are given.
    Color c{0, 0, 0, 1};
    for (size_t i = 0; i < hex.size(); i += 2) {
      const int hi = HexDigit(hex[i]), lo = HexDigit(hex[i + 1]);
      if (hi < 0 || lo < 0) return std::nullopt;
      // Each pair of digits fills channel i / 2: the pair 80 is 128, stored as about 0.502.
      c[static_cast<int>(i / 2)] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return c;
  }
  for (const auto& n : kNamedColors)
    if (EqualsIgnoreCase(name, n.name)) return n.color;
  return std::nullopt;
}

std::vector<TextRun> ParseRichText(std::string_view markup, const TextStyle& base) {
  std::vector<TextRun> runs;
  std::vector<OpenTag> open;
  size_t plainStart = 0;
  size_t i = 0;
  while (i < markup.size()) {
    if (markup[i] != '<') {
      ++i;
      continue;
    }
    const size_t close = markup.find('>', i + 1);
    const size_t nextOpen = markup.find('<', i + 1);
    // If another opening bracket comes before the closing one, this one cannot start a tag.
    // Advancing by one character lets the later bracket have its own try.
    if (close == std::string_view::npos || (nextOpen != std::string_view::npos && nextOpen < close)) {
      ++i;  // a lone '<' is text
      continue;
    }
    const auto tag = ParseTag(markup.substr(i + 1, close - i - 1));
    if (!tag) {
      // plainStart stays where it was, so the unrecognised tag is emitted later with the text
      // around it.
      ++i;
      continue;
    }
    // Taken before Apply changes the list, because the pending text belongs to the tags that were
    // open until now.
    const TextStyle before = StyleOf(open, base);
    if (!Apply(*tag, open)) {
      ++i;  // closes nothing: shown as written
      continue;
    }
    Append(runs, markup.substr(plainStart, i - plainStart), before);
    i = close + 1;
    plainStart = i;
  }
  // Emits what follows the last tag, or the whole input when it has none. Tags left open stay in
  // force to the end, and empty markup yields no runs.
  Append(runs, markup.substr(plainStart), StyleOf(open, base));
  return runs;
}

std::string StripRichText(std::string_view markup) {
  std::string out;
  for (const auto& r : ParseRichText(markup, TextStyle{})) out += r.text;
  return out;
}

}  // namespace lf::platform
