// Reads an archive image back with the collect policy of the extraction loop
// (archive_collect.h), through a temporary file.
#pragma once

#include "archive_collect.h"
#include "pack/block_writer.h"

UnpackedArchive unpackArchive(const tvpack::Bytes& image);
