// The install directory the setup proposes and the record of the one chosen:
// one value, "Dir", under the current user's key Software\Tarnivole.
#pragma once

// Fills buffer (260 bytes) with the proposed directory: the recorded one when
// there is one, else Tarnivole in Programme or Program Files beside the
// Windows directory.
void defaultInstallDir(char* buffer);

// Records path as the install directory; failures are not reported.
void recordInstallDir(const char* path);

// The directory an installation into path goes to, in place: a bare drive
// ("C:") becomes its root ("C:\\"), since every name is joined to the target
// after a backslash. The buffer holds at least PathBufferSize + 1 bytes.
void settleInstallDir(char* path);

// False for a target that no file could be installed into as it is named: a
// component Windows cannot hold (a device such as CON or nul.txt, a final dot
// or blank, which Windows drops), or a path so long that not even a
// one-character name fits below it.
bool installDirCanHoldFiles(const char* path);

// Settles path (above), then creates it with its parents when nothing of that
// name exists and records exactly that directory; false, with nothing
// recorded, when it cannot hold files, cannot be created, or is no directory
// (an existing file). The first step of every installation, with the dialog
// or without; the files then go into the settled path.
bool createAndRecordInstallDir(char* path);
