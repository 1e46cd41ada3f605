#pragma once
// What the start-up benchmark needs from a wx program, shared by the
// hand-written floor and the harness around Redodiraduv so that both are
// measured in exactly the same way. Linux (GTK 3) only.

#include <functional>

namespace bench {

// From now on each modal message box is answered with OK as soon as it is on
// screen, as a user's instant click would.
void AnswerMessageBoxesAtOnce();

// Once the event loop runs: waits until every shown top-level window has been
// painted and the display has drawn it, prints "painted_ms=T" on standard
// output (T: milliseconds since the CLOCK_MONOTONIC nanoseconds in the
// environment variable BENCH_EXEC_NS, which the driver takes just before it
// starts the program), then calls `done`.
void ReportWhenPainted(std::function<void()> done);

}  // namespace bench
