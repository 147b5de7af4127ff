// Path operations on the target directory and the places around it; the
// operations on names below the target are the platform's. Paths are narrow
// strings in 260-byte buffers with backslash separators. createPath keeps the
// small integer results the install dialog tells apart; the operations that
// answer yes or no return bool.
#pragma once

// Results of createPath.
enum PathResult : int {
  PathDone = 0,
  PathFailed = 2,       // not created
  PathParentsOnly = 3,  // parents made, the directory itself not
};

// Appends a backslash unless the path is empty or already ends in one. The
// buffer must hold one character more than the text.
void addTrailingSlash(char* path);

// Cuts the path at its last backslash. A backslash at position 2 stays, so a
// drive root keeps its form (C:\WINDOWS becomes C:\); a path without a
// backslash, or whose only backslash comes first, becomes empty.
void cutLastComponent(char* path);

// Creates a directory (at most 259 characters) with its missing parents.
// 0 created; 2 not created for another reason than a missing parent (it
// exists already, ...) or no parent left to create; 3 the parents were made
// but the directory itself still cannot be.
PathResult createPath(const char* path);

// True when a file or directory of that name exists.
bool pathExists(const char* path);

// True when a directory of that name exists (through a link too).
bool directoryExists(const char* path);
