// What the packer's steps throw when the pack cannot go on: one line for the
// user, caught once in packTree (tree_packer.cpp).
#pragma once

#include <string>

namespace tvpack {

struct PackFailure {
  std::string message;
};

}  // namespace tvpack
