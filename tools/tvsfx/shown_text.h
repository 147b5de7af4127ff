// How the commands show names and paths on a terminal. A stored name is a
// code page's bytes (1252 unless --codepage says otherwise): on POSIX it is
// shown in UTF-8, the locale's encoding; the Windows build shows the bytes as
// they stand, as the ANSI calls read them in the system's code page. Either
// way every character a terminal could take as a control is shown as '?', so
// a name cannot move the cursor, retitle the terminal or overprint a line.
// Paths on disk are shown in the system's own form.
#pragma once

#include <string>

#include "codepage/code_page.h"

// The code page stored names are read in from now on (the default: 1252).
void showNamesIn(const tvcodepage::CodePage& page);

// The stored name in UTF-8, read in the code page (for JSON, on any system).
// A byte the code page leaves undefined (0x81 in 1252) becomes the character
// of its number (U+0081), so no byte is lost and none becomes a separator.
std::string storedNameUtf8(const std::string& stored);

// The stored name as text: UTF-8 on POSIX, the bytes as stored on Windows.
// A byte the code page leaves undefined (0x81 in 1252) becomes the character
// of its number (U+0081), so no byte is lost and none becomes a separator.
std::string storedNameText(const std::string& stored);

// storedNameText with C0 controls (0x00-0x1F), DEL (0x7F) and the C1
// controls (0x80-0x9F, which hold CSI) as '?'.
std::string printableName(const std::string& stored);

// A path on disk (internal form, backslash separators) with the system's own
// separator and control bytes as '?'; its bytes are shown as they are.
std::string shownPath(const std::string& internalPath);

// The path of a stored name below a target, as shownPath shows the target
// and printableName the name.
std::string shownPathBelow(const std::string& internalTarget, const std::string& stored);
