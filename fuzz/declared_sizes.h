// Cutting the unpacked sizes that an archive file's entry headers declare, so
// that together they stay within a budget (decode_budget.h).
#pragma once

#include <cstdint>

// Walks the archive in the file at path as the extraction walks it and
// rewrites, in place, every entry's declared unpacked size that would take
// the entries seen so far beyond budget: to what is left of it (sizes of 2^31
// and more decode nothing and stay). A rewritten size can change how an
// overlapping header reads, so the walk is repeated until it finds nothing
// more to cut. False when that does not settle within a few walks, or the
// file cannot be rewritten: the input is then not to be run.
bool capDeclaredSizes(const char* path, uint32_t budget);
