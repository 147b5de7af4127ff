// Wildcard patterns over relative paths; see name_pattern.h.
#include "pack/name_pattern.h"

#include "codepage/utf8.h"

namespace tvpack {
namespace {

// Text as characters; a byte that starts no UTF-8 sequence becomes a
// surrogate of its own (never a character of valid UTF-8), so it matches
// only itself, '?' and '*'.
std::u32string characters(std::string_view text) {
  std::u32string out;
  for (size_t position = 0; position < text.size();) {
    const size_t start = position;
    const std::optional<char32_t> character = tvcodepage::nextUtf8Character(text, &position);
    out += character ? *character : 0xDC00 + static_cast<unsigned char>(text[start]);
  }
  return out;
}

// Matches the set that starts at pattern[*at] (just after '[') against c and
// moves *at past its ']'. False in *valid when the set has no ']': the '[' is
// then a character of its own.
bool setMatches(const std::u32string& pattern, size_t* at, char32_t c, bool* valid) {
  size_t i = *at;
  const bool negated = i < pattern.size() && (pattern[i] == '!' || pattern[i] == '^');
  if (negated) ++i;
  bool matched = false;
  for (bool first = true; i < pattern.size() && (first || pattern[i] != ']'); first = false) {
    if (pattern[i] == '\\' && i + 1 < pattern.size()) ++i;
    char32_t low = pattern[i++], high = low;
    if (i + 1 < pattern.size() && pattern[i] == '-' && pattern[i + 1] != ']') {
      high = pattern[i + 1] == '\\' && i + 2 < pattern.size() ? pattern[i + 2] : pattern[i + 1];
      i += pattern[i + 1] == '\\' && i + 2 < pattern.size() ? 3 : 2;
    }
    if (low <= c && c <= high) matched = true;
  }
  *valid = i < pattern.size();
  if (*valid) *at = i + 1;
  return matched != negated;
}

bool matches(const std::u32string& pattern, const std::u32string& text) {
  size_t p = 0, t = 0;
  // Where the last '*' was and the text position it now covers up to, to
  // come back to when the rest fails (the last star alone needs retrying).
  size_t starPattern = std::u32string::npos, starText = 0;
  while (t < text.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starPattern = ++p;
      starText = t;
      continue;
    }
    if (p < pattern.size()) {
      size_t next = p + 1;
      bool hit;
      if (pattern[p] == '?') {
        hit = true;
      } else if (pattern[p] == '[') {
        bool valid;
        hit = setMatches(pattern, &next, text[t], &valid);
        if (!valid) hit = text[t] == '[';
      } else if (pattern[p] == '\\' && p + 1 < pattern.size()) {
        hit = pattern[p + 1] == text[t];
        next = p + 2;
      } else {
        hit = pattern[p] == text[t];
      }
      if (hit) {
        p = next;
        ++t;
        continue;
      }
    }
    if (starPattern == std::u32string::npos) return false;
    p = starPattern;
    t = ++starText;
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

const char* const VersionControlPatterns[] = {
    "CVS",          ".cvsignore",     "RCS",         "SCCS",       ".svn",     ".git",
    ".gitignore",   ".gitattributes", ".gitmodules", ".arch-ids",  "{arch}",   "=RELEASE-ID",
    "=meta-update", "=update",        ".bzr",        ".bzrignore", ".bzrtags", ".hg",
    ".hgignore",    ".hgtags",        "_darcs"};

}  // namespace

bool globMatches(std::string_view pattern, std::string_view text) {
  return matches(characters(pattern), characters(text));
}

bool pathExcluded(const std::vector<std::string>& patterns, std::string_view relativePath) {
  for (const std::string& pattern : patterns) {
    const std::u32string wanted = characters(pattern);
    for (size_t start = 0; start != std::string_view::npos;) {
      if (matches(wanted, characters(relativePath.substr(start)))) return true;
      const size_t slash = relativePath.find('/', start);
      start = slash == std::string_view::npos ? slash : slash + 1;
    }
  }
  return false;
}

std::span<const char* const> versionControlPatterns() {
  return VersionControlPatterns;
}

}  // namespace tvpack
