// When a handle opened on a name counts as the name itself: only redirecting
// reparse tags make a link; other tags and a failed final-path query fall back
// to comparing the listing with the handle, which ordinary files pass.
#include "platform/win32/link_verdict.h"

#include <gtest/gtest.h>

namespace {

constexpr DWORD Reparse = FILE_ATTRIBUTE_REPARSE_POINT;
constexpr DWORD File = FILE_ATTRIBUTE_ARCHIVE;
constexpr DWORD Directory = FILE_ATTRIBUTE_DIRECTORY;
// Tags of reparse points that do not redirect: a cloud-file placeholder and a
// deduplicated file.
constexpr DWORD CloudTag = 0x9000001A;
constexpr DWORD DedupTag = 0x80000013;
// WSL's symbolic links; another vendor's tag; what Wine lists for every name.
constexpr DWORD WslLinkTag = 0xA000001D;
constexpr DWORD VendorTag = 0x00000123;
constexpr DWORD WineListedTag = 1;

TEST(LinkVerdict, OnlyTagsThatNameAnotherFileRedirect) {
  const struct {
    DWORD tag;
    bool redirects;
  } cases[] = {{IO_REPARSE_TAG_SYMLINK, true},
               {IO_REPARSE_TAG_MOUNT_POINT, true},
               {WslLinkTag, true},
               {CloudTag, false},
               {DedupTag, false},
               {0, false}};
  for (const auto& c : cases)
    EXPECT_EQ(reparseTagRedirects(c.tag), c.redirects) << std::hex << c.tag;
}

TEST(LinkVerdict, EvidenceGivesTheNameItselfOrALink) {
  using A = FinalPathAnswer;
  const struct {
    const char* what;
    NameEvidence evidence;
    bool itself;
  } cases[] = {
      {"plain file, before Vista", {File, true, 0, true, A::NotTold}, true},
      {"plain file, final path the name", {File, true, 0, true, A::Same}, true},
      {"final path elsewhere: a followed link", {File, true, 0, true, A::Different}, false},
      {"plain file, final path failed, listing matches", {File, true, 0, true, A::Failed}, true},
      {"final path failed, listing differs", {File, true, 0, false, A::Failed}, false},
      {"final path failed, nothing listed", {File, false, 0, false, A::Failed}, false},
      {"symbolic link", {File | Reparse, true, IO_REPARSE_TAG_SYMLINK, true, A::Same}, false},
      {"junction", {Directory | Reparse, true, IO_REPARSE_TAG_MOUNT_POINT, true, A::Same}, false},
      {"reparse point, tag not told", {File | Reparse, true, 0, true, A::Same}, false},
      {"reparse point of another vendor", {File | Reparse, true, VendorTag, true, A::Same}, false},
      {"directory link as Wine lists it",
       {Directory | Reparse, true, WineListedTag, true, A::Same},
       false},
      {"reparse point, not listed", {File | Reparse, false, 0, false, A::NotTold}, false},
      {"cloud placeholder file", {File | Reparse, true, CloudTag, true, A::Same}, true},
      {"deduplicated file, before Vista", {File | Reparse, true, DedupTag, true, A::NotTold}, true},
      {"cloud placeholder directory, final path failed",
       {Directory | Reparse, true, CloudTag, true, A::Failed},
       true},
      {"cloud placeholder reached through a link",
       {File | Reparse, true, CloudTag, true, A::Different},
       false},
  };
  for (const auto& c : cases) EXPECT_EQ(handleIsTheNameItself(c.evidence), c.itself) << c.what;
}

TEST(LinkVerdict, ListedReparsePointsArePlainOnlyWithAKnownTagThatDoesNotRedirect) {
  const struct {
    DWORD attributes;
    DWORD tag;
    bool plain;
  } cases[] = {
      {Directory, 0, false},  // no reparse point at all: not asked
      {Directory | Reparse, IO_REPARSE_TAG_MOUNT_POINT, false},
      {Directory | Reparse, IO_REPARSE_TAG_SYMLINK, false},
      {Directory | Reparse, 0, false},
      {Directory | Reparse, WslLinkTag, false},
      {Directory | Reparse, VendorTag, false},
      {Directory | Reparse, WineListedTag, false},
      {Directory | Reparse, CloudTag, true},
      {File | Reparse, DedupTag, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(listedAsPlainReparsePoint(c.attributes, c.tag), c.plain)
        << std::hex << c.attributes << " tag " << c.tag;
  }
}

}  // namespace
