// Whether a handle opened on a name below the target is on the name itself or
// on something a link there leads to: the evidence gathered about the name in,
// one verdict out. Only reparse points that redirect a name (symbolic links,
// and mount points, which junctions are: the tags Windows calls name
// surrogates) make it a link; Microsoft's other tags (cloud-file placeholders,
// deduplicated files ...) mark ordinary files and directories, and a tag not
// known to be one of those counts as a link. The final path the system resolved for the handle is
// the strongest evidence (Wine opens what a link points to even when asked for the link); where it
// cannot be had, what the directory lists at the name must be what the handle is open on.
#pragma once

#include <windows.h>

enum class FinalPathAnswer {
  NotTold,    // the system has no final-path query (before Vista)
  Same,       // the handle's final path is the target's followed by the name
  Different,  // it is somewhere else: the system followed a link
  Failed      // the query failed for the handle or the target
};

struct NameEvidence {
  DWORD handleAttributes;     // what the handle is open on
  bool listed;                // the directory lists the name (FindFirstFileA)
  DWORD listedReparseTag;     // its reparse tag; zero when none or not told
  bool listingMatchesHandle;  // listed kind, size and write time are the handle's
  FinalPathAnswer finalPath;
};

// True for the reparse tags that name another file or directory: symbolic
// links, mount points (junctions), WSL's links.
bool reparseTagRedirects(DWORD tag);

// True when the listing names a reparse point whose tag is one of Microsoft's
// that does not redirect: an ordinary file or directory for the installation.
bool listedAsPlainReparsePoint(DWORD attributes, DWORD tag);

// True when the evidence shows the handle to be open on the name itself.
bool handleIsTheNameItself(const NameEvidence& evidence);
