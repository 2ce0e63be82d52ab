// The rich-text tag parser. Anything it cannot read stays on screen as typed, so a typo in a
// label is visible rather than silently swallowed.
#include "platform/ui/rich_text.hpp"

#include <array>
#include <cctype>
#include <string>

namespace engine::ui {
namespace {

// Turns a label's markup into styled text and sprite runs, and finds the sprite a run stands for.
// ParseRichText scans the string and offers each bracketed piece to the parser, which either
// applies it or refuses it, in which case the bracket becomes ordinary text. Characters gather in
// a pending buffer under the current colour, bold and italic state, so the buffer must be flushed
// into a run before that state changes. ParseRichTextInto bypasses the parser when no tag can
// start. ParseColor serves colour tags and outside callers alike.
char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

bool IEquals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = Lower(c);
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

struct NamedColor {
  std::string_view name;
  uint32_t rgba;
};

// Colours are packed as red, green, blue, alpha from the high byte down. The array size must match
// the rows: a surplus entry would have an empty name and match an empty value.
constexpr std::array<NamedColor, 15> kNamedColors{{
    {"black", 0x000000ff},
    {"blue", 0x0000ffff},
    {"brown", 0xa52a2aff},
    {"clear", 0x00000000},
    {"cyan", 0x00ffffff},
    {"gray", 0x808080ff},
    {"green", 0x00ff00ff},
    {"grey", 0x808080ff},
    {"magenta", 0xff00ffff},
    {"orange", 0xff8000ff},
    {"purple", 0xa020f0ff},
    {"red", 0xff0000ff},
    {"white", 0xffffffff},
    {"yellow", 0xffff00ff},
    {"lightblue", 0xadd8e6ff},
}};

// The packed value 0xff8000ff becomes about (1, 0.5, 0, 1).
Vec4 FromRgba(uint32_t v) {
  return Vec4(static_cast<float>((v >> 24) & 0xff), static_cast<float>((v >> 16) & 0xff),
              static_cast<float>((v >> 8) & 0xff), static_cast<float>(v & 0xff)) /
         255.0f;
}

// Strips one pair of double quotes around a value.
bool Unquote(std::string_view& v) {
  // The size test stops a lone quote from counting as both the opening and the closing one.
  if (v.size() >= 2 && v.front() == '"' && v.back() == '"') {
    v = v.substr(1, v.size() - 2);
    return true;
  }
  // A value with no quotes passes unchanged; one with an unpaired quote is refused.
  return v.find('"') == std::string_view::npos;
}

bool ParseIndex(std::string_view v, int& out) {
  // Nine digits reach at most 999999999, which fits a 32-bit int, so the sum below cannot
  // overflow.
  if (v.empty() || v.size() > 9) return false;
  int n = 0;
  for (char c : v) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + (c - '0');
  }
  out = n;
  return true;
}

// Splits "key=value key2=value2" at spaces outside quotes.
std::vector<std::string_view> SplitAttributes(std::string_view s) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < s.size()) {
    if (s[i] == ' ') {
      ++i;
      continue;
    }
    size_t j = i;
    bool quoted = false;
    // A quote left open runs to the end of the string; Unquote then refuses the value and the tag
    // is shown as typed.
    while (j < s.size() && (quoted || s[j] != ' ')) {
      if (s[j] == '"') quoted = !quoted;
      ++j;
    }
    out.push_back(s.substr(i, j - i));
    i = j;
  }
  return out;
}

class Parser {
 public:
  // The base colour stays at the bottom of the stack for the parser's whole life, so back() and
  // front() always have an element to return.
  explicit Parser(Vec4 base) { colors_.push_back(base); }

  void Char(char c) { pending_.push_back(c); }
  void Chars(std::string_view s) { pending_.append(s); }

