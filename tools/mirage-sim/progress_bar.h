// A one-line progress bar on standard error (levels done, levels a minute, time left), drawn
// only when standard error is a terminal, so logs and pipes get none of it.
#pragma once

#include <cstddef>
#include <string>

namespace mr::sim {

class ProgressBar {
 public:
  /// Shown only when wanted and standard error is a terminal.
  ProgressBar(size_t total, bool wanted);
  ~ProgressBar();
  ProgressBar(const ProgressBar&) = delete;
  ProgressBar& operator=(const ProgressBar&) = delete;

  /// `done` of the total are finished; redraws at most ten times a second.
  void Update(size_t done, size_t failed = 0);
  /// Clears the line, so that what is printed next starts at its beginning; the next Update
  /// draws it again.
  void Clear();
  /// Clears the line for good.
  void Finish();
  bool Shown() const { return shown; }

 private:
  std::string Line(size_t done, size_t failed, double now) const;

  size_t total;
  bool shown;
  bool finished = false;
  double start;
  double lastDrawn = -1;
};

}  // namespace mr::sim
