// What the fuzz harnesses share: a quiet log, the input as text or as a file on disk, and a
// scratch folder of this process for the databases opened from fuzzed bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace mr::fuzz {

/// Silences the log once for the whole run (loaders' errors are expected, not news), unless
/// MIRAGE_FUZZ_VERBOSE is set.
void QuietLog();
/// The bytes as text.
std::string Text(const uint8_t* data, size_t size);
/// The text's lines as the game's file reader gives them; false for text the reader refuses
/// (more lines than a data file may have).
bool DataFileLines(const std::string& text, std::vector<std::string>& lines);
/// A folder of this process, emptied on every call.
std::string FreshFolder();
/// Writes the bytes to path, replacing the file.
void WriteFile(const std::string& path, const uint8_t* data, size_t size);
/// The whole file at path ("" when there is none).
std::string ReadFile(const std::string& path);
/// For LLVMFuzzerInitialize of the database harnesses: with MIRAGE_FUZZ_WRITE_SEEDS set to a
/// folder, writes the harness's seed files there with the game's own code and ends the process.
void WriteSeedsIfAsked(void (*writeSeeds)(const std::string& folder));
/// Stops the run as a finding: the message, then an abort libFuzzer records with the input.
[[noreturn]] void Finding(const std::string& message);

}  // namespace mr::fuzz
