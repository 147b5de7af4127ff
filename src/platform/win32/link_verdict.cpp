#include "platform/win32/link_verdict.h"

namespace {

// Bits of a reparse tag: set by every tag Microsoft defines, and by those whose
// reparse point names another file or directory (IsReparseTagNameSurrogate).
constexpr DWORD MicrosoftTag = 0x80000000u;
constexpr DWORD NameSurrogate = 0x20000000u;

}  // namespace

bool reparseTagRedirects(DWORD tag) {
  return (tag & NameSurrogate) != 0;
}

// A tag of another kind is not known to leave the name where it is: no tag
// told (zero), another vendor's, or what Wine lists (1) counts as a link.
bool listedAsPlainReparsePoint(DWORD attributes, DWORD tag) {
  return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 && (tag & MicrosoftTag) != 0 &&
         !reparseTagRedirects(tag);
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
