// soundgen: synthesises the game's sounds as 44.1 kHz 16-bit mono WAV into <asset dir>/Sound/.
// Every clip is short and dry, and all are levelled to the same short-term loudness.
//   soundgen ASSETDIR
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int Rate = 44100;
constexpr double Pi = 3.14159265358979323846;
constexpr double TargetDb = -20.0;  // loudest weighted 50 ms window of every clip, in dB of full scale
constexpr double PeakLimit = 0.89;  // about -1 dBFS

using Clip = std::vector<double>;

Clip Silence(double seconds) { return Clip(static_cast<size_t>(seconds * Rate), 0.0); }
double Time(size_t i) { return double(i) / Rate; }

// Deterministic white noise in [-1, 1].
struct Noise {
  uint64_t State;
  double Next() {
    State ^= State << 13; State ^= State >> 7; State ^= State << 17;
    return (State >> 11) * (2.0 / 9007199254740992.0) - 1.0;
  }
};

// A decaying sine partial added at `start`: amplitude, frequency (with an optional glide to `freqEnd`),
// decay time constant, and a short attack so nothing starts with a click.
void Partial(Clip& c, double start, double amp, double freq, double tau, double attack = 0.002,
             double freqEnd = -1, double glide = 0.1) {
  double phase = 0;
  const size_t s0 = static_cast<size_t>(start * Rate);
  for (size_t i = s0; i < c.size(); ++i) {
    double t = Time(i - s0);
    double env = amp * std::exp(-t / tau) * std::min(1.0, t / attack);
    if (env < 1e-5 && t > attack) break;
    double f = freqEnd > 0 ? freqEnd + (freq - freqEnd) * std::exp(-t / glide) : freq;
    phase += 2 * Pi * f / Rate;
    c[i] += env * std::sin(phase);
  }
}

// Two-pole band-pass (RBJ) whose centre may move over time.
struct BandPass {
  double X1 = 0, X2 = 0, Y1 = 0, Y2 = 0;
  double Run(double x, double freq, double q) {
    double w = 2 * Pi * freq / Rate, alpha = std::sin(w) / (2 * q), cw = std::cos(w);
    double a0 = 1 + alpha;
    double y = (alpha * x - alpha * X2 - (-2 * cw) * Y1 - (1 - alpha) * Y2) / a0;
    X2 = X1; X1 = x; Y2 = Y1; Y1 = y;
    return y;
  }
};

// Filtered noise shaped by an envelope and a moving centre frequency (both functions of time).
void NoiseBand(Clip& c, double start, double length, uint64_t seed, double q,
               const std::function<double(double)>& freq, const std::function<double(double)>& env) {
  Noise n{seed * 2654435761u + 1};
  BandPass bp;
  const size_t s0 = static_cast<size_t>(start * Rate), s1 = std::min(c.size(), s0 + size_t(length * Rate));
  for (size_t i = s0; i < s1; ++i) {
    double t = Time(i - s0);
    c[i] += env(t) * bp.Run(n.Next(), freq(t), q);
  }
}

// A struck bell or bowl: inharmonic partials with their own decays, two slightly detuned copies of
// each so the tone beats softly as real metal does.
void Bell(Clip& c, double start, double f0, double amp, double tau, const std::vector<std::pair<double, double>>& modes,
          double beat = 0.7) {
  for (size_t k = 0; k < modes.size(); ++k) {
    double f = f0 * modes[k].first, a = amp * modes[k].second, d = tau / (1 + 0.8 * k);
    Partial(c, start, a * 0.5, f, d, 0.003);
    Partial(c, start, a * 0.5, f + beat * (k + 1), d, 0.003);
  }
}

// A plucked string (zither): a few harmonics, the upper ones dying first.
void Pluck(Clip& c, double start, double f, double amp) {
  for (int h = 1; h <= 5; ++h) Partial(c, start, amp / (h * h * 0.6 + 0.4), f * h * (1 + 0.0008 * h), 0.45 / h, 0.002);
}

// [SECTION] The clips
Clip Click() {  // a wooden tick
  Clip c = Silence(0.09);
  Partial(c, 0, 1.0, 820, 0.012, 0.0008);
  Partial(c, 0, 0.6, 1930, 0.007, 0.0006);
  Partial(c, 0, 0.35, 3150, 0.004, 0.0005);
  NoiseBand(c, 0, 0.006, 1, 1.2, [](double) { return 3500.0; }, [](double t) { return 0.8 * (1 - t / 0.006); });
  return c;
}

