// The collect policy over an image in memory; see unpacked_archive.h.
#include "pack/unpacked_archive.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "temp_path.h"

UnpackedArchive unpackArchive(const tvpack::Bytes& image) {
  const std::string path = fixtures::uniqueTempPath("tv-pack").string();
  FILE* file = std::fopen(path.c_str(), "wb");
  // A failed open is recorded as a test failure, and a default archive is returned instead of
  // collecting.
  EXPECT_NE(file, nullptr);
  if (file == nullptr) return {};
  std::fwrite(image.data(), 1, image.size(), file);
  std::fclose(file);
  UnpackedArchive archive = collectArchive(path.c_str());
  // The temporary file is removed once the archive has been collected.
  std::remove(path.c_str());
  return archive;
}
