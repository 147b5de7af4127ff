// The version information of the built setup stubs, read back through the
// system's own version API from the executables named on the command line:
// what Explorer's Properties and deployment tools' detection rules see. A
// stub that is not there (its preset not built) is skipped and named.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> stubPaths;

struct VersionInfo {
  std::vector<char> block;

  std::string text(const char* name) {
    const std::string query = std::string("\\StringFileInfo\\040904B0\\") + name;
    char* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueA(block.data(), query.c_str(), reinterpret_cast<void**>(&value), &length)) {
      return "(missing)";
    }
    return std::string(value, length > 0 ? length - 1 : 0);
  }

  const VS_FIXEDFILEINFO* fixed() {
    VS_FIXEDFILEINFO* info = nullptr;
    UINT length = 0;
    if (!VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&info), &length))
      return nullptr;
    return info;
  }
};

TEST(StubVersion, EachStubCarriesVersion221AndTheProductsNames) {
  ASSERT_FALSE(stubPaths.empty()) << "name the stubs on the command line";
  for (const std::string& path : stubPaths) {
    SCOPED_TRACE(path);
    if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES) {
      std::printf("not built, not checked: %s\n", path.c_str());
      continue;
    }
    VersionInfo info;
    const DWORD size = GetFileVersionInfoSizeA(path.c_str(), nullptr);
    ASSERT_GT(size, 0u) << "no version resource";
    info.block.resize(size);
    ASSERT_TRUE(GetFileVersionInfoA(path.c_str(), 0, size, info.block.data()));

    const VS_FIXEDFILEINFO* fixed = info.fixed();
    ASSERT_NE(fixed, nullptr);
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    EXPECT_EQ(fixed->dwFileVersionMS, MAKELONG(21, 2));
    EXPECT_EQ(fixed->dwFileVersionLS, 0u);
    EXPECT_EQ(fixed->dwProductVersionMS, MAKELONG(21, 2));
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));

    EXPECT_EQ(info.text("FileVersion"), "2.21");
    EXPECT_EQ(info.text("ProductVersion"), "2.21");
    EXPECT_EQ(info.text("ProductName"), "QV Tarnivole");
    EXPECT_EQ(info.text("FileDescription"), "QV Tarnivole Setup");
    EXPECT_EQ(info.text("OriginalFilename"), "SETUP.EXE");
  }
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  for (int i = 1; i < argc; ++i) stubPaths.push_back(argv[i]);
  return RUN_ALL_TESTS();
}
