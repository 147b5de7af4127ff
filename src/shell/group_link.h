// The program group without the Program Manager, for the unattended run: the
// conversation makes the shell open the group's folder window, which an
// installation without any window must not. The same item is made directly
// as a shell link, Tarnivole\Tarnivole.lnk in the user's Programs folder,
// which is where the conversation puts it.
#pragma once

#include "shell/program_group.h"

// Creates the group's folder and its item pointing at the program in
// targetDir (which ends in a backslash). On success, linkPath (MAX_PATH
// bytes) holds the link's path; shows nothing either way.
GroupOutcome createGroupLink(const char* targetDir, char* linkPath);

// Removes the group's item (Tarnivole\Tarnivole.lnk in the user's Programs
// folder, where the shell link and the Program Manager conversation both put
// it) and then the group's folder when it is empty, never through a link.
// True when the item was there and is gone.
bool removeGroupLink();
