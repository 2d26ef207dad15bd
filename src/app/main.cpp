// Entry point of 剑修: reads the command line and runs the game in a window or headless (for a time, or
// driven by a script), or renders one layout to a PNG for checking how it looks.
#include <charconv>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

#include "engine/app/Application.h"
#include "engine/app/Preview.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "framework/FrameworkComponents.h"
#include "game/GameComponents.h"
#include "game/GameEnter.h"
#include "game/data/Data.h"
#include "game/script/Monkey.h"
#include "game/script/ScriptRunner.h"
#include "platform/PlatformSetup.h"

namespace {

struct CommandLine {
  engine::AppOptions App;
  std::string PreviewLayout;
  std::string Out;
  std::string Script;
  std::string DataDir;   // empty: the user's data folder
  double Seconds = -1;   // headless: how long to run; negative until the game asks to quit
  long long MonkeySeed = -1;  // the monkey's seed; negative: no monkey
  std::string SavesTo;   // a file that gets each saved record as one line, once it is in the store
  bool ThenWindow = false;  // after the script, play on in a window from where it stopped
  PlatformSwitches Platform;
  bool Help = false;
  bool ScriptInWindow = false;  // --window: a script played in a real window, a frame presented per command
};

// Whole-text numbers only: "2x" or "abc" is a mistake to report, not a 0 to run with.
bool ParsePositiveInt(std::string_view text, int& out) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  return error == std::errc() && end == text.data() + text.size() && out > 0;
}

bool ParseSize(std::string_view text, int& w, int& h) {
  size_t x = text.find('x');
  return x != std::string_view::npos && ParsePositiveInt(text.substr(0, x), w) && ParsePositiveInt(text.substr(x + 1), h);
}

bool ParseSeconds(std::string_view text, double& out) {
  // strtod, not from_chars: the web build's standard library parses no floating point there. Only
  // plain decimals, as from_chars would take them: no sign, space or hexadecimal.
  if (text.empty() || !(std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '.') ||
      text.find_first_of("xX") != std::string_view::npos)
    return false;
  const std::string copy(text);
  char* end = nullptr;
  errno = 0;
  out = std::strtod(copy.c_str(), &end);
  return errno == 0 && end == copy.c_str() + copy.size() && std::isfinite(out) && out >= 0;
}

// Reports a switch value that does not parse; false, so the usage follows.
bool BadValue(const std::string& name, const char* value, const char* wanted) {
  std::fprintf(stderr, "jianxiu: %s wants %s, not \"%s\"\n", name.c_str(), wanted, value);
  return false;
}

// "LEFT,TOP,RIGHT,BOTTOM" in pixels, each 0 or more and nothing after the last.
bool ParseInsets(const char* text, engine::ScreenInsets& out) {
  engine::ScreenInsets i;
  int used = 0;
  if (std::sscanf(text, "%d,%d,%d,%d%n", &i.Left, &i.Top, &i.Right, &i.Bottom, &used) != 4 || text[used] != '\0')
    return false;
  if (i.Left < 0 || i.Top < 0 || i.Right < 0 || i.Bottom < 0) return false;
  out = i;
  return true;
}

const char* Usage =
    "usage: jianxiu [--assets DIR] [--data DIR] [--size WxH] [--fullscreen]\n"
    "       jianxiu --headless [--seconds N] [--data DIR]\n"
    "       jianxiu --headless --script FILE [--data DIR] [--size WxH]\n"
    "       jianxiu --script FILE --window [--data DIR] (the same on the virtual clock, each command's frame shown)\n"
    "       jianxiu --monkey SEED [--seconds N] [--data DIR] (random taps, drags, back, resizes, closes)\n"
    "       jianxiu --preview LAYOUT --out FILE.png [--size WxH]\n"
    "  --safe-area L,T,R,B  pixels at the screen's edges that a notch or rounded corners cover\n"
    "  --data DIR     keep the player's store in DIR instead of the user's data folder\n"
    "  --then-window  with --script: open a window, run the script, then play on in the window\n"
    "  --window       with --script: play the script in a real window, a frame shown per command\n"
    "  --log-startup  headless: draw the first interactive frame and log when it was ready and how long\n"
    "                 the start-up waits took (a window always logs it)\n"
    "  --saves-to F   append each record to F once its save is in the store (for the kill test)\n"
    "  --script FILE  run FILE's commands, one JSON object per line:\n"
    "                 {\"advance\": S} {\"click\": \"Panel/Name[k]\"} {\"drag\": [\"Panel/A\", \"Panel/B\"]}\n"
    "                 {\"type\": [\"Panel/Name\", \"text\"]} {\"screenshot\": \"F.png\"} {\"state\": \"F.json\"}\n"
    "                 {\"call\": [\"SecondPanel.ShowNoEnoughJade\"]}\n"
    "                 {\"expect\": {\"text\": \"Panel/Name\", \"is\": \"T\"}} {\"expect\": {\"record\": \"Life\", \"is\": 10}}\n"
    "                 {\"record\": {...}} (first line: the saved life the menu continues)\n"
    "  F11 switches full screen in a window.\n"
    "  the stand-ins of the ad network and the login platform can be told to fail:\n";

