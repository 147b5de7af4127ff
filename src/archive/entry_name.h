// Which stored entry names may be joined to the target directory. Only plain
// relative names that Windows can hold as they stand stay inside it; anything
// else could write elsewhere, reach a device, or land under another name.
#pragma once

#include <cstddef>
#include <cstdint>

enum NameVerdict : int {
  NameSafe,
  NameLeadsOutside,  // a colon (drive or stream), an empty component (a leading, doubled or
                     // final separator, or no name at all), "." or ".."
  NameNotHeld,       // a component that Windows cannot hold (below), other than "." and ".."
};

// Judges a stored name; backslash and slash both separate. A name that leads
// outside anywhere is judged so, even when a component is also not held.
NameVerdict checkEntryName(const char* name);

// True for a non-empty relative name: no drive letter or other colon, no
// separator at its start, no empty component (two separators in a row, or one
// at the end) and no component that Windows cannot hold (below), ".." among
// them.
inline bool entryNameIsSafe(const char* name) {
  return checkEntryName(name) == NameSafe;
}

// True when Windows cannot hold a file or directory of this name (one
// component, length bytes): a device name (CON, PRN, AUX, NUL, COM1 to COM9,
// LPT1 to LPT9, also with a superscript 1, 2 or 3 in code page 1252, CONIN$,
// CONOUT$, in any case) before the first dot, blanks
// before that dot ignored, opens the device in any folder; and a name ending
// in a dot or a blank ("." and ".." too) loses them, naming another file.
bool windowsCannotHoldName(const char* component, size_t length);

// True for a byte of a stored name that a terminal or a log reader could take
// as a control: C0 (0x00-0x1F, CR and LF among them), DEL (0x7F) and the C1
// range (0x80-0x9F, which holds CSI and, as a UTF-8 sequence's second byte,
// the C1 controls). Wherever a name is shown or logged such a byte is '?'.
inline bool isControlByte(uint8_t byte) {
  return byte < 0x20 || (byte >= 0x7F && byte <= 0x9F);
}
