// Telling a message box's icon by its picture; see box_icon.h.
#include "box_icon.h"

#include <cstdlib>
#include <vector>

namespace e2e {

namespace {

// Carries the enumeration's result out of the callback through LPARAM; it stays null when no child
// matches.
struct IconSearch {
  HWND found = nullptr;
};

// The box's icon is its static control with the icon style.
BOOL CALLBACK matchIconControl(HWND child, LPARAM parameter) {
  char name[16] = {};
  GetClassNameA(child, name, sizeof name);
  if (lstrcmpiA(name, "Static") == 0 &&
      (GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON && IsWindowVisible(child)) {
    reinterpret_cast<IconSearch*>(parameter)->found = child;
    // Returning FALSE stops EnumChildWindows at the first match; TRUE keeps it going.
    return FALSE;
  }
  return TRUE;
}

using Pixels = std::vector<COLORREF>;

// The pixels of a memory bitmap, top row first.
Pixels pixelsOf(HDC dc, HBITMAP bitmap, int width, int height) {
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  // A negative height asks GetDIBits for a top-down layout, so index 0 is the top-left corner.
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  // At 32 bits per pixel, each pixel fills exactly one COLORREF, so the vector holds width times
  // height entries.
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  Pixels pixels(static_cast<size_t>(width) * height);
  GetDIBits(dc, bitmap, 0, height, pixels.data(), &info, DIB_RGB_COLORS);
  return pixels;
}

// Pixels that differ clearly in any colour channel.
size_t differingPixels(const Pixels& a, const Pixels& b) {
  size_t count = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    // Shifts 0, 8 and 16 cover the three colour bytes and ignore the top byte. For example,
    // channel values 100 and 130 differ by 30, which is over 24, so the pixel counts once and the
    // break stops a second count.
    for (int shift = 0; shift < 24; shift += 8) {
      if (std::abs(static_cast<int>((a[i] >> shift) & 0xFF) -
                   static_cast<int>((b[i] >> shift) & 0xFF)) > 24) {
        ++count;
        break;
      }
    }
  }
  return count;
}

}  // namespace

std::string boxIcon(HWND box) {
  IconSearch search;
  EnumChildWindows(box, matchIconControl, reinterpret_cast<LPARAM>(&search));
  if (search.found == nullptr) return "none";
  RECT rect = {};
  GetWindowRect(search.found, &rect);
  const int width = rect.right - rect.left, height = rect.bottom - rect.top;
  // A control with no area gives "unknown" before any GDI objects are created.
  if (width <= 0 || height <= 0) return "unknown";

  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
  HGDIOBJ kept = SelectObject(memory, bitmap);
  // Copies whatever the screen shows at the control's rectangle, including any window covering it.
  BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
  // The bitmap is deselected because GetDIBits needs it out of any device context.
  SelectObject(memory, kept);
  const Pixels shown = pixelsOf(memory, bitmap, width, height);
  // A standard icon's corner is transparent: it shows the control's background.
  const COLORREF background = shown[0];

  const struct {
    LPCSTR id;
    const char* name;
  } candidates[] = {{IDI_HAND, "error"},
                    {IDI_ASTERISK, "information"},
                    {IDI_EXCLAMATION, "warning"},
                    {IDI_QUESTION, "question"}};
  std::string best = "unknown";
  // For a 32x32 control, 1024 pixels gives a starting limit of 102. Because the comparison is
  // strict, a tie keeps the earlier candidate.
  size_t fewest = shown.size() / 10;  // more than a tenth differing: no match
  for (const auto& candidate : candidates) {
    HICON icon = LoadIconA(nullptr, candidate.id);
    // Filling with the corner colour makes the icon's transparent parts match the screen; the mask
    // drops the top byte.
    HBRUSH brush = CreateSolidBrush(background & 0xFFFFFF);
    kept = SelectObject(memory, bitmap);
    const RECT all = {0, 0, width, height};
    FillRect(memory, &all, brush);
    // The icon is stretched to the control's size so the two pictures line up pixel for pixel.
    DrawIconEx(memory, 0, 0, icon, width, height, 0, nullptr, DI_NORMAL);
    SelectObject(memory, kept);
    DeleteObject(brush);
    const size_t differing = differingPixels(shown, pixelsOf(memory, bitmap, width, height));
    if (differing < fewest) {
      fewest = differing;
      best = candidate.name;
    }
  }
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return best;
}

}  // namespace e2e
