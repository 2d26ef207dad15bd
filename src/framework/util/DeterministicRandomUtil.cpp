// Seed texts are built in one text builder per thread and hashed with libcrypto's plain SHA-256 on a
// context on the stack, so a draw allocates nothing on the heap. The plain functions rather than EVP:
// EVP fetches the digest from a provider, which drags the whole of libcrypto into the browser build,
// where the SHA-256 file alone is compiled.
#define OPENSSL_SUPPRESS_DEPRECATED
#include "framework/util/DeterministicRandomUtil.h"

#include <openssl/sha.h>

#include <charconv>

namespace {

// The first four digest bytes of `input`, little-endian.
std::int32_t Sha256Seed(std::string_view input) {
  SHA256_CTX context;
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256_Init(&context);
  SHA256_Update(&context, input.data(), input.size());
  SHA256_Final(digest, &context);
  std::uint32_t value = static_cast<std::uint32_t>(digest[0]) | static_cast<std::uint32_t>(digest[1]) << 8 |
                        static_cast<std::uint32_t>(digest[2]) << 16 | static_cast<std::uint32_t>(digest[3]) << 24;
  return static_cast<std::int32_t>(value);
}

// The thread's text builder, cleared and started with the base seed.
std::string& BeginSeedText(std::int32_t baseSeed) {
  thread_local std::string _sb = [] {
    std::string text;
    text.reserve(128);
    return text;
  }();
  _sb.clear();
  char digits[16];
  auto end = std::to_chars(digits, digits + sizeof digits, baseSeed).ptr;
  _sb.append(digits, end);
  return _sb;
}

void AppendPart(std::string& text, std::string_view part) {
  text += ':';
  text += part;
}

void AppendPart(std::string& text, std::int64_t number) {
  char digits[24];
  auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
  text += ':';
  text.append(digits, end);
}

SeededRandom GeneratorFor(const std::string& text) { return SeededRandom(Sha256Seed(text)); }

}  // namespace

std::string DeterministicRandomUtil::CombineSeed(std::span<const Part> parts) {
  std::string& text = BeginSeedText(_baseSeed);
  for (const Part& part : parts) AppendPart(text, part ? *part : std::string_view("null"));
  return text;
}

std::int32_t DeterministicRandomUtil::ComputeSeed(std::string_view input) { return Sha256Seed(input); }

SeededRandom DeterministicRandomUtil::CreateRandom(std::span<const Part> parts) {
  return SeededRandom(ComputeSeed(CombineSeed(parts)));
}

std::int32_t DeterministicRandomUtil::NextInt(std::int32_t min, std::int32_t max, std::string_view key) {
  std::string& text = BeginSeedText(_baseSeed);
  AppendPart(text, key);
  return GeneratorFor(text).NextInt(min, max);
}

std::int32_t DeterministicRandomUtil::NextInt(std::int32_t min, std::int32_t max, std::int32_t id) {
  std::string& text = BeginSeedText(_baseSeed);
  AppendPart(text, id);
  return GeneratorFor(text).NextInt(min, max);
}

std::int32_t DeterministicRandomUtil::NextInt(std::int32_t min, std::int32_t max, std::string_view key,
                                              std::int32_t id) {
  std::string& text = BeginSeedText(_baseSeed);
  AppendPart(text, key);
  AppendPart(text, id);
  return GeneratorFor(text).NextInt(min, max);
}

std::int32_t DeterministicRandomUtil::NextInt(std::int32_t min, std::int32_t max, std::string_view key,
                                              std::int32_t id, bool flag) {
  std::string& text = BeginSeedText(_baseSeed);
  AppendPart(text, key);
  AppendPart(text, id);
  AppendPart(text, flag ? std::string_view("1") : std::string_view("0"));
  return GeneratorFor(text).NextInt(min, max);
}

std::int32_t DeterministicRandomUtil::NextInt(std::int32_t min, std::int32_t max, const DateTime& time) {
  std::string& text = BeginSeedText(_baseSeed);
  AppendPart(text, time.ToBinary());
  return GeneratorFor(text).NextInt(min, max);
}

double DeterministicRandomUtil::NextDouble(std::string_view key) {
  std::string& text = BeginSeedText(_baseSeed);
  AppendPart(text, key);
  return GeneratorFor(text).NextDouble();
}

bool DeterministicRandomUtil::NextBool(std::string_view key) {
  std::string& text = BeginSeedText(_baseSeed);
  AppendPart(text, key);
  return GeneratorFor(text).NextInt(0, 2) == 0;
}

std::vector<std::uint8_t> DeterministicRandomUtil::NextBytes(std::size_t count, std::string_view key) {
  std::string& text = BeginSeedText(_baseSeed);
  AppendPart(text, key);
  std::vector<std::uint8_t> bytes(count);
  GeneratorFor(text).NextBytes(bytes);
  return bytes;
}
