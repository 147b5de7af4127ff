// The packer's temporary output: a file beside the target under a name that
// no file had before (mkstemp creates it exclusively), so a file of the
// user's that happens to be named like it is never written or removed. It is
// removed unless it was moved onto the target, also when SIGINT or SIGTERM
// ends the process: the handler unlinks the path stored before the file was
// created and raises the signal again. One temporary file exists at a time.
#pragma once

#include <cstdio>
#include <string>

namespace tvpack {

class TemporaryFile {
 public:
  // Creates the file beside target ("TARGET.tmp-" and six random characters),
  // open for writing; stream() is null on failure, with the reason in error().
  explicit TemporaryFile(const std::string& target);
  ~TemporaryFile();
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  const std::string& path() const { return path_; }
  FILE* stream() const { return stream_; }
  const std::string& error() const { return error_; }

  // Closes the stream; false when its last bytes cannot be written.
  bool close();
  // Moves the closed file onto target; false with the reason in error().
  bool moveOnto(const std::string& target);

 private:
  std::string path_;
  FILE* stream_ = nullptr;
  std::string error_;
  bool owned_ = false;  // the file is ours and still stands at path_
};

}  // namespace tvpack
