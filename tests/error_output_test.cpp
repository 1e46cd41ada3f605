// Writing to a descriptor nobody may read: the notes the program adds, each
// on a line of its own whatever came before, and writing that a signal does
// not cut short.

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <string_view>
#include <thread>

#include "platform/error_output.h"
#include "support/ticks.h"

namespace {

using platform::LineEnd;
using platform::Note;
using platform::WriteNote;
using platform::WriteWithoutWaiting;

// Everything a pipe's read end holds once its write end is closed.
std::string Drain(int fd) {
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
  return text;
}

struct NoteCase {
  const char* name;
  std::string before;  // written first, as the caller wrote it
  int notes;           // how many times the note follows
  std::string written;
};
void PrintTo(const NoteCase& c, std::ostream* os) { *os << c.name; }

class Notes : public testing::TestWithParam<NoteCase> {};

TEST_P(Notes, EachStartsALineOfItsOwnWhateverCameBefore) {
  const NoteCase& c = GetParam();
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  LineEnd line;
  const std::size_t taken = WriteWithoutWaiting(ends[1], c.before.data(), c.before.size(), 1000);
  ASSERT_EQ(taken, c.before.size());
  line.Wrote(c.before.data(), taken);
  for (int i = 0; i < c.notes; ++i) {
    EXPECT_TRUE(WriteNote(ends[1], line, Note() << "[" << 12u << " more bytes were dropped]", 1000));
  }
  ::close(ends[1]);
  EXPECT_EQ(Drain(ends[0]), c.written);
  ::close(ends[0]);
}

INSTANTIATE_TEST_SUITE_P(
    , Notes,
    testing::Values(NoteCase{"NothingBefore", "", 1, "[12 more bytes were dropped]\n"},
                    NoteCase{"AfterAWholeLine", "complaint\n", 1, "complaint\n[12 more bytes were dropped]\n"},
                    NoteCase{"AfterAPartLine", "compl", 1, "compl\n[12 more bytes were dropped]\n"},
                    NoteCase{"AfterAnEmptyLine", "complaint\n\n", 1, "complaint\n\n[12 more bytes were dropped]\n"},
                    NoteCase{"TwoInARowAfterAPartLine", "compl", 2,
                             "compl\n[12 more bytes were dropped]\n[12 more bytes were dropped]\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Note, NumbersAreWrittenWholeAndTextBeyondTheRoomIsCut) {
  EXPECT_EQ((Note() << 0u).Text(), "0");
  EXPECT_EQ((Note() << 18446744073709551615ull).Text(), "18446744073709551615");
  Note long_note;
  long_note << std::string(1000, 'x');
  EXPECT_GT(long_note.Text().size(), 100u);
  EXPECT_EQ(long_note.Text(), std::string(long_note.Text().size(), 'x'));
  EXPECT_LT(long_note.Text().size(), 1000u);
}

// A signal whose handler does not restart what it interrupts arrives every
// millisecond while a reader takes the text slowly: every byte still arrives.
TEST(WriteWithoutWaiting, ASignalDoesNotCutTheWriteShort) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  const std::string text(256 << 10, 'e');
  std::string read_back;
  // The reader starts with the signal blocked: it is for the writer.
  sigset_t alarm, unblocked;
  sigemptyset(&alarm);
  sigaddset(&alarm, SIGALRM);
  ::pthread_sigmask(SIG_BLOCK, &alarm, &unblocked);
  std::thread reader([&] {
    char buffer[4096];
    for (;;) {
      const ssize_t n = ::read(ends[0], buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      read_back.append(buffer, static_cast<std::size_t>(n));
      ::usleep(1000);
    }
  });
  ::pthread_sigmask(SIG_SETMASK, &unblocked, nullptr);
  std::size_t written = 0;
  {
    const testing_support::Ticks ticks(1000);
    written = WriteWithoutWaiting(ends[1], text.data(), text.size(), 60'000);
  }
  ::close(ends[1]);
  reader.join();
  ::close(ends[0]);
  EXPECT_EQ(written, text.size());
  EXPECT_EQ(read_back.size(), text.size());
}

}  // namespace