  // Applies a tag (the text between < and >); false leaves it to be shown as written.
  bool Tag(std::string_view tag) {
    if (IEquals(tag, "b")) return Style(bold_, +1);
    if (IEquals(tag, "/b")) return Style(bold_, -1);
    if (IEquals(tag, "i")) return Style(italic_, +1);
    if (IEquals(tag, "/i")) return Style(italic_, -1);
    if (IEquals(tag, "br")) {
      pending_.push_back('\n');
      return true;
    }
    if (IEquals(tag, "/color")) {
      // One entry means only the base colour is left, so there is no open colour tag to close.
      if (colors_.size() < 2) return false;
      Flush();
      colors_.pop_back();
      return true;
    }
    if (tag.size() > 6 && IEquals(tag.substr(0, 6), "color=")) {
      std::string_view v = tag.substr(6);
      Vec4 c;
      if (!Unquote(v) || !ParseColor(v, c)) return false;
      // Alpha is scaled by the base colour, not by the enclosing tag, so nested tags do not fade
      // each other. With a base alpha of 0.5, #ff000080 ends up at about 0.25.
      c.a *= colors_.front().a;
      // Characters collected so far belong to the old colour and must become a run before the new
      // one is pushed.
      Flush();
      colors_.push_back(c);
      return true;
    }
    if (tag.size() >= 6 && IEquals(tag.substr(0, 6), "sprite")) return Sprite(tag.substr(6));
    return false;
  }

  std::vector<TextRun> Finish() {
    Flush();
    return std::move(runs_);
  }

 private:
  // Bold and italic are depths rather than flags, so nested tags need as many closings as
  // openings. A closing tag at depth zero is refused and stays visible.
  bool Style(int& depth, int step) {
    if (step < 0 && depth == 0) return false;
    Flush();
    depth += step;
    return true;
  }

  bool Sprite(std::string_view rest) {
    TextRun run;
    run.kind = TextRun::Kind::Sprite;
    bool haveIndex = false, haveSheet = false;
    if (!rest.empty() && rest.front() == '=') {
      size_t end = rest.find(' ');
      // The value starts after the equals sign, so its length is one less than the position of the
      // space: in "=12 name=x" the space is at 3 and the value is "12".
      std::string_view v =
          rest.substr(1, end == std::string_view::npos ? std::string_view::npos : end - 1);
      rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end);
      // Quotes tell a sheet name from an index here: an unquoted value must be all digits.
      if (!v.empty() && v.front() == '"') {
        if (!Unquote(v) || v.empty()) return false;
        run.spriteSheet = std::string(v);
        haveSheet = true;
      } else if (ParseIndex(v, run.spriteIndex)) {
        haveIndex = true;
      } else {
        return false;
      }
    } else if (!rest.empty() && rest.front() != ' ') {
      return false;  // "spritex..." is another word, not this tag
    }
    for (std::string_view attr : SplitAttributes(rest)) {
      const size_t eq = attr.find('=');
      if (eq == std::string_view::npos) return false;
      const std::string_view key = attr.substr(0, eq);
      std::string_view value = attr.substr(eq + 1);
      if (!Unquote(value)) return false;
      if (IEquals(key, "index")) {
        // An index may be given once, so "sprite=3 index=4" is refused.
        if (haveIndex || !ParseIndex(value, run.spriteIndex)) return false;
        haveIndex = true;
      } else if (IEquals(key, "name")) {
        if (value.empty() || !run.spriteName.empty()) return false;
        run.spriteName = std::string(value);
      } else {
        return false;
      }
    }
    // A bare sprite tag names nothing to show. A sheet alone is enough.
    if (!haveIndex && !haveSheet && run.spriteName.empty()) return false;
    // Flushing waits until every check has passed, so a refused tag leaves the runs and pending
    // text untouched.
    Flush();
    run.color = colors_.back();
    run.bold = bold_ > 0;
    run.italic = italic_ > 0;
    runs_.push_back(std::move(run));
    return true;
  }

  void Flush() {
    if (pending_.empty()) return;
    const Vec4 color = colors_.back();
    const bool bold = bold_ > 0, italic = italic_ > 0;
    if (!runs_.empty()) {
      TextRun& last = runs_.back();
      // Tags that change nothing leave no split: "a<b></b>b" gives one run "ab".
      if (last.kind == TextRun::Kind::Text && last.color == color && last.bold == bold &&
          last.italic == italic) {
        last.text += pending_;
        pending_.clear();
        return;
      }
    }
    TextRun run;
    run.text = std::move(pending_);
    run.color = color;
    run.bold = bold;
    run.italic = italic;
    runs_.push_back(std::move(run));
    // A moved-from string has unspecified contents, so it is emptied explicitly before more
    // characters arrive.
    pending_.clear();
  }

  std::vector<TextRun> runs_;
  std::vector<Vec4> colors_;
  int bold_ = 0;
  int italic_ = 0;
  std::string pending_;
};

}  // namespace

