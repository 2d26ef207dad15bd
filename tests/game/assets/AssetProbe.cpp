// Helpers of the asset tests: PNG through SDL_image, WAV by hand, and text scanners.
#include "AssetProbe.h"

#include <SDL.h>
#include <SDL_image.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace probe {

Image LoadPng(const std::filesystem::path& path) {
  Image img;
  SDL_Surface* raw = IMG_Load(path.string().c_str());
  if (!raw) return img;
  // Whatever format the file decodes to, this makes each pixel one 32-bit number with alpha in the
  // top byte, which Image::A and the colour tests take apart by shifting.
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
  // The decoded surface is released before the conversion is checked, so it is freed on the
  // failing path as well.
  SDL_FreeSurface(raw);
  if (!s) return img;
  img.Width = s->w;
  img.Height = s->h;
  img.Pixels.resize(size_t(s->w) * s->h);
  // Rows are copied one at a time because SDL may pad them: pitch is the distance between rows in
  // bytes and can exceed four times the width.
  for (int y = 0; y < s->h; ++y)
    std::memcpy(&img.Pixels[size_t(y) * s->w], static_cast<uint8_t*>(s->pixels) + y * s->pitch, size_t(s->w) * 4);
  SDL_FreeSurface(s);
  return img;
}

Wave LoadWav(const std::filesystem::path& path) {
  Wave w;
  std::string data = ReadFile(path);
  // memcpy reads a field at any alignment. It takes the bytes in host order, which matches the
  // little-endian fields of RIFF on a little-endian machine.
  auto u32 = [&](size_t at) { uint32_t v; std::memcpy(&v, data.data() + at, 4); return v; };
  auto u16 = [&](size_t at) { uint16_t v; std::memcpy(&v, data.data() + at, 2); return v; };
  if (data.size() < 12 || data.compare(0, 4, "RIFF") || data.compare(8, 4, "WAVE")) return w;
  // Results gather here while w stays empty, so a bad chunk found late returns an empty clip
  // rather than a half-filled one.
  Wave found;
  for (size_t at = 12; at + 8 <= data.size();) {
    std::string id = data.substr(at, 4);
    size_t len = u32(at + 4), body = at + 8;
    // A chunk that claims more bytes than the file holds rejects the whole file.
    if (body + len > data.size()) return w;
    if (id == "fmt ") {
      if (u16(body) != 1) return w;  // PCM only
      found.Channels = u16(body + 2);
      found.Rate = static_cast<int>(u32(body + 4));
      found.Bits = u16(body + 14);
    } else if (id == "data" && found.Bits == 16 && found.Channels > 0) {
      // Each step covers one frame, two bytes per channel, and reads only its first sample. An
      // incomplete frame at the end is left out. Dividing by 32768 maps -32768 to -1 and 32767 to
      // just under 1.
      for (size_t i = body; i + 2 * found.Channels <= body + len; i += 2 * found.Channels)
        found.Samples.push_back(static_cast<int16_t>(u16(i)) / 32768.0);
    }
    // RIFF pads chunks to an even length, so a chunk of 5 bytes is followed by the next one after
    // 6.
    at = body + len + (len & 1);
  }
  return found.Samples.empty() ? w : found;
}

int Run(const std::string& command) {
  int status = std::system(command.c_str());
  // A shell ended by a signal, or one that could not be started, has no exit code and gives -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Looping over a JSON object visits its values, so keys are not collected. Results are appended,
// which lets a caller gather several documents in one vector.
void CollectStrings(const nlohmann::json& doc, std::vector<std::string>& out) {
  if (doc.is_string()) out.push_back(doc.get<std::string>());
  else if (doc.is_array() || doc.is_object())
    for (const auto& child : doc) CollectStrings(child, out);
}

std::vector<std::string> CppStringLiterals(const std::string& s) {
  std::vector<std::string> out;
  // Each branch consumes a whole token, so a quote inside a comment or a character literal does
  // not open a string.
  for (size_t i = 0; i < s.size();) {
    if (s.compare(i, 2, "//") == 0) {
      i = s.find('\n', i);
      if (i == std::string::npos) break;
    } else if (s.compare(i, 2, "/*") == 0) {
      i = s.find("*/", i + 2);
      if (i == std::string::npos) break;
      i += 2;
    } else if (s[i] == '\'') {  // a character literal (or a digit separator: skip one character)
      size_t j = i + 1;
      while (j < s.size() && s[j] != '\'' && s[j] != '\n') j += s[j] == '\\' ? 2 : 1;
      i = j + 1;
    } else if (s[i] == 'R' && i + 1 < s.size() && s[i + 1] == '"') {
      size_t open = s.find('(', i + 2);
      if (open == std::string::npos) break;
      // The closing mark repeats the delimiter between the quote and the bracket: R"x( ends only
      // at )x".
      std::string close = ")" + s.substr(i + 2, open - i - 2) + "\"";
      size_t end = s.find(close, open + 1);
      if (end == std::string::npos) break;
      out.push_back(s.substr(open + 1, end - open - 1));
      i = end + close.size();
    } else if (s[i] == '"') {
      std::string lit;
      size_t j = i + 1;
      for (; j < s.size() && s[j] != '"'; ++j) {
        if (s[j] == '\\' && j + 1 < s.size()) {
          char e = s[++j];
          lit += e == 'n' ? '\n' : e == 't' ? '\t' : e;
        } else {
          lit += s[j];
        }
      }
      out.push_back(lit);
      i = j + 1;
    } else {
      ++i;
    }
  }
  return out;
}

std::vector<char32_t> CodePoints(const std::string& s) {
  std::vector<char32_t> out;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = s[i];
    // The high bits of the first byte give the length: 110 means two bytes and 1110 three. For E2
    // 80 A6 the lead byte leaves 2, and two shifts by six bits build U+2026.
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
    char32_t cp = len == 1 ? c : len == 2 ? c & 0x1F : len == 3 ? c & 0x0F : c & 0x07;
    for (int k = 1; k < len && i + k < s.size(); ++k) cp = (cp << 6) | (s[i + k] & 0x3F);
    out.push_back(cp);
    i += len;
  }
  return out;
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  // A file that cannot be opened inserts nothing, so the result is an empty string.
  ss << in.rdbuf();
  return ss.str();
}

std::vector<std::filesystem::path> FilesUnder(const std::filesystem::path& root, const std::set<std::string>& exts) {
  std::vector<std::filesystem::path> out;
  if (!std::filesystem::exists(root)) return out;
  for (const auto& e : std::filesystem::recursive_directory_iterator(root))
    if (e.is_regular_file() && exts.count(e.path().extension().string())) out.push_back(e.path());
  // Directory iteration has no fixed order; sorting makes test runs and their messages repeatable.
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace probe
