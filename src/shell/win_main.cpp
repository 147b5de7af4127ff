// The program's entry: restricts the DLL search before anything can load a
// DLL, keeps the instance, holds its own file (the payload is read through it
// only), registers the window class "Setup", creates and
// shows the backdrop, and runs the message loop until the install dialog has
// ended; the exit code is then always 0. Before that, the switches: an
// unknown one ends the program without any window (exit code 5), /? or /HELP
// with the usage box (0); the uninstaller's copy ends a removal; an
// uninstaller (no archive, its list beside it) removes the installation; and
// /S installs without any window and ends with that run's exit code.
#include "platform/platform.h"
#include "shell/resource_ids.h"
#include "shell/setup_shell.h"
#include "shell/setup_switches.h"
#include "shell/uninstall.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  restrictDllSearch();
  appInstance = instance;
  // Held from here on; a file that is not the started image is never read.
  platformHoldOwnImage(instance);
  SetupSwitches switches;
  readSwitches(GetCommandLineA(), &switches);
  if (switches.unknownSwitch[0] != 0) {
    tellUnknownSwitch(switches.unknownSwitch);
    return ExitUnknownSwitch;
  }
  if (switches.help) {
    showUsageBox();
    return 0;
  }
  if (switches.removalProcess != 0) return finishRemoval(switches);
  char ownFolder[TargetBufferSize];
  if (isUninstaller(ownFolder)) return uninstallProduct(switches, ownFolder);
  if (switches.silent) return installUnattended(switches);

  WNDCLASSA windowClass = {};
  windowClass.style = CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = backdropWindowProc;
  windowClass.hInstance = appInstance;
  windowClass.hIcon = LoadIconA(appInstance, MAKEINTRESOURCEA(IconSetup));
  windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  windowClass.lpszClassName = "Setup";
  // Without the class or the window nothing would ever post the quit message.
  if (!RegisterClassA(&windowClass)) return 0;

  RECT desktop;
  GetWindowRect(GetDesktopWindow(), &desktop);
  HWND backdrop =
      CreateWindowExA(0, "Setup", "Setup", WS_POPUP, 0, 0, desktop.right - desktop.left,
                      desktop.bottom - desktop.top, nullptr, nullptr, appInstance, nullptr);
  if (!backdrop) return 0;
  ShowWindow(backdrop, SW_SHOW);

  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0)) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  return static_cast<int>(message.wParam);
}