Clip SelectCard() {  // a paper flip: two soft swishes of bright noise
  Clip c = Silence(0.18);
  for (int k = 0; k < 2; ++k) {
    double s = k * 0.07, len = 0.1;
    NoiseBand(c, s, len, 2 + k, 0.9, [=](double t) { return 2200.0 + 3000.0 * t / len; },
              [=](double t) { double x = t / len; return (k ? 0.7 : 1.0) * std::sin(Pi * x) * std::sin(Pi * x); });
  }
  NoiseBand(c, 0.135, 0.01, 9, 2.0, [](double) { return 4200.0; }, [](double t) { return 0.6 * (1 - t / 0.01); });
  return c;
}

Clip Attack() {  // a blade whoosh with a hit
  Clip c = Silence(0.55);
  const double len = 0.22;
  NoiseBand(c, 0, len, 3, 3.0, [=](double t) { return 500.0 + 2600.0 * std::pow(t / len, 1.6); },
            [=](double t) { double x = t / len; return 0.9 * std::pow(std::sin(Pi * x * 0.92), 2); });
  const double hit = 0.2;
  Partial(c, hit, 1.0, 120, 0.09, 0.001, 55, 0.05);  // the body of the blow
  Partial(c, hit, 0.35, 1240, 0.06, 0.0008);         // the blade's clank
  Partial(c, hit, 0.25, 2710, 0.045, 0.0008);
  Partial(c, hit, 0.15, 4130, 0.03, 0.0008);
  NoiseBand(c, hit, 0.05, 4, 0.8, [](double) { return 1800.0; },
            [](double t) { return 0.9 * std::exp(-t / 0.012); });
  return c;
}

Clip Cultivate() {  // a low singing bowl
  Clip c = Silence(1.9);
  Bell(c, 0, 196, 0.9, 0.85, {{1, 1.0}, {2.71, 0.45}, {5.15, 0.2}, {8.1, 0.08}}, 0.6);
  NoiseBand(c, 0, 0.015, 5, 1.0, [](double) { return 900.0; }, [](double t) { return 0.25 * (1 - t / 0.015); });
  return c;
}

Clip LevelUp() {  // a rising pentatonic run that ends on a gong
  Clip c = Silence(1.95);
  const double run[6] = {587.3, 659.3, 740.0, 880.0, 987.8, 1174.7};  // D major pentatonic, up to the octave
  for (int i = 0; i < 6; ++i) Pluck(c, i * 0.075, run[i], 0.55 + 0.05 * i);
  const double gong = 0.5;
  Bell(c, gong, 98, 1.0, 0.75, {{1, 1.0}, {1.52, 0.5}, {2.3, 0.35}, {3.1, 0.2}, {4.4, 0.1}}, 0.9);
  Partial(c, gong, 0.5, 70, 0.25, 0.004, 49, 0.2);
  return c;
}

Clip SwordSound() {  // a blade drawn and left ringing
  Clip c = Silence(1.5);
  NoiseBand(c, 0, 0.14, 6, 4.0, [](double t) { return 3000.0 + 5000.0 * t / 0.14; },
            [](double t) { return 0.5 * std::sin(Pi * t / 0.14); });
  Bell(c, 0.08, 1760, 0.55, 0.55, {{1, 1.0}, {1.9, 0.55}, {2.95, 0.35}, {4.2, 0.2}}, 3.0);
  return c;
}

Clip Reward() {  // small bells, three quick strikes
  Clip c = Silence(1.1);
  const double notes[3] = {1568.0, 2093.0, 2637.0};
  for (int i = 0; i < 3; ++i) Bell(c, i * 0.09, notes[i], 0.6, 0.32, {{1, 1.0}, {2.76, 0.35}, {5.4, 0.12}}, 2.0);
  return c;
}

