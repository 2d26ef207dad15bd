// Helpers of the asset tests: read PNG and WAV files, run the generators, and pull the texts and asset
// paths out of tables, layouts and C++ sources.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace probe {

struct Image {
  int Width = 0, Height = 0;
  std::vector<uint32_t> Pixels;  // 0xAARRGGBB, row by row
  uint8_t A(int x, int y) const { return Pixels[size_t(y) * Width + x] >> 24; }
};
// Returns the decoded picture, or an empty one (Width 0) if the file is missing or not a PNG.
Image LoadPng(const std::filesystem::path& path);

struct Wave {
  int Channels = 0, Rate = 0, Bits = 0;
  std::vector<double> Samples;  // first channel, in [-1, 1]
};
// Returns the decoded PCM clip, or Rate 0 if the file is not a RIFF/WAVE PCM file.
Wave LoadWav(const std::filesystem::path& path);

// Runs a shell command line; returns its exit status.
int Run(const std::string& command);

// Every string value anywhere in a JSON document.
void CollectStrings(const nlohmann::json& doc, std::vector<std::string>& out);
// Every string literal of a C++ source text (comments skipped; raw strings and escapes understood).
std::vector<std::string> CppStringLiterals(const std::string& source);
// UTF-8 text to code points.
std::vector<char32_t> CodePoints(const std::string& utf8);

std::string ReadFile(const std::filesystem::path& path);
// Files under `root` (recursively) whose extension is one of `exts`; none if `root` does not exist.
std::vector<std::filesystem::path> FilesUnder(const std::filesystem::path& root, const std::set<std::string>& exts);

}  // namespace probe
