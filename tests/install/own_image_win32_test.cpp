// The running program's own file, held from start-up: while it is held its
// name cannot be taken by another file (no rename, no delete, no write),
// and the payload is read through the held file.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <string>

#include "platform/platform.h"

namespace {

std::string ownPath() {
  char path[MAX_PATH];
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  return path;
}

TEST(OwnImage, HeldFileCannotBeRenamedDeletedOrWrittenAndReadsFromItsStart) {
  ASSERT_TRUE(platformHoldOwnImage(GetModuleHandleA(nullptr)));
  const std::string path = ownPath();
  const std::string aside = path + ".aside";
  EXPECT_FALSE(MoveFileA(path.c_str(), aside.c_str()));
  EXPECT_EQ(GetFileAttributesA(aside.c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_FALSE(DeleteFileA(path.c_str()));
  HANDLE writer = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  EXPECT_EQ(writer, INVALID_HANDLE_VALUE);
  if (writer != INVALID_HANDLE_VALUE) CloseHandle(writer);

  for (int twice = 0; twice < 2; ++twice) {
    FILE* stream = platformOpenOwnImage();
    ASSERT_NE(stream, nullptr);
    char magic[2] = {};
    EXPECT_EQ(std::fread(magic, 1, 2, stream), 2u);
    EXPECT_EQ(std::string(magic, 2), "MZ");
    std::fclose(stream);  // the file stays held
  }
  EXPECT_FALSE(MoveFileA(path.c_str(), aside.c_str()));
}

}  // namespace
