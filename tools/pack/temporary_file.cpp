// The temporary output and its signal handlers; see temporary_file.h. The path
// lives in a static buffer that the handler reads; the signals are blocked
// while the buffer and the flag that arms it change, so the handler never
// sees a half-written name or a name the process does not own. (Windows has
// no signal mask and cannot delete an open file: there the file is removed on
// every failure but an interrupt.)
#include "pack/temporary_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace tvpack {
namespace {

constexpr int CleanedSignals[] = {SIGINT, SIGTERM};

char armedPath[4096];
volatile std::sig_atomic_t armed = 0;

extern "C" void removeAndRaise(int signalNumber) {
  if (armed) unlink(armedPath);
  std::signal(signalNumber, SIG_DFL);
  std::raise(signalNumber);
}

#ifndef _WIN32
// Blocks the cleaned signals for its lifetime.
class SignalsHeld {
 public:
  SignalsHeld() {
    sigset_t set;
    sigemptyset(&set);
    for (int signalNumber : CleanedSignals) sigaddset(&set, signalNumber);
    sigprocmask(SIG_BLOCK, &set, &kept_);
  }
  ~SignalsHeld() { sigprocmask(SIG_SETMASK, &kept_, nullptr); }

 private:
  sigset_t kept_;
};

// A signal the shell ignores (a background job's SIGINT) stays ignored.
void installHandlers() {
  for (int signalNumber : CleanedSignals) {
    struct sigaction action = {};
    struct sigaction previous = {};
    sigaction(signalNumber, nullptr, &previous);
    if (previous.sa_handler == SIG_IGN) continue;
    action.sa_handler = removeAndRaise;
    sigemptyset(&action.sa_mask);
    sigaction(signalNumber, &action, nullptr);
  }
}

// mkstemp makes the file for its owner only; the output gets what a plain
// create would give it.
void giveUsualMode(int file) {
  const mode_t mask = umask(0);
  umask(mask);
  fchmod(file, 0666 & ~mask);
}
#else
// Windows has no signal mask: nothing to hold.
class SignalsHeld {
 public:
  SignalsHeld() {}
};

void installHandlers() {
  for (int signalNumber : CleanedSignals) {
    if (std::signal(signalNumber, removeAndRaise) == SIG_IGN) std::signal(signalNumber, SIG_IGN);
  }
}

void giveUsualMode(int /*file*/) {}
#endif

}  // namespace

TemporaryFile::TemporaryFile(const std::string& target) {
  const std::string pattern = target + ".tmp-XXXXXX";
  if (pattern.size() >= sizeof armedPath) {
    error_ = "name too long for a temporary file beside " + target;
    return;
  }
  static bool handlersInstalled = false;
  if (!handlersInstalled) {
    installHandlers();
    handlersInstalled = true;
  }
  int file;
  {
    SignalsHeld held;
    if (armed) {
      error_ = "another temporary file is in use";
      return;
    }
    std::memcpy(armedPath, pattern.c_str(), pattern.size() + 1);
    file = mkstemp(armedPath);
    if (file >= 0) armed = 1;
    path_ = armedPath;
  }
  if (file < 0) {
    error_ = "cannot create a temporary file beside " + target + ": " + std::strerror(errno);
    return;
  }
  owned_ = true;
  giveUsualMode(file);
  stream_ = fdopen(file, "wb");
  if (stream_ == nullptr) {
    error_ = "cannot write " + path_ + ": " + std::strerror(errno);
    ::close(file);
  }
}

TemporaryFile::~TemporaryFile() {
  close();
  if (!owned_) return;
  SignalsHeld held;
  unlink(path_.c_str());
  armed = 0;
}

bool TemporaryFile::close() {
  if (stream_ == nullptr) return true;
  const bool written = std::fclose(stream_) == 0;
  stream_ = nullptr;
  return written;
}

bool TemporaryFile::moveOnto(const std::string& target) {
  close();
  SignalsHeld held;
  std::error_code failure;
  std::filesystem::rename(path_, target, failure);
  if (failure) {
    error_ = "cannot write " + target + ": " + failure.message();
    return false;
  }
  owned_ = false;
  armed = 0;
  return true;
}

}  // namespace tvpack
