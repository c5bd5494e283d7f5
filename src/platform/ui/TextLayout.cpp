/*
 * Lays styled runs out as lines of pieces. Split cuts the runs into words, spaces and line breaks;
 * Build joins touching word fragments into whole words and decides for each whether it fits, moves
 * to a new line or is cut. Builder holds the growing lines, with the last one open for adding, and
 * Finish sets the vertical positions once every line's content is known.
 */
#include "platform/ui/TextLayout.h"

#include <algorithm>

namespace lf::platform {

namespace {

// A stretch of one run without line breaks: a word, or the spaces between.
struct Fragment {
  // Points into the runs given to Build, which must outlive the fragments.
  const TextRun* run;
  std::string text;
  bool space = false;
  bool newline = false;  // a break before anything else on the next line
};

// "ab  c\nd" gives "ab", two spaces as one fragment, "c", a newline and "d". Only ' ' counts as
// space, so a tab is part of a word.
std::vector<Fragment> Split(const std::vector<TextRun>& runs) {
  std::vector<Fragment> out;
  for (const auto& run : runs) {
    const std::string& t = run.text;
    size_t i = 0;
    while (i < t.size()) {
      if (t[i] == '\n') {
        out.push_back(Fragment{&run, "", false, true});
        ++i;
        continue;
      }
      const bool space = t[i] == ' ';
      size_t j = i;
      while (j < t.size() && t[j] != '\n' && (t[j] == ' ') == space) ++j;
      out.push_back(Fragment{&run, t.substr(i, j - i), space, false});
      i = j;
    }
  }
  return out;
}

// Skips continuation bytes (10xxxxxx), so a cut never splits a character: from the start of a
// two-byte "é" it returns 2.
size_t Utf8Next(const std::string& s, size_t i) {
  ++i;
  while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
  return i;
}

class Builder {
 public:
  Builder(const TextMeasurer& m, float maxWidth, float lineSpacing, float emptySize)
      : m_(m), maxWidth_(maxWidth), spacing_(lineSpacing), emptySize_(emptySize) {
    // There is one line from the start, so line() is valid and empty text still yields a line with
    // a height.
    out_.lines.emplace_back();
  }

  float Width(const Fragment& f) const { return m_.width(f.text, f.run->size, f.run->bold); }
  LaidLine& line() { return out_.lines.back(); }
  const LaidLine& line() const { return out_.lines.back(); }
  // A maximum of 0 or less means no limit; the 0.01 absorbs rounding in the summed widths.
  bool Fits(float w) const { return maxWidth_ <= 0 || line().width + w <= maxWidth_ + 0.01f; }

  void Add(const Fragment& f, float w) {
    auto& pieces = line().pieces;
    const TextRun& r = *f.run;
    // Neighbours of the same style merge into one piece. A new piece starts at the line's width so
    // far, so that width must grow after the piece is added.
    if (!pieces.empty() && pieces.back().size == r.size && pieces.back().color == r.color &&
        pieces.back().bold == r.bold) {
      pieces.back().text += f.text;
      pieces.back().width += w;
    } else {
      pieces.push_back(LaidPiece{f.text, r.size, r.color, r.bold, line().width, w});
    }
    line().width += w;
  }

  void Break() {
    TrimTrailingSpaces();
    out_.lines.emplace_back();
  }

  // A word wider than any line: as many characters as fit, line by line.
  void AddCut(const Fragment& f) {
    // With characters 10 wide and a line of 35, "abcdefgh" becomes "abc", "def" and "gh"; the last
    // line stays open for what follows. Each round either moves to an empty line or takes at least
    // one character, so the loop ends.
    size_t start = 0;
    while (start < f.text.size()) {
      size_t fits = start;
      while (fits < f.text.size()) {
        const size_t next = Utf8Next(f.text, fits);
        if (!Fits(m_.width(std::string_view(f.text).substr(start, next - start), f.run->size, f.run->bold))) break;
        fits = next;
      }
      if (fits == start) {
        if (line().width > 0) {
          Break();
          continue;
        }
        fits = Utf8Next(f.text, start);  // not even one character fits: it stands alone
      }
      Fragment part{f.run, f.text.substr(start, fits - start)};
      Add(part, Width(part));
      start = fits;
      if (start < f.text.size()) Break();
    }
  }

