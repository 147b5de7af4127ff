// Planted links on the system itself.
#include <gtest/gtest.h>

#include "install/planted_link.h"

namespace tvtest {

PlantedLinks::~PlantedLinks() {
  std::error_code ignored;
  for (const auto& link : links_) std::filesystem::remove(link, ignored);
}

void PlantedLinks::plant(const std::filesystem::path& link, const std::string& target) {
  std::error_code error;
  std::filesystem::create_symlink(target, link, error);
  ASSERT_FALSE(error) << link << ": " << error.message();
  links_.push_back(link);
}

bool runningUnderWine() {
  return false;
}

}  // namespace tvtest