bool ParseColor(std::string_view v, Vec4& out) {
  if (!v.empty() && v.front() == '#') {
    const std::string_view hex = v.substr(1);
    if (hex.size() != 3 && hex.size() != 4 && hex.size() != 6 && hex.size() != 8) return false;
    std::array<int, 8> d{};
    for (size_t i = 0; i < hex.size(); ++i)
      if ((d[i] = HexDigit(hex[i])) < 0) return false;
    // Alpha starts at 1 and is replaced only by the four- and eight-digit forms.
    Vec4 c(0, 0, 0, 1);
    if (hex.size() <= 4) {
      // Multiplying by 17 doubles the digit, as the short form means: f gives 255 and 8 gives 136,
      // which is 0x88.
      for (size_t i = 0; i < hex.size(); ++i) c[static_cast<int>(i)] = d[i] * 17 / 255.0f;
    } else {
      for (size_t i = 0; i < hex.size() / 2; ++i)
        c[static_cast<int>(i)] = (d[2 * i] * 16 + d[2 * i + 1]) / 255.0f;
    }
    out = c;
    return true;
  }
  for (const auto& n : kNamedColors)
    if (IEquals(v, n.name)) {
      out = FromRgba(n.rgba);
      return true;
    }
  return false;
}

std::vector<TextRun> ParseRichText(std::string_view s, Vec4 baseColor, bool richText) {
  Parser p(baseColor);
  if (!richText) {
    p.Chars(s);
    return p.Finish();
  }
  size_t i = 0;
  while (i < s.size()) {
    if (s[i] != '<') {
      const size_t next = s.find('<', i);
      p.Chars(s.substr(i, next == std::string_view::npos ? std::string_view::npos : next - i));
      i = next == std::string_view::npos ? s.size() : next;
      continue;
    }
    // Stopping at another '<' makes the first one plain text, so in "a < b <b>c" the later tag
    // still works.
    const size_t end = s.find_first_of("<>", i + 1);
    if (end != std::string_view::npos && s[end] == '>' && p.Tag(s.substr(i + 1, end - i - 1))) {
      i = end + 1;
      continue;
    }
    // Only the bracket is taken as text; scanning resumes right behind it, and the rest of the
    // refused piece follows as plain characters.
    p.Char('<');
    ++i;
  }
  return p.Finish();
}

void ParseRichTextInto(std::string_view s, Vec4 baseColor, bool richText,
                       std::vector<TextRun>& out) {
  if (richText && s.find('<') != std::string_view::npos) {
    out = ParseRichText(s, baseColor, richText);
    return;
  }
  // No tag can start: one plain run, or none for an empty text, as the parser makes.
  if (s.empty()) {
    out.clear();
    return;
  }
  // Resizing keeps an existing first run along with its string buffers, which the assignment below
  // can reuse.
  out.resize(1);
  TextRun& run = out.front();
  run.kind = TextRun::Kind::Text;
  run.text.assign(s);
  run.color = baseColor;
  run.bold = run.italic = false;
  // The reused run may have held a sprite before, so its sprite fields are reset.
  run.spriteSheet.clear();
  run.spriteIndex = 0;
  run.spriteName.clear();
}

const Sprite* ResolveInlineSprite(const TextRun& run) {
  // A sprite name wins over any sheet or index given in the same tag.
  if (!run.spriteName.empty()) return Sprites::Get(run.spriteName);
  const std::string sheet =
      run.spriteSheet.empty() ? std::string(kDefaultSpriteSheet) : run.spriteSheet;
  const std::string key = sheet + "/" + std::to_string(run.spriteIndex);
  // Find probes without settling for the fallback; Get comes last, once the plain sheet has been
  // tried for index 0 as well.
  if (const Sprite* s = Sprites::Find(key)) return s;
  if (run.spriteIndex == 0)
    if (const Sprite* s = Sprites::Find(sheet)) return s;
  return Sprites::Get(key);
}

std::string PlainText(const std::vector<TextRun>& runs) {
  std::string out;
  for (const auto& r : runs)
    if (r.kind == TextRun::Kind::Text) out += r.text;
  return out;
}

}  // namespace engine::ui
