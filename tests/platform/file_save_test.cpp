// Saves over existing files: a replacement that is whole or not at all where
// the folder allows it, a write in place where the folder refuses it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/vcl/classes.h"

namespace {

// The file one of whose closes fails next; 0: every close is what it is.
ino_t failingCloseOf = 0;

}  // namespace

// The closes of the test binary's own code. A descriptor open for writing on
// the file of failingCloseOf is closed and the close then fails, once, as a
// close that is the first to hear of a failed write does.
extern "C" int __real_close(int fd);
extern "C" int __wrap_close(int fd) {
  struct stat status {};
  const bool fails = failingCloseOf != 0 && fstat(fd, &status) == 0 && status.st_ino == failingCloseOf &&
                     (fcntl(fd, F_GETFL) & O_ACCMODE) != O_RDONLY;
  const int result = __real_close(fd);
  if (!fails) return result;
  failingCloseOf = 0;
  errno = EIO;
  return -1;
}

namespace {

std::string FileText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

struct stat StatusOf(const std::string& path) {
  struct stat status {};
  EXPECT_EQ(stat(path.c_str(), &status), 0) << path;
  return status;
}

std::vector<std::string> NamesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  return names;
}

// Runs `child` in a child process, which ends with what it returns; the
// status waitpid gives.
int StatusOfChild(const std::function<int()>& child) {
  const pid_t pid = fork();
  if (pid == 0) std::_Exit(child());
  int status = 0;
  EXPECT_EQ(waitpid(pid, &status, 0), pid);
  return status;
}

// A fresh folder of its own below /tmp, removed at the end.
class SaveFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/zr40-save-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder = pattern;
    file = folder + "/design.z40";
    std::ofstream(file, std::ios::binary) << kOld;
  }
  void TearDown() override {
    if (!folder.empty()) std::filesystem::remove_all(folder);
  }

  static constexpr const char* kOld = "old design\r\n";
  std::string folder;
  std::string file;
};

using AtomicSaveTest = SaveFolderTest;

// In a folder that may be written the file is replaced whole, never written in
// place: a save whose write dies half-way, killed as the file may grow no
// further, leaves the file as it was. The temporary file the dead save could
// not remove stays beside it under a name of its own.
TEST_F(AtomicSaveTest, ASaveKilledHalfWayLeavesTheOldFileWhole) {
  const ino_t inode = StatusOf(file).st_ino;
  const int status = StatusOfChild([this] {
    const rlimit noCore{0, 0};
    rlimit size{};
    getrlimit(RLIMIT_FSIZE, &size);
    size.rlim_cur = 16;
    std::signal(SIGXFSZ, SIG_DFL);
    if (setrlimit(RLIMIT_CORE, &noCore) != 0 || setrlimit(RLIMIT_FSIZE, &size) != 0) return 10;
    TStringList list;
    for (int i = 0; i < 100; ++i) list.Add("a line that is longer than the limit");
    try {
      list.SaveToFile(file);
    } catch (const Exception&) {
      return 1;
    }
    return 0;
  });
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "status " << status;
  EXPECT_EQ(FileText(file), kOld);
  EXPECT_EQ(StatusOf(file).st_ino, inode);
  for (const std::string& name : NamesIn(folder)) {
    if (name != "design.z40") {
      EXPECT_EQ(name.size(), std::string("design.z40.XXXXXX").size()) << name;
    }
    EXPECT_EQ(name.rfind("design.z40", 0), 0u) << name;
  }
}

// A shared folder with the sticky bit, owned by root, as is the file in it,
// which anyone may write: a colleague's file to a user who is not root.
class SharedFolderTest : public SaveFolderTest {
 protected:
  void SetUp() override {
    if (geteuid() != 0) GTEST_SKIP() << "a colleague's file needs a second user, which only root can act as";
    SaveFolderTest::SetUp();
    ASSERT_EQ(chmod(folder.c_str(), 01777), 0);
    ASSERT_EQ(chmod(file.c_str(), 0666), 0);
  }

  // How a save of "new" over the file ended, made by `nobody` in a child
  // process.
  enum Outcome { kSaved, kRefused, kOtherError, kNoSecondUser };
  Outcome SaveAsNobody(bool failTheClose) const {
    const int status = StatusOfChild([this, failTheClose] {
      if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0) return int{kNoSecondUser};
      if (failTheClose) failingCloseOf = StatusOf(file).st_ino;
      TStringList list;
      list.Add("new");
      try {
        list.SaveToFile(file);
      } catch (const EFCreateError& error) {
        return int{error.Message() == "Cannot create file " + file ? kRefused : kOtherError};
      }
      return int{kSaved};
    });
    return WIFEXITED(status) ? static_cast<Outcome>(WEXITSTATUS(status)) : kOtherError;
  }
};

// The temporary file may not take the place of a file of another owner, so
// the file is written in place: it keeps its owner and mode.
TEST_F(SharedFolderTest, AColleaguesFileThatMayBeWrittenIsSavedInPlace) {
  ASSERT_EQ(SaveAsNobody(false), kSaved);
  EXPECT_EQ(FileText(file), "new\r\n");
  const struct stat status = StatusOf(file);
  EXPECT_EQ(status.st_uid, 0u);
  EXPECT_EQ(status.st_mode & 07777, 0666u);
  EXPECT_EQ(NamesIn(folder), std::vector<std::string>{"design.z40"}) << "a temporary file was left";
}

// A close that fails after the write in place fails the save, and the file
// gets its old bytes back.
TEST_F(SharedFolderTest, AFailedCloseAfterTheWriteInPlacePutsTheOldBytesBack) {
  ASSERT_EQ(SaveAsNobody(true), kRefused);
  EXPECT_EQ(FileText(file), kOld);
  EXPECT_EQ(NamesIn(folder), std::vector<std::string>{"design.z40"}) << "a temporary file was left";
}

}  // namespace
