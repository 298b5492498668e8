/*
 * Draws level statistics as a picture of two charts, one above the other: the share of runs
 * caught, and the median score with a band around it. WritePlot picks the format from the path's
 * ending, PlotScript writes the figures and the drawing commands as one gnuplot script, and
 * RunGnuplot feeds that script to a child process whose standard output is a temporary file. The
 * file replaces the target only after gnuplot has ended well and written something. Problems
 * travel as text, where an empty string means success, until WritePlot hands them to its caller.
 */
#include "balance_plot.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/format.h"
#include "ignore_sigpipe.h"

namespace mr::sim {
namespace {

struct Curve {
  GameDifficulty difficulty;
  const char* colour;
};
// The order here is the order in which the curves are drawn and listed in the key, whatever the
// order of the statistics.
const Curve CURVES[] = {{GameDifficulty::Easy, "#2e9e44"},
                        {GameDifficulty::Normal, "#2b6cd4"},
                        {GameDifficulty::Hard, "#e07b1a"},
                        {GameDifficulty::Extreme, "#c62828"}};

/// A gnuplot string in single quotes, where nothing is substituted; a quote is written twice.
std::string Quoted(const std::string& text) {
  // For example, it's becomes 'it''s'. Line breaks are dropped because one would end the gnuplot
  // command in the middle of the string.
  std::string out = "'";
  for (char c : text) {
    if (c == '\'') out += '\'';
    if (c != '\n' && c != '\r') out += c;
  }
  return out + "'";
}

// A file that cannot be opened gives an empty string, which RunGnuplot takes as no messages.
std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

/// Runs gnuplot with the script on its standard input and its picture going to outputFd; its
/// messages go to errorPath. Returns "" or what went wrong.
std::string RunGnuplot(const std::string& script, int outputFd, const std::string& errorPath) {
  int input[2];
  // Close-on-exec keeps the pipe's write end out of gnuplot. If gnuplot held a copy, it would
  // never see the end of its input.
  if (pipe2(input, O_CLOEXEC) != 0) return std::string("cannot make a pipe: ") + std::strerror(errno);
  int errorFd = open(errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (errorFd < 0) {
    close(input[0]);
    close(input[1]);
    return "cannot write " + errorPath + ": " + std::strerror(errno);
  }
  // Output still buffered at the fork would exist in both processes, so it is written out first.
  std::fflush(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    // The copies made by dup2 do not carry close-on-exec, so these three stay open in gnuplot
    // while the originals close.
    dup2(input[0], STDIN_FILENO);
    dup2(outputFd, STDOUT_FILENO);
    dup2(errorFd, STDERR_FILENO);
    char program[] = "gnuplot";
    char* argv[] = {program, nullptr};
    execvp(program, argv);
    // Reached only when execvp fails. 127 is the status tested below, and _exit skips the exit
    // handlers inherited from the parent.
    _exit(127);
  }
  // The parent must drop its read end: with it open, a write to a gnuplot that has ended could
  // block on a full pipe instead of failing.
  close(input[0]);
  close(errorFd);
  if (pid < 0) {
    close(input[1]);
    return std::string("cannot start gnuplot: ") + std::strerror(errno);
  }
  // gnuplot may have ended before it reads a line (when it is not installed, the child ends at
  // once): the write then fails, and the exit status says why.
  IgnoreSigpipe guard;
  size_t written = 0;
  // A write may take only part of the script, so the loop goes on from the first byte not yet
  // taken.
  while (written < script.size()) {
    ssize_t n = write(input[1], script.data() + written, script.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    written += static_cast<size_t>(n);
  }
  // This ends gnuplot's input and has to come before the wait, or each process would wait for the
  // other.
  close(input[1]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  std::string messages = ReadText(errorPath);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 127) {
    return "gnuplot was not found: install Debian's gnuplot-nox (scripts/deps.sh test does)";
  }
  // A child ended by a signal has no exit status and counts as failed too.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return "gnuplot failed" + (messages.empty() ? std::string() : ": " + messages);
  }
  return "";
}

}  // namespace

std::string PlotFormat(const std::string& path) {
  // Case is ignored, so Balance.SVG gives svg. An ending other than these two gives an empty
  // string, which WritePlot refuses.
  std::string ext = std::filesystem::path(path).extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  if (ext == ".svg") return "svg";
  if (ext == ".png") return "png";
  return "";
}

std::string PlotScript(const std::vector<LevelStats>& levels, const std::string& format, const std::string& title) {
  // Zero stands for no level seen yet, so levels count from 1. Levels 3 to 9 give an x range of
  // 2.5 to 9.5, which keeps the end points off the frame.
  int first = 0, last = 0;
  for (const LevelStats& s : levels) {
    first = first ? std::min(first, s.level) : s.level;
    last = std::max(last, s.level);
  }
  std::ostringstream gp;
  if (format == "svg") {
    gp << "set terminal svg size 1100,900 dynamic enhanced font 'DejaVu Sans,13' background rgb 'white'\n";
  } else {
    gp << "set terminal pngcairo size 1100,900 enhanced font 'DejaVu Sans,11' background rgb 'white'\n";
  }
  gp << "set encoding utf8\n";
  // The data first, one block per difficulty: level, catch %, score median, 25th and 75th percentile.
  std::vector<const Curve*> shown;
  for (const Curve& curve : CURVES) {
    std::ostringstream rows;
    for (const LevelStats& s : levels) {
      if (s.difficulty != curve.difficulty) continue;
      rows << s.level << " " << Format::F(s.CaughtRate() * 100.0, 2) << " " << Format::F(s.scoreMedian, 1) << " "
           << Format::F(s.scoreP25, 1) << " " << Format::F(s.scoreP75, 1) << "\n";
    }
    // A difficulty without runs gets no block, and being absent from shown it is left out of both
    // charts.
    if (rows.str().empty()) continue;
    shown.push_back(&curve);
    // A named block can be read repeatedly, as the charts below do; its name must be one that
    // gnuplot accepts after the dollar sign.
    gp << "$" << GameDifficultyName(curve.difficulty) << " << EOD\n" << rows.str() << "EOD\n";
  }
  // A title is the user's text or a file name: underscores and braces are no markup.
  gp << "set multiplot layout 2,1 title " << Quoted(title) << " font ',15' noenhanced\n"
     << "set grid\nset key inside left top opaque box\n"
     << "set xrange [" << first - 0.5 << ":" << last + 0.5 << "]\n"
     << "set xtics " << (last - first > 20 ? 5 : 1) << "\nset mxtics " << (last - first > 20 ? 5 : 1) << "\n"
     << "set xlabel 'Level'\n";
  gp << "set ylabel 'Caught (% of runs)'\nset yrange [0:100]\nset ytics 10\nplot ";
  for (size_t i = 0; i < shown.size(); ++i) {
    const char* name = GameDifficultyName(shown[i]->difficulty);
    gp << (i ? ", " : "") << "$" << name << " using 1:2 with linespoints lw 2 pt 7 ps 0.6 lc rgb '" << shown[i]->colour
       << "' title '" << name << "'";
  }
  gp << "\nset ylabel 'Score (median; band: middle half of the runs)'\nset yrange [0:*]\nset ytics autofreq\nplot ";
  // The band between columns 4 and 5 is drawn before its median line, which therefore lies on top.
  // It has no title, so each difficulty appears once in the key.
  for (size_t i = 0; i < shown.size(); ++i) {
    const char* name = GameDifficultyName(shown[i]->difficulty);
    gp << (i ? ", " : "") << "$" << name << " using 1:4:5 with filledcurves fs transparent solid 0.15 noborder lc rgb '"
       << shown[i]->colour << "' notitle, $" << name << " using 1:3 with linespoints lw 2 pt 7 ps 0.6 lc rgb '"
       << shown[i]->colour << "' title '" << name << "'";
  }
  gp << "\nunset multiplot\n";
  return gp.str();
}

bool WritePlot(const std::string& path, const std::vector<LevelStats>& levels, const std::string& title,
               std::string* error) {
  std::string format = PlotFormat(path);
  if (format.empty()) {
    *error = "cannot draw " + path + ": the plot is written as .svg or .png";
    return false;
  }
  // The picture goes to a file beside the target and takes its name only when it is whole.
  std::filesystem::path target(path);
  // A bare file name has no parent, so the current folder is used. Staying in the target's folder
  // keeps the later rename within one file system.
  std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
  std::string hidden = ".";
  hidden += target.filename().string();
  hidden += ".XXXXXX";
  std::string partial = (folder / hidden).string();
  // The name must end in the six X's, which mkstemp overwrites in place: out/plot.svg is drawn in
  // out/.plot.svg. plus six characters of its choosing.
  int outputFd = mkstemp(partial.data());
  if (outputFd < 0) {
    *error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  std::string messages = partial + ".log";
  std::string problem = RunGnuplot(PlotScript(levels, format, title), outputFd, messages);
  close(outputFd);
  std::error_code ec;
  std::filesystem::remove(messages, ec);
  // A clean exit alone is not enough, since an empty file would otherwise replace a good picture.
  if (problem.empty() && std::filesystem::file_size(partial, ec) == 0) problem = "gnuplot wrote nothing";
  if (problem.empty()) {
    std::filesystem::rename(partial, target, ec);
    if (ec) problem = "cannot write " + path + ": " + ec.message();
  }
  if (!problem.empty()) {
    // Only the partial file goes; when drawing failed, an earlier picture at the target is still
    // there.
    std::filesystem::remove(partial, ec);
    *error = problem;
    return false;
  }
  // mkstemp makes the file for its owner alone; a picture is for everyone to read.
  std::filesystem::permissions(target,
                               std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                   std::filesystem::perms::group_read | std::filesystem::perms::others_read,
                               ec);
  // The picture is already in place, so a failed change of permissions is not reported.
  return true;
}

}  // namespace mr::sim
