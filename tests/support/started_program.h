// A program that the program under test starts detached: found by the file
// it runs, looked at and ended by its process id.
#pragma once

#include <fcntl.h>
#include <linux/close_range.h>
#include <signal.h>
#include <sys/types.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <system_error>
#include <thread>

// Waits until a process runs the executable at `path` (a canonical path);
// none when the deadline passes first.
inline std::optional<pid_t> AwaitProcessRunning(const std::filesystem::path& path,
                                                std::chrono::milliseconds deadline = std::chrono::seconds(10)) {
  const auto end = std::chrono::steady_clock::now() + deadline;
  do {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
      const std::string name = entry.path().filename();
      if (name.find_first_not_of("0123456789") != std::string::npos) continue;
      std::error_code unreadable;
      if (std::filesystem::read_symlink(entry.path() / "exe", unreadable) == path) return std::stoi(name);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  } while (std::chrono::steady_clock::now() < end);
  return std::nullopt;
}

// The folder the process runs in; empty when it is gone.
inline std::filesystem::path WorkingDirectoryOf(pid_t pid) {
  std::error_code error;
  return std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/cwd", error);
}

// Ends the process and waits until it is gone.
inline void EndProcess(pid_t pid) {
  kill(pid, SIGKILL);
  const std::filesystem::path exe = "/proc/" + std::to_string(pid) + "/exe";
  std::error_code error;
  for (int i = 0; i < 1000 && std::filesystem::exists(exe, error); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

// Runs `handOver` in a re-run of the calling test (a death test), which must
// end with exit code 0 and show no message box, in the test's folder
// `testFolder` with a copy of `program` from the output folder beside it;
// returns the process that runs the copy, once it has started. The started
// program outlives the re-run, so it must inherit neither the re-run's output
// nor the pipe through which the re-run reports to the test: the test would
// wait for their end. The output goes to a file in the folder instead.
inline std::optional<pid_t> StartedOnHandOver(const char* program, const std::string& testFolder,
                                              const std::function<void()>& handOver) {
  // The re-run keeps the parent's folder, which it finds in the environment.
  setenv("ZR40_TEST_FOLDER", testFolder.c_str(), 0);
  const std::filesystem::path folder = std::filesystem::canonical(std::getenv("ZR40_TEST_FOLDER"));
  const std::filesystem::path output = folder / "hand-over.log";
  EXPECT_EXIT(
      {
        std::filesystem::copy_file(std::filesystem::path(ZR40_OUTPUT_DIR) / program, folder / program);
        std::filesystem::current_path(folder);
        const int log = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(log, STDOUT_FILENO);
        dup2(log, STDERR_FILENO);
        close_range(STDERR_FILENO + 1, ~0U, CLOSE_RANGE_CLOEXEC);
        handOver();
      },
      ::testing::ExitedWithCode(0), "");
  unsetenv("ZR40_TEST_FOLDER");
  std::ifstream log(output);
  const std::string logged((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  EXPECT_EQ(logged.find("message box:"), std::string::npos) << logged;
  return AwaitProcessRunning(folder / program);
}
