// The install directory the setup proposes and the record of the one chosen:
// one value, "Dir", under the current user's key Software\Tarnivole.
#pragma once

// Fills buffer (260 bytes) with the proposed directory: the recorded one when
// there is one, else Tarnivole in Programme or Program Files beside the
// Windows directory.
void defaultInstallDir(char* buffer);

// Records path as the install directory; failures are not reported.
void recordInstallDir(const char* path);

// Creates path with its parents when nothing of that name exists, then records
// it; false, with nothing recorded, when it cannot be created. The first step
// of every installation, with the dialog or without.
bool createAndRecordInstallDir(const char* path);
