// Patterns that leave paths out of a pack, as tar's --exclude does: shell
// wildcards ('*' any run of characters, '/' included; '?' one character;
// "[...]" one of a set with ranges, "[!...]" or "[^...]" one outside it; '\'
// takes the next character as it stands), over UTF-8 characters. A pattern
// must match a whole path relative to the packed folder ('/' between names)
// or a whole tail of it after a '/': so "*.bak" leaves out such files at any
// depth, "doc/*.tmp" those under any folder named doc, and a pattern that
// matches a folder leaves out everything under it.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tvpack {

// True when the pattern matches the whole text.
bool globMatches(std::string_view pattern, std::string_view text);

// True when any pattern matches the relative path or a tail of it (see above).
bool pathExcluded(const std::vector<std::string>& patterns, std::string_view relativePath);

// What tar's --exclude-vcs leaves out: the folders and files of CVS, RCS,
// SCCS, Subversion, Git, Arch, Bazaar, Mercurial and Darcs.
std::span<const char* const> versionControlPatterns();

}  // namespace tvpack
