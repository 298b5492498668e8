/*
 * Draws one status line that overwrites itself on standard error. Update asks Line for the text
 * and prints it after a carriage return; Clear wipes it and sets lastDrawn back to -1, which
 * stands for nothing on the screen. Finish, also run by the destructor, wipes the line and turns
 * later updates into no-ops.
 */
#include "progress_bar.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>

#include "engine/core/format.h"

namespace mr::sim {
namespace {

constexpr int BAR_WIDTH = 30;

double Now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

// Rounds to the nearest second and shows hours only from 3600 on: 59.6 gives 1:00, 3725 gives
// 1:02:05.
std::string Clock(double seconds) {
  long s = static_cast<long>(seconds + 0.5);
  std::string mm = std::to_string(s / 60 % 60), ss = std::to_string(s % 60);
  std::string text = (s >= 3600 ? std::to_string(s / 3600) + ":" + (mm.size() < 2 ? "0" : "") : "") + mm;
  return text + ":" + (ss.size() < 2 ? "0" : "") + ss;
}

}  // namespace

ProgressBar::ProgressBar(size_t total, bool wanted)
    : total(total), shown(wanted && isatty(STDERR_FILENO)), start(Now()) {}

ProgressBar::~ProgressBar() { Finish(); }

std::string ProgressBar::Line(size_t done, size_t failed, double now) const {
  double share = total ? static_cast<double>(done) / static_cast<double>(total) : 1.0;
  // Cut down, so 7 of 20 fills 10 of the 30 cells. done must not exceed total, or the dot count
  // goes negative.
  int filled = static_cast<int>(share * BAR_WIDTH);
  std::string bar(static_cast<size_t>(filled), '#');
  bar += std::string(static_cast<size_t>(BAR_WIDTH - filled), '.');
  double elapsed = now - start;
  double perMinute = elapsed > 0 ? static_cast<double>(done) * 60.0 / elapsed : 0;
  std::string line = "[" + bar + "] " + std::to_string(done) + "/" + std::to_string(total) + " levels  " +
                     Format::F(perMinute, 0) + "/min  " + Clock(elapsed);
  if (done > 0 && done < total) line += "  left " + Clock(elapsed / static_cast<double>(done) * (total - done));
  if (failed > 0) line += "  failed " + std::to_string(failed);
  return line;
}

void ProgressBar::Update(size_t done, size_t failed) {
  if (!shown || finished) return;
  double now = Now();
  // The final update skips the time limit, so the full bar gets drawn.
  if (done < total && now - lastDrawn < 0.1) return;
  lastDrawn = now;
  // \x1b[K clears what a longer line before left behind.
  std::fprintf(stderr, "\r%s\x1b[K", Line(done, failed, now).c_str());
  std::fflush(stderr);
}

void ProgressBar::Clear() {
  if (!shown || finished || lastDrawn < 0) return;
  lastDrawn = -1;
  std::fprintf(stderr, "\r\x1b[K");
  std::fflush(stderr);
}

void ProgressBar::Finish() {
  // Clear comes first because it does nothing once finished is set.
  Clear();
  finished = true;
}

}  // namespace mr::sim
