// A fresh folder under the system's temporary folder for one test, removed with everything in it.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

struct GeciciKlasor {
  std::filesystem::path yol;
  GeciciKlasor() {
    std::string sablon = (std::filesystem::temp_directory_path() / "velmor-test-XXXXXX").string();
    if (!::mkdtemp(sablon.data())) ADD_FAILURE() << "mkdtemp";
    yol = sablon;
  }
  ~GeciciKlasor() {
    std::error_code ec;
    std::filesystem::remove_all(yol, ec);
  }
  GeciciKlasor(const GeciciKlasor&) = delete;
  GeciciKlasor& operator=(const GeciciKlasor&) = delete;
};