// [SECTION] Levelling and output
// Biquad in direct form I with RBJ coefficients.
struct Biquad {
  double B0, B1, B2, A1, A2, X1 = 0, X2 = 0, Y1 = 0, Y2 = 0;
  double Run(double x) {
    double y = B0 * x + B1 * X1 + B2 * X2 - A1 * Y1 - A2 * Y2;
    X2 = X1; X1 = x; Y2 = Y1; Y1 = y;
    return y;
  }
};
Biquad HighShelf(double f, double gainDb, double q) {
  double A = std::pow(10, gainDb / 40), w = 2 * Pi * f / Rate, alpha = std::sin(w) / (2 * q), cw = std::cos(w);
  double a0 = (A + 1) - (A - 1) * cw + 2 * std::sqrt(A) * alpha;
  return {A * ((A + 1) + (A - 1) * cw + 2 * std::sqrt(A) * alpha) / a0, -2 * A * ((A - 1) + (A + 1) * cw) / a0,
          A * ((A + 1) + (A - 1) * cw - 2 * std::sqrt(A) * alpha) / a0, 2 * ((A - 1) - (A + 1) * cw) / a0,
          ((A + 1) - (A - 1) * cw - 2 * std::sqrt(A) * alpha) / a0};
}
Biquad HighPass(double f, double q) {
  double w = 2 * Pi * f / Rate, alpha = std::sin(w) / (2 * q), cw = std::cos(w), a0 = 1 + alpha;
  return {(1 + cw) / 2 / a0, -(1 + cw) / a0, (1 + cw) / 2 / a0, -2 * cw / a0, (1 - alpha) / a0};
}

// Short-term loudness as the ear weighs it (the K-weighting of broadcast loudness meters: a gentle
// lift above 1.5 kHz and a cut of the deep bass), taken over the loudest 50 ms.
double LoudestWindowRms(const Clip& c) {
  Biquad shelf = HighShelf(1681, 4.0, 0.707), hp = HighPass(38, 0.5);
  std::vector<double> k(c.size());
  for (size_t i = 0; i < c.size(); ++i) k[i] = hp.Run(shelf.Run(c[i]));
  const size_t w = Rate / 20;
  double best = 0, sum = 0;
  for (size_t i = 0; i < k.size(); ++i) {
    sum += k[i] * k[i];
    if (i >= w) sum -= k[i - w] * k[i - w];
    best = std::max(best, sum / double(std::min(i + 1, w)));
  }
  return std::sqrt(best);
}

void Level(Clip& c) {
  // Fade in over a few milliseconds, and let the last fifth (at most a quarter second) die away on a
  // cosine, so no clip starts on a step or is cut off while it still rings.
  const size_t in = std::min(c.size(), size_t(Rate / 200));
  for (size_t i = 0; i < in; ++i) c[i] *= double(i) / in;
  const size_t out = std::min(c.size() / 5, size_t(Rate / 4));
  for (size_t i = 0; i < out; ++i) c[c.size() - 1 - i] *= 0.5 - 0.5 * std::cos(Pi * double(i) / out);
  // Level to the target, then tame any peak with a soft knee; repeat as the knee takes some loudness.
  for (int pass = 0; pass < 4; ++pass) {
    const double gain = std::pow(10.0, TargetDb / 20) / LoudestWindowRms(c);
    for (double& s : c) {
      s *= gain;
      const double knee = 0.6;
      if (std::abs(s) > knee) {
        double over = (std::abs(s) - knee) / (PeakLimit - knee);
        s = std::copysign(knee + (PeakLimit - knee) * std::tanh(over), s);
      }
    }
  }
}

void WriteWav(const Clip& c, const std::string& path) {
  std::ofstream out(path, std::ios::binary);
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  const uint32_t bytes = static_cast<uint32_t>(c.size() * 2);
  out.write("RIFF", 4); u32(36 + bytes); out.write("WAVE", 4);
  out.write("fmt ", 4); u32(16); u16(1); u16(1); u32(Rate); u32(Rate * 2); u16(2); u16(16);
  out.write("data", 4); u32(bytes);
  for (double s : c) {
    auto v = static_cast<int16_t>(std::lround(std::clamp(s, -1.0, 1.0) * 32767));
    u16(static_cast<uint16_t>(v));
  }
  if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: soundgen ASSETDIR\n");
    return 2;
  }
  const std::string dir = std::string(argv[1]) + "/Sound";
  const std::pair<const char*, Clip (*)()> clips[] = {{"Click", Click},       {"SelectCard", SelectCard},
                                                      {"Attack", Attack},     {"Cultivate", Cultivate},
                                                      {"LevelUp", LevelUp},   {"SwordSound", SwordSound},
                                                      {"Reward", Reward}};
  try {
    std::filesystem::create_directories(dir);
    for (const auto& [name, make] : clips) {
      Clip c = make();
      Level(c);
      WriteWav(c, dir + "/" + name + ".wav");
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "soundgen: %s\n", e.what());
    return 1;
  }
  std::printf("soundgen: %zu sounds\n", std::size(clips));
  return 0;
}
