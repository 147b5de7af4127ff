// How the commands show names and paths on a terminal. Stored names are shown
// as stored (separators as backslashes) but with every byte that a terminal
// could take as a control replaced by '?', so a name cannot move the cursor,
// retitle the terminal or overprint a line. Paths on disk are shown in the
// system's own form.
#pragma once

#include <string>

// The name with C0 controls (0x00-0x1F), DEL (0x7F) and the C1 range
// (0x80-0x9F, which holds CSI and, as a UTF-8 sequence's second byte, the
// C1 controls) as '?'.
std::string printableName(const std::string& name);

// A path of the installation's internal form (backslash separators) with the
// system's own separator, control bytes shown as by printableName.
std::string shownPath(const std::string& internalPath);
