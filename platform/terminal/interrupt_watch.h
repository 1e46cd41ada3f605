#pragma once
// Ctrl+C on a terminal that raises no signals for us (one that is not our
// controlling terminal, as under setsid): while the screen is not reading
// keys (a command runs, a label is drawn), a thread reads what is typed, so
// that Ctrl+C asks the run to end as SIGINT does and the terminal going away
// as a hang-up does, at once. What else is typed then is dropped, as a
// message box drops typeahead. Paused while the screen reads keys itself.

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace platform::terminal {

class InterruptWatch {
 public:
  // Watches standard input from now on, until paused or destroyed.
  InterruptWatch();
  ~InterruptWatch();
  InterruptWatch(const InterruptWatch&) = delete;
  InterruptWatch& operator=(const InterruptWatch&) = delete;

  // Whether it watches: false where no thread or pipe could be had.
  bool Watching() const { return thread_.joinable(); }

  // The screen reads keys between Pause and Resume; Pause returns once the
  // watch has stopped reading.
  void Pause();
  void Resume();

 private:
  void Run();
  void Wake();

  // The watch holds the mutex while it polls or reads; the screen holds it
  // between Pause and Resume.
  std::mutex mutex_;
  std::unique_lock<std::mutex> reading_{mutex_, std::defer_lock};
  std::condition_variable resumed_;
  std::atomic<bool> paused_{false};
  std::atomic<bool> ending_{false};
  int wake_[2] = {-1, -1};  // wakes the watch from its poll
  std::thread thread_;
};

}  // namespace platform::terminal
