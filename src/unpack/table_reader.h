// Reading a block's table header: a keep flag, 19 pre-code lengths, then the
// code lengths of the block's alphabets coded with that pre-code. LZ headers
// rebuild the main, distance and repeat-length tables; audio headers rebuild
// one to four audio tables.
#pragma once

#include "unpack/unpacker.h"

// Reads one table header and builds its tables; replaces savedLengths.
void readCodeTables(Unpacker* unpacker);

// At the end of an entry: when at least 5 packed bytes remain and the next
// symbol is a table change, reads the tables the next solid entry starts with.
void checkTrailingTables(Unpacker* unpacker);