bool Parse(int argc, char** argv, CommandLine& cl) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    if (a == "--headless") cl.App.Headless = true;
    else if (a == "--log-startup") cl.App.LogStartup = true;
    else if (a == "--window") cl.ScriptInWindow = true;
    else if (a == "--fullscreen") cl.App.Fullscreen = true;
    else if (a == "--then-window") cl.ThenWindow = true;
    else if (a == "--help" || a == "-h") cl.Help = true;
    else if (a == "--assets") { const char* v = next(); if (!v) return false; cl.App.AssetRoot = v; }
    else if (a == "--data") { const char* v = next(); if (!v) return false; cl.DataDir = v; }
    else if (a == "--size") {
      const char* v = next();
      if (!v) return false;
      if (!ParseSize(v, cl.App.Width, cl.App.Height)) return BadValue(a, v, "a size WxH in pixels, such as 540x960");
    }
    else if (a == "--safe-area") {
      const char* v = next();
      if (!v) return false;
      if (!ParseInsets(v, cl.App.SafeInsets)) return BadValue(a, v, "four pixel insets LEFT,TOP,RIGHT,BOTTOM, such as 0,90,0,0");
    }
    else if (a == "--preview") { const char* v = next(); if (!v) return false; cl.PreviewLayout = v; }
    else if (a == "--out") { const char* v = next(); if (!v) return false; cl.Out = v; }
    else if (a == "--script") { const char* v = next(); if (!v) return false; cl.Script = v; }
    else if (a == "--saves-to") { const char* v = next(); if (!v) return false; cl.SavesTo = v; }
    else if (a == "--monkey") { const char* v = next(); if (!v) return false; cl.MonkeySeed = std::atoll(v); }
    else if (a == "--seconds") {
      const char* v = next();
      if (!v) return false;
      if (!ParseSeconds(v, cl.Seconds)) return BadValue(a, v, "a number of seconds, 0 or more");
    }
    else {
      std::string error;
      SwitchResult platform = ParsePlatformSwitch(a, cl.Platform, error);
      if (platform == SwitchResult::Invalid) std::fprintf(stderr, "jianxiu: %s\n", error.c_str());
      if (platform != SwitchResult::Applied) return false;
    }
  }
  if (!cl.PreviewLayout.empty()) {
    if (cl.Out.empty()) return false;
    cl.App.Headless = true;
  }
  // A script drives the virtual clock: it runs headless unless asked to show its frames in a window
  // or to hand over to one after it.
  if ((cl.ThenWindow || cl.ScriptInWindow) && cl.Script.empty()) return false;
  if ((!cl.Script.empty() && !cl.ThenWindow && !cl.ScriptInWindow) || cl.MonkeySeed >= 0) cl.App.Headless = true;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  engine::log::SetName("jianxiu");
  CommandLine cl;
  cl.App.Title = "剑修";
  if (!Parse(argc, argv, cl) || cl.Help) {
    std::fputs(Usage, cl.Help ? stdout : stderr);
    std::fputs(PlatformSwitchUsage, cl.Help ? stdout : stderr);
    return cl.Help ? 0 : 2;
  }
  cl.App.AssetRoot = engine::FindAssetRoot(cl.App.AssetRoot, JX_DEFAULT_ASSET_DIR);
  try {
    engine::Application app(cl.App);
    if (!cl.PreviewLayout.empty()) {
      RegisterFrameworkComponents(app.Registry());
      RegisterGameComponents(app.Registry());
      RegisterPlatformComponents(app.Registry());
      return engine::RenderPreview(app, cl.PreviewLayout, cl.Out) ? 0 : 1;
    }
    GameEnter::Launch(app, GameEnter::StorePath(cl.DataDir));
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> saves(nullptr, &std::fclose);
    if (!cl.SavesTo.empty()) {
      saves.reset(std::fopen(cl.SavesTo.c_str(), "a"));
      if (!saves) throw std::runtime_error("cannot write " + cl.SavesTo);
      Data::OnSaved = [file = saves.get()](const std::string& text) {
        std::fprintf(file, "%s\n", text.c_str());
        std::fflush(file);
      };
    }
    RegisterPlatformComponents(app.Registry());
    SetUpPlatformServices(app.Assets(), cl.Platform);
    int rc = 0;
    if (!cl.Script.empty()) {
      ScriptRunner runner(app);
      if (!cl.App.Headless)
        runner.AfterLine = [&app] {
          app.RenderFrame();
          app.GetRenderer()->Present();
        };
      rc = runner.RunFile(cl.Script, std::cerr);
      if (rc == 0 && cl.ThenWindow) rc = app.Run();
    } else if (cl.MonkeySeed >= 0) {
      Monkey monkey(app, static_cast<std::uint32_t>(cl.MonkeySeed));
      rc = monkey.Run(cl.Seconds >= 0 ? cl.Seconds : 60, std::cout);
    } else if (cl.App.Headless && cl.Seconds >= 0) {
      app.Advance(cl.Seconds);
    } else {
      rc = app.Run();
    }
    GameEnter::Shutdown();
    Data::OnSaved = nullptr;
    return rc;
  } catch (const std::exception& e) {
    engine::log::Error(e.what());
    std::fprintf(stderr, "jianxiu: %s\n", e.what());
    return 1;
  }
}
