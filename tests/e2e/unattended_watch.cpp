// unattended_watch: starts SETUP.EXE with the given switches and watches the
// whole run for visible top-level windows of its process, which an unattended
// installation must never show. It prints one line for each window it sees,
// and at the end the exit code, so a script can compare the transcript with
// the one expected.
//
//   unattended_watch.exe [--whole-screen] SETUP.EXE [SWITCH...]
//
//   window [CLASS] [CAPTION]   a window of the process became visible
//   exit code N                SETUP.EXE ended with N
//
// With --whole-screen every window of any process that becomes visible
// counts (those visible before the start do not), during the run and for
// WholeScreenAfterMs after it: the shell opens a folder window for a
// Program Manager request only after the requester has gone on. A window of
// another process is left open; its line follows the exit code when it came
// after.
//
// The switches are joined with blanks after the quoted program name, as an
// administrator types them (so /D=C:\Silent Target may be one argument). A
// dialog it sees is closed the way its close box would, so that a run that
// shows one still ends. Windows are looked for every few milliseconds: Wine
// sends no window events across processes, so polling is the way to see them.
// A path starting with "/" is taken as a host path on Wine's drive Z:.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <set>
#include <string>

#include "host_path.h"
#include "window_watch.h"

namespace {

// A whole installation under Wine takes seconds; the limit only keeps a
// broken run from hanging the test stage.
constexpr DWORD RunTimeoutMs = 120000;
constexpr DWORD PollMs = 5;
// Under Wine the shell's folder window for a new group showed within a
// second of the request.
constexpr DWORD WholeScreenAfterMs = 3000;

void report(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

std::string classOf(HWND window) {
  char name[64] = {};
  GetClassNameA(window, name, sizeof name);
  return name;
}

// Reports each window the first time it is seen visible; closes dialogs of
// the setup's own process.
void lookForWindows(DWORD processId, DWORD watchedProcessId, std::set<HWND>& seen) {
  for (HWND window : e2e::visibleWindows(watchedProcessId)) {
    if (!seen.insert(window).second) continue;
    const std::string className = classOf(window);
    report("window [" + className + "] [" + e2e::windowText(window) + "]");
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (className == "#32770" && owner == processId) PostMessageA(window, WM_CLOSE, 0, 0);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const bool wholeScreen = argc > 1 && std::string(argv[1]) == "--whole-screen";
  const int first = wholeScreen ? 2 : 1;
  if (argc <= first) {
    std::fprintf(stderr, "usage: unattended_watch [--whole-screen] SETUP.EXE [SWITCH...]\n");
    return 2;
  }
  _setmode(_fileno(stdout), _O_BINARY);  // plain "\n" line ends
  const std::string setup = e2e::windowsPath(argv[first]);
  std::string commandLine = "\"" + setup + "\"";
  for (int i = first + 1; i < argc; ++i) commandLine += std::string(" ") + argv[i];

  // Windows already on the screen are not the run's.
  std::set<HWND> seen;
  if (wholeScreen) {
    for (HWND window : e2e::visibleWindows(e2e::AnyProcess)) seen.insert(window);
  }

  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  if (!CreateProcessA(setup.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      nullptr, &startup, &process)) {
    report("error cannot start " + setup);
    return 1;
  }
  const DWORD watched = wholeScreen ? e2e::AnyProcess : process.dwProcessId;
  bool ended = false;
  for (DWORD waited = 0; !ended && waited < RunTimeoutMs; waited += PollMs) {
    ended = WaitForSingleObject(process.hProcess, PollMs) == WAIT_OBJECT_0;
    lookForWindows(process.dwProcessId, watched, seen);
  }
  int status = 0;
  if (!ended) {
    report("setup still running: ended by the watcher");
    TerminateProcess(process.hProcess, 1);
    status = 1;
  } else {
    DWORD exitCode = 0;
    GetExitCodeProcess(process.hProcess, &exitCode);
    report("exit code " + std::to_string(exitCode));
  }
  for (DWORD waited = 0; wholeScreen && waited < WholeScreenAfterMs; waited += PollMs) {
    Sleep(PollMs);
    lookForWindows(process.dwProcessId, watched, seen);
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return status;
}
