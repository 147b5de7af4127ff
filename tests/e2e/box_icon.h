// Which standard icon a message box of another process shows. The icon's
// handle belongs to that process and cannot be read from here, so the icon
// is told by its picture: the icon control's pixels on the screen are
// compared with each standard icon drawn here on the same background.
#pragma once

#include <windows.h>

#include <string>

namespace e2e {

// "error", "information", "warning" or "question" for the standard icon
// whose picture matches; "none" for a box without an icon; "unknown" when
// no picture matches (the box not yet painted, or covered).
std::string boxIcon(HWND box);

}  // namespace e2e