  LaidText Finish() {
    TrimTrailingSpaces();
    float top = 0;
    for (auto& l : out_.lines) {
      float ascent = 0, below = 0, height = 0;
      if (l.pieces.empty()) {
        const TextMetrics tm = m_.metrics(emptySize_, false);
        ascent = tm.ascent;
        height = tm.lineHeight;
      }
      for (const auto& p : l.pieces) {
        const TextMetrics tm = m_.metrics(p.size, p.bold);
        ascent = std::max(ascent, tm.ascent);
        below = std::max(below, tm.lineHeight - tm.ascent);
      }
      // Ascent and the part below the baseline are maximised apart: pieces with 30 + 6 and 12 + 8
      // need 38, more than either alone. Line spacing scales the height but not the baseline, so
      // extra space goes below the text.
      height = std::max(height, ascent + below);
      l.baseline = ascent;
      l.top = top;
      l.height = height * spacing_;
      top += l.height;
      out_.width = std::max(out_.width, l.width);
    }
    out_.height = top;
    // Moves the result out, so Finish can be called only once per Builder.
    return std::move(out_);
  }

 private:
  void TrimTrailingSpaces() {
    auto& pieces = line().pieces;
    while (!pieces.empty()) {
      auto& p = pieces.back();
      const size_t keep = p.text.find_last_not_of(' ');
      // A piece of nothing but spaces goes entirely, and the piece before it is looked at next, as
      // trailing spaces may span several styles.
      if (keep == std::string::npos) {
        line().width -= p.width;
        pieces.pop_back();
        continue;
      }
      if (keep + 1 < p.text.size()) {
        const std::string cut = p.text.substr(keep + 1);
        const float w = m_.width(cut, p.size, p.bold);
        p.text.erase(keep + 1);
        p.width -= w;
        line().width -= w;
      }
      break;
    }
  }

  const TextMeasurer& m_;
  float maxWidth_;
  float spacing_;
  float emptySize_;
  LaidText out_;
};

}  // namespace

LaidText TextLayout::Build(const std::vector<TextRun>& runs, const TextMeasurer& measure, float maxWidth, bool wrap,
                           float lineSpacing, float emptySize) {
  const std::vector<Fragment> fragments = Split(runs);
  Builder b(measure, wrap ? maxWidth : 0, lineSpacing, emptySize);
  for (size_t i = 0; i < fragments.size(); ++i) {
    const Fragment& f = fragments[i];
    if (f.newline) {
      b.Break();
      continue;
    }
    // Spaces do not break a line even when they pass the width; the next word does, and Break
    // trims them. At the start of the text or after "\n" they are added as an indent.
    if (f.space) {
      if (!b.line().pieces.empty() || b.line().width > 0 || i == 0 || fragments[i - 1].newline)
        b.Add(f, b.Width(f));
      continue;
    }
    // A word may continue in the next runs ("$<color=..>25</color>").
    size_t end = i + 1;
    // The whole word is measured across its runs before anything is added, so "$" and a coloured
    // "25" move to the next line together.
    float w = b.Width(f);
    while (end < fragments.size() && !fragments[end].space && !fragments[end].newline)
      w += b.Width(fragments[end++]);
    if (!b.Fits(w) && b.line().width > 0) {
      b.Break();
    }
    // Still too wide on a line of its own, so it has to be cut.
    if (!b.Fits(w)) {
      for (size_t k = i; k < end; ++k) b.AddCut(fragments[k]);
    } else {
      for (size_t k = i; k < end; ++k) b.Add(fragments[k], b.Width(fragments[k]));
    }
    i = end - 1;
  }
  return b.Finish();
}

}  // namespace lf::platform
