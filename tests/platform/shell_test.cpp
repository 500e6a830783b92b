/*
 * Tests shell::StartProgram with shell scripts written into a fresh temporary folder. Each script
 * writes a marker file when it runs, and a start counts only once its marker appears, polled for
 * up to ten seconds. Starts by full path and by bare name from the current directory must succeed;
 * a missing path, a non-executable file, a folder and an empty string must fail and leave no
 * marker.
 */
#include "platform/shell/shell.h"

#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class ShellTest : public ::testing::Test {
 protected:
  ShellTest() {
    std::string pattern = (fs::temp_directory_path() / "zr40-shell-test-XXXXXX").string();
    // mkdtemp replaces the trailing XXXXXX in place, so pattern then holds the created folder's
    // name.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    dir_ = pattern;
  }
  ~ShellTest() override { fs::remove_all(dir_); }

  // A script that leaves `marker` behind when it runs.
  fs::path WriteScript(const std::string& name, const fs::path& marker, fs::perms perms) {
    const fs::path script = dir_ / name;
    std::ofstream(script) << "#!/bin/sh\necho started > '" << marker.string() << "'\n";
    fs::permissions(script, perms);
    return script;
  }

  static bool AppearsWithin(const fs::path& file, std::chrono::milliseconds deadline) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (!fs::exists(file)) {
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(10ms);
    }
    return true;
  }

  fs::path dir_;
};

TEST_F(ShellTest, StartsAnExecutableByPathOrFromTheCurrentDirectory) {
  const fs::path cwd = fs::current_path();
  // The bare name "in_cwd.sh" resolves only because the working directory is dir_ here; the old
  // one is set back after the loop.
  fs::current_path(dir_);
  const struct {
    std::string script;
    std::string pathGiven;
  } cases[] = {
      {"by_path.sh", (dir_ / "by_path.sh").string()},
      {"in_cwd.sh", "in_cwd.sh"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pathGiven);
    const fs::path marker = dir_ / (c.script + ".ran");
    WriteScript(c.script, marker, fs::perms::owner_all);
    EXPECT_TRUE(shell::StartProgram(c.pathGiven));
    EXPECT_TRUE(AppearsWithin(marker, 10s));
  }
  fs::current_path(cwd);
}

TEST_F(ShellTest, RefusesWhatCannotBeStarted) {
  const fs::path marker = dir_ / "ran";
  // Read and write but no execute bit, so a valid script still cannot be started.
  const fs::path plainFile = WriteScript("plain.sh", marker, fs::perms::owner_read | fs::perms::owner_write);
  fs::create_directory(dir_ / "folder");
  for (const std::string& path : {(dir_ / "missing").string(), plainFile.string(),
                                  (dir_ / "folder").string(), std::string()}) {
    EXPECT_FALSE(shell::StartProgram(path)) << '"' << path << '"';
  }
  EXPECT_FALSE(fs::exists(marker));
}

}  // namespace
