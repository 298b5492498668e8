// The balance simulator's picture: the catch rate and the score (median and middle half) of
// every level, one curve per difficulty, drawn by gnuplot (Debian's gnuplot-nox) as SVG or PNG.
// gnuplot reads the script and its data on its standard input and writes the picture to its
// standard output, so no file name ever enters the script.
#pragma once

#include <string>
#include <vector>

#include "balance_report.h"

namespace mr::sim {

/// "svg" or "png" from the file's extension (in any case); "" for anything else.
std::string PlotFormat(const std::string& path);

/// The gnuplot script, with its data inline, for a picture in format ("svg" or "png").
std::string PlotScript(const std::vector<LevelStats>& levels, const std::string& format, const std::string& title);

/// Draws the plot to path (written whole or not at all). False, with the reason in *error, when
/// gnuplot is missing or fails or the file cannot be written.
bool WritePlot(const std::string& path, const std::vector<LevelStats>& levels, const std::string& title,
               std::string* error);

}  // namespace mr::sim
