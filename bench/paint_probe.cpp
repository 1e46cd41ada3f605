#include "bench/paint_probe.h"

#include <gtk/gtk.h>
#include <time.h>
#include <wx/wx.h>

#include <cstdio>
#include <cstdlib>
#include <set>

namespace bench {

namespace {

double MillisecondsSinceExec() {
  const char* exec_ns = std::getenv("BENCH_EXEC_NS");
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  long long ns = static_cast<long long>(now.tv_sec) * 1'000'000'000LL + now.tv_nsec;
  return exec_ns ? (ns - std::atoll(exec_ns)) / 1e6 : -1.0;
}

// Each GTK message box, whoever built it (wxMessageDialog in the floor, the
// screen's own in the product), is answered once it is mapped: from the next
// idle moment of the loop that runs it, as a user's instant click would.
gboolean AnswerNow(gpointer dialog) {
  gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
  g_object_unref(dialog);
  return G_SOURCE_REMOVE;
}

gboolean WhenMapped(GSignalInvocationHint*, guint, const GValue* values, gpointer) {
  GObject* widget = G_OBJECT(g_value_get_object(&values[0]));
  if (GTK_IS_MESSAGE_DIALOG(widget)) g_idle_add(AnswerNow, g_object_ref(widget));
  return TRUE;  // stay hooked
}

struct PaintWatch {
  std::function<void()> done;
  int waiting = 0;
};

void AfterPaint(GdkFrameClock* clock, gpointer data) {
  auto* watch = static_cast<PaintWatch*>(data);
  if (clock) g_signal_handlers_disconnect_by_func(clock, reinterpret_cast<gpointer>(AfterPaint), data);
  if (--watch->waiting > 0) return;
  gdk_display_sync(gdk_display_get_default());  // the X server has drawn it
  std::printf("painted_ms=%.3f\n", MillisecondsSinceExec());
  std::fflush(stdout);
  auto done = std::move(watch->done);
  delete watch;
  done();
}

}  // namespace

void AnswerMessageBoxesAtOnce() {
  g_type_class_ref(GTK_TYPE_WIDGET);  // its signals exist once its class does; kept for the run
  g_signal_add_emission_hook(g_signal_lookup("map", GTK_TYPE_WIDGET), 0, WhenMapped, nullptr, nullptr);
}

void ReportWhenPainted(std::function<void()> done) {
  wxTheApp->CallAfter([done = std::move(done)] {
    // The shown frames' frame clocks, each once (windows may share one); a
    // dialog that was just dismissed may still be listed until it is deleted.
    std::set<GdkFrameClock*> clocks;
    for (wxWindow* window : wxTopLevelWindows) {
      GtkWidget* widget = wxDynamicCast(window, wxFrame) && window->IsShown() ? window->GetHandle() : nullptr;
      if (GdkFrameClock* clock = widget ? gtk_widget_get_frame_clock(widget) : nullptr) {
        clocks.insert(clock);
        gtk_widget_queue_draw(widget);
      }
    }
    auto* watch = new PaintWatch{done, static_cast<int>(clocks.size())};
    for (GdkFrameClock* clock : clocks) g_signal_connect(clock, "after-paint", G_CALLBACK(AfterPaint), watch);
    if (clocks.empty()) {
      watch->waiting = 1;
      AfterPaint(nullptr, watch);
    }
  });
}

}  // namespace bench
