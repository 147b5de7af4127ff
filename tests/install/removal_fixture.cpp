// The recorded installation and its removal; see removal_fixture.h.
#include "install/removal_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "install/install_policy.h"
#include "install/install_record.h"
#include "install/packed_fixture.h"
#include "pack/archive_builder.h"
#include "platform/stream_ops.h"

namespace tvtest {

namespace {

namespace fs = std::filesystem;
using tvpack::ArchiveEntry;
using tvpack::Bytes;

Bytes bytesOf(const std::string& text) {
  return Bytes(text.begin(), text.end());
}

}  // namespace

Bytes stubWithCertificateAt(uint32_t tableOffset) {
  Bytes stub(1024, 0xCC);
  stub[0] = 'M';
  stub[1] = 'Z';
  const uint32_t pe = 0x80;
  stub[0x3C] = pe;
  stub[0x3D] = stub[0x3E] = stub[0x3F] = 0;
  memcpy(&stub[pe], "PE\0\0", 4);
  stub[pe + 20] = 0xE0;  // size of the optional header: 224
  stub[pe + 21] = 0;
  const uint32_t optional = pe + 24;
  stub[optional] = 0x0B;  // PE32
  stub[optional + 1] = 0x01;
  stub[optional + 92] = 16;  // data directories
  stub[optional + 93] = stub[optional + 94] = stub[optional + 95] = 0;
  const uint32_t entry = optional + 96 + 4 * 8;
  for (int i = 0; i < 4; ++i) {
    stub[entry + i] = static_cast<uint8_t>(tableOffset >> 8 * i);
    stub[entry + 4 + i] = i == 0 ? 0x40 : 0;  // a 64-byte table
  }
  return stub;
}

const std::vector<ArchiveEntry> Payload = {
    {"QVTX.EXE", bytesOf("the program")},
    {"TARNZIP.SET", bytesOf("settings=1")},
    {"DOCS\\FAQ.TXT", bytesOf("questions")},
    {"DOCS\\EN\\GUIDE.TXT", bytesOf("a guide")},
    {"EMPTY", {}, 0, 0x10, true},
    {"OLD\\KEPT.TXT", bytesOf("in a folder that was there")},
};

RecordedInstall installRecorded(const tvtest::ScratchDir& scratch, const Bytes& stub) {
  Bytes image = stub;
  const Bytes archive = tvpack::buildArchive(Payload);
  image.insert(image.end(), archive.begin(), archive.end());
  const fs::path setup = scratch.path() / "SETUP.EXE";
  tvtest::writeFile(setup, tvtest::textOf(image));
  fs::create_directories(scratch.path() / "T");
  const std::string target = scratch.internal("T") + "\\";
  InstallRecord record;
  const InstallReport report = startInstallRecord(&record, target.c_str(), {.state = nullptr});
  RecordedInstall done;
  done.result = installArchive(tvtest::internalPath(setup).c_str(), target.c_str(), report);
  done.kilobytes = installedKilobytes(record, static_cast<int32_t>(stub.size()));
  done.recorded =
      writeInstallRecord(&record, openShared(internalPath(setup).c_str(), "rb", ShareDenyWrite),
                         static_cast<int32_t>(stub.size()));
  return done;
}

std::string removeFrom(const tvtest::ScratchDir& scratch, RemovalResult* result) {
  std::string told;
  const RemovalReport report = {
      &told, [](void* state, const char* path, RemovalOutcome outcome) {
        const char* words[] = {"removed", "changed", "not empty", "not removed"};
        const char* name = strrchr(path, '\\');
        *static_cast<std::string*>(state) += std::string(words[outcome]) + " " + (name + 1) + "\n";
      }};
  *result = removeInstallation((scratch.internal("T") + "\\").c_str(), report);
  return told;
}

}  // namespace tvtest
