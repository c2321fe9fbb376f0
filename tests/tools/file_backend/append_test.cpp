/*
 * Feeds append_document from pipes and from a folder, and checks both the text it returns, empty
 * on success, and what the target file holds afterwards. A failed append must leave the earlier
 * content byte for byte.
 */
#include "tools/file_backend/append.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "tests/support/temp_dir.h"

namespace {

using quilan::test::TempDir;

// A document to append: the read end of a pipe that holds `text`.
int document(const std::string& text) {
  // The text is written before anyone reads, so it has to fit the pipe's buffer. Closing the write
  // end afterwards is what gives the reader its end of file.
  int fds[2];
  EXPECT_EQ(pipe(fds), 0);
  EXPECT_EQ(write(fds[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
  close(fds[1]);
  return fds[0];
}

std::string append(const std::string& text, const std::string& path) {
  int input = document(text);
  std::string why = append_document(input, path);
  close(input);
  return why;
}

TEST(Append, MakesAFileOfTheOwnersAloneThenAppendsToIt) {
  TempDir dir;
  const std::string path = (dir / "captured.txt").string();
  EXPECT_EQ(append("one\n", path), "");
  EXPECT_EQ(append("two\n", path), "");
  EXPECT_EQ(dir.read("captured.txt"), "one\ntwo\n");
  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  // The mask drops the file type and keeps the permission bits, so 0600 means that group and
  // others get nothing.
  EXPECT_EQ(st.st_mode & 07777, 0600u);
}

TEST(Append, FollowsALinkOfTheOwnersOwn) {
  TempDir dir;
  dir.write("target.txt", "old\n");
  ASSERT_EQ(symlink((dir / "target.txt").c_str(), (dir / "link").c_str()), 0);
  EXPECT_EQ(append("new\n", (dir / "link").string()), "");
  EXPECT_EQ(dir.read("target.txt"), "old\nnew\n");
}

TEST(Append, RefusesWhatIsNoRegularFileWithoutBlocking) {
  TempDir dir;
  // Nobody opens the other end of this FIFO, so a blocking open for writing would hang the test. A
  // non-blocking one fails with ENXIO, whose text the case of the link expects.
  ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
  ASSERT_EQ(symlink((dir / "fifo").c_str(), (dir / "link-to-fifo").c_str()), 0);
  const struct {
    std::string path, reason;
  } cases[] = {{dir.path().string(), "not a regular file"},
               {(dir / "fifo").string(), "not a regular file"},
               {(dir / "link-to-fifo").string(), "No such device or address"},
               {"/dev/null", "not a regular file"},
               {"captured.txt", "not an absolute path"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_NE(append("secret\n", c.path).find(c.reason), std::string::npos);
  }
}

TEST(Append, TakesBackWhatItWroteWhenTheDocumentFailsHalfWay) {
  TempDir dir;
  dir.write("captured.txt", "before\n");
  // A folder reads as an error: the document fails after the file was opened.
  int input = open(dir.path().c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(input, 0);
  std::string why = append_document(input, (dir / "captured.txt").string());
  close(input);
  EXPECT_NE(why.find("the document"), std::string::npos) << why;
  EXPECT_EQ(dir.read("captured.txt"), "before\n");
}

TEST(Append, TakesBackAWholeReadWhenItsSourceSaysItWasNotTheWholeDocument) {
  TempDir dir;
  dir.write("captured.txt", "before\n");
  int input = document("the first half\n");
  // The pipe itself ends normally here, so it is the callback's text that makes the append fail.
  // That text comes back unchanged, and the bytes already appended are gone.
  std::string why = append_document(input, (dir / "captured.txt").string(),
                                    [] { return std::string("the reader failed"); });
  close(input);
  EXPECT_EQ(why, "the reader failed");
  EXPECT_EQ(dir.read("captured.txt"), "before\n");
}

}  // namespace
