// The manual page tvsfx.1 in roff (man macros), made from the same command
// descriptions that `tvsfx help` prints, so the two never disagree.
#pragma once

#include <string>

// The page: name, synopsis, description and every command with its options
// and exit statuses, then TAIL (roff text: the sections written by hand).
std::string manPage(const std::string& tail);
