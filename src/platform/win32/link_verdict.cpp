#include "platform/win32/link_verdict.h"

bool reparseTagRedirects(DWORD tag) {
  return tag == IO_REPARSE_TAG_SYMLINK || tag == IO_REPARSE_TAG_MOUNT_POINT;
}

// A tag of zero is none told: a reparse point of unknown kind counts as a link.
bool listedAsPlainReparsePoint(DWORD attributes, DWORD tag) {
  return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 && tag != 0 && !reparseTagRedirects(tag);
}

bool handleIsTheNameItself(const NameEvidence& evidence) {
  if ((evidence.handleAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 &&
      !(evidence.listed &&
        listedAsPlainReparsePoint(evidence.handleAttributes, evidence.listedReparseTag))) {
    return false;
  }
  switch (evidence.finalPath) {
    case FinalPathAnswer::NotTold:
    case FinalPathAnswer::Same:
      return true;
    case FinalPathAnswer::Different:
      return false;
    case FinalPathAnswer::Failed:
      break;
  }
  return evidence.listed && evidence.listingMatchesHandle;
}
