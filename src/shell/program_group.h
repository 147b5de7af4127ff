// The Program Manager group: after a successful installation the program asks
// the shell, over DDE (service and topic "PROGMAN"), to create the group
// "Tarnivole" with an item for the installed program. Best-effort: a failure
// shows nothing, and the caller may log it.
#pragma once

#include <windows.h>

// How making the group ended; a reason as a value, each caller words it.
enum GroupOutcome {
  GroupMade,
  GroupNoShell,     // no Program Manager answered, or the shell's link objects are missing
  GroupNoFolder,    // the Programs folder is unknown, or the group's folder cannot be made
  GroupNotWritten,  // a command was refused, or the link could not be saved
};

// Creates the group and its item. targetDir ends in a backslash; the program's
// file name is appended to it directly.
GroupOutcome registerProgramGroup(const char* targetDir);

// The DDEML callback of the client instance: it serves nothing and returns no data.
HDDEDATA CALLBACK ddeCallback(UINT type, UINT format, HCONV conversation, HSZ string1, HSZ string2,
                              HDDEDATA data, ULONG_PTR data1, ULONG_PTR data2);

// The commands, formatted into a buffer of bufferSize bytes. The item command
// quotes directory and program file name when the directory holds a blank,
// since the shell splits the item's fields and command line at blanks.
void formatGroupCommand(char* buffer, int bufferSize);
void formatItemCommand(char* buffer, int bufferSize, const char* targetDir);
