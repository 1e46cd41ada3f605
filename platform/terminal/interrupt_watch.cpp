// Reading Ctrl+C and a hang-up from a terminal while the screen reads no keys.

#include "platform/terminal/interrupt_watch.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "platform/terminal/terminal_keys.h"
#include "platform/termination.h"

namespace platform::terminal {

InterruptWatch::InterruptWatch() {
  if (::pipe(wake_) != 0) {
    wake_[0] = wake_[1] = -1;
    return;
  }
  for (int end : wake_) {
    ::fcntl(end, F_SETFD, FD_CLOEXEC);
    ::fcntl(end, F_SETFL, ::fcntl(end, F_GETFL) | O_NONBLOCK);
  }
  // Signals go to the screen's thread, whose waits they must interrupt: the
  // watch starts with all of them blocked.
  sigset_t all, before;
  sigfillset(&all);
  ::pthread_sigmask(SIG_SETMASK, &all, &before);
  try {
    thread_ = std::thread([this] { Run(); });
  } catch (const std::system_error&) {
    // No thread: Ctrl+C is then seen only where keys are read.
  }
  ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

InterruptWatch::~InterruptWatch() {
  if (thread_.joinable()) {
    ending_ = true;  // before the wake, which it would otherwise sleep through
    if (reading_.owns_lock()) {
      reading_.unlock();
    } else {
      Wake();
    }
    resumed_.notify_one();
    thread_.join();
  }
  for (int end : wake_) {
    if (end >= 0) ::close(end);
  }
}

void InterruptWatch::Wake() {
  [[maybe_unused]] ssize_t n = ::write(wake_[1], "w", 1);
}

void InterruptWatch::Pause() {
  if (!thread_.joinable() || reading_.owns_lock()) return;
  paused_ = true;
  Wake();            // out of its poll, to see the pause and wait
  reading_.lock();   // which it does holding nothing
}

void InterruptWatch::Resume() {
  if (!thread_.joinable() || !reading_.owns_lock()) return;
  paused_ = false;  // changed holding the mutex, so the watch cannot miss it
  reading_.unlock();
  resumed_.notify_one();
}

void InterruptWatch::Run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    resumed_.wait(lock, [this] { return !paused_ || ending_; });
    if (ending_) return;
    pollfd watched[2] = {{STDIN_FILENO, POLLIN, 0}, {wake_[0], POLLIN, 0}};
    if (::poll(watched, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    char bytes[64];
    if (watched[1].revents) {  // a pause or the end: seen at the top
      while (::read(wake_[0], bytes, sizeof bytes) > 0) {
      }
      continue;
    }
    if (!watched[0].revents) continue;
    const ssize_t n = (watched[0].revents & POLLIN) ? ::read(STDIN_FILENO, bytes, sizeof bytes) : 0;
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) {  // end of input, a hang-up: the terminal has gone away
      RequestTermination(SIGHUP);
      return;
    }
    for (ssize_t i = 0; i < n; ++i) {
      if (bytes[i] == kKeyCtrlC) RequestTermination(SIGINT);
    }
  }
}

}  // namespace platform::terminal
