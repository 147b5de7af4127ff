// The program group's item made as a shell link: read back through the
// shell's own link object, it names the program in the target and the target
// as its working directory, in Tarnivole\ in the user's Programs folder. A
// group folder that was there before the test is left; the link is removed.
#include "shell/group_link.h"

#include <gtest/gtest.h>
#include <shlobj.h>
#include <windows.h>

#include <string>

namespace {

std::string programsFolder() {
  char path[MAX_PATH] = {};
  EXPECT_EQ(SHGetFolderPathA(nullptr, CSIDL_PROGRAMS, nullptr, 0, path), S_OK);
  return path;
}

struct LinkRead {
  std::string program;
  std::string workingDirectory;
};

LinkRead readLink(const std::string& linkPath) {
  LinkRead read;
  IShellLinkA* link = nullptr;
  IPersistFile* file = nullptr;
  if (CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                       reinterpret_cast<void**>(&link)) != S_OK) {
    return read;
  }
  WCHAR widePath[MAX_PATH];
  MultiByteToWideChar(CP_ACP, 0, linkPath.c_str(), -1, widePath, MAX_PATH);
  if (link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)) == S_OK &&
      file->Load(widePath, STGM_READ) == S_OK) {
    char text[MAX_PATH] = {};
    if (link->GetPath(text, MAX_PATH, nullptr, SLGP_RAWPATH) == S_OK) read.program = text;
    if (link->GetWorkingDirectory(text, MAX_PATH) == S_OK) read.workingDirectory = text;
  }
  if (file != nullptr) file->Release();
  link->Release();
  return read;
}

TEST(GroupLink, ItemInTheProgramsFolderStartsTheProgramInTheTarget) {
  const std::string group = programsFolder() + "\\Tarnivole";
  const bool groupWasThere = GetFileAttributesA(group.c_str()) != INVALID_FILE_ATTRIBUTES;
  const std::string expectedLink = group + "\\Tarnivole.lnk";
  ASSERT_EQ(GetFileAttributesA(expectedLink.c_str()), INVALID_FILE_ATTRIBUTES)
      << "a Tarnivole item is already there: " << expectedLink;

  char linkPath[MAX_PATH] = {};
  ASSERT_EQ(createGroupLink("C:\\Program Files\\Link Target\\", linkPath), GroupMade);
  EXPECT_EQ(std::string(linkPath), expectedLink);

  ASSERT_EQ(CoInitialize(nullptr), S_OK);
  const LinkRead read = readLink(expectedLink);
  CoUninitialize();
  EXPECT_EQ(read.program, "C:\\Program Files\\Link Target\\QVTX.EXE");
  EXPECT_EQ(read.workingDirectory, "C:\\Program Files\\Link Target\\");

  DeleteFileA(expectedLink.c_str());
  if (!groupWasThere) RemoveDirectoryA(group.c_str());
}

}  // namespace
