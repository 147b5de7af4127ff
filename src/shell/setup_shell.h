// The setup program's windows: the full-screen backdrop and the install
// dialog it opens; and the installation without them. One thread runs it all;
// the only global state is the module instance handle that WinMain keeps.
#pragma once

#include <windows.h>

// The program's module instance, kept by WinMain for the whole run: window
// class, dialog and icon resources, and the program's own file name.
extern HINSTANCE appInstance;

// The target directory with a final backslash. Paths are taken with at most
// 259 characters (MAX_PATH with its NUL); the buffer has one byte more, so a
// 259-character text without a backslash still has room for one.
constexpr int TargetBufferSize = MAX_PATH + 1;

// Restricts the search for DLLs loaded from now on to the system directory,
// where the system offers it; the program's own folder is no longer searched.
void restrictDllSearch();

// The exit codes of the program's own, beside those of the installation
// (ExtractResult: 0 installed, 1 a file could not be created or needs another
// unpack version, 2 no archive or another volume needed, 3 a checksum failed,
// 4 the target directory could not be created or is no full path, 9 no memory).
constexpr int ExitUnknownSwitch = 5;  // a switch the program does not know; nothing done
constexpr int ExitLogNotOpened = 6;   // /LOG= names a file that cannot be appended to

// The installation without any window, for SETUP.EXE /S: the dialog's steps
// into the directory /D= gives or the proposed one, each file and the result
// appended to the /LOG= file. Returns the exit code.
struct SetupSwitches;
int installUnattended(const SetupSwitches& switches);

// The usage in a message box, for /? and /HELP: a person asked for it.
void showUsageBox();

// For an unknown switch: the switch and the usage to the console of the
// program that started this one, when it has one; no window either way.
void tellUnknownSwitch(const char* unknownSwitch);

// Window procedure of the class "Setup": opens the install dialog once the
// window exists and ends the message loop when the dialog ends.
LRESULT CALLBACK backdropWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Paints the backdrop over the whole client rectangle: a gradient from black
// at the top to blue 255, and the product title in white at one eighth of the
// width and height.
void paintBackdrop(HDC dc, const RECT* client);

// Dialog procedure of the install dialog (template DialogInstall): proposes the
// target directory, installs on OK, ends on Exit. Returns FALSE for every message.
INT_PTR CALLBACK installDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
