// The removal of the product, for the uninstaller that every installation
// writes into its target: this program without its archive, which finds its
// list beside it. Its entry in Programs and Features is per user, as the
// directory record is. The steps that end it run from a copy in the
// temporary folder once the uninstaller has ended, since a running program's
// file cannot be deleted.
#pragma once

#include <cstdint>

#include "shell/setup_switches.h"

// The exit code of an uninstaller whose confirmation was answered No:
// nothing was removed. Its others are 0 (removed), 7 (the list is missing or
// damaged: nothing removed) and 8 (something could not be removed), beside
// 5 and 6 as the installation has them.
constexpr int ExitRemovalCancelled = 10;

// Writes the uninstall entry for an installation into target (the settled
// directory, as recorded) of about kilobytes KiB.
void recordUninstallEntry(const char* target, uint32_t kilobytes);

// Deletes the uninstall entry and the directory record (its key too, when
// nothing else is left in it).
void removeProductRecords();

// True when this program is an uninstaller: it carries no archive and the
// removal list stands beside it. targetDir (TargetBufferSize bytes) then
// holds its folder with a final backslash.
bool isUninstaller(char* targetDir);

// Removes the installation in targetDir: with a Yes/No confirmation and a
// box for the result, or under /S without any window and with /LOG=. Returns
// the exit code.
int uninstallProduct(const SetupSwitches& switches, const char* targetDir);

// The copy's run (the internal switch): waits for the uninstaller's process
// to end, deletes the uninstaller and its list and then the target directory
// when it is empty, and leaves its own file to be deleted at the next start
// of the system where it can. Returns 0.
int finishRemoval(const SetupSwitches& switches);
