// Entry point of 剑修: reads the command line and runs the game in a window or headless, or renders
// one layout to a PNG for checking how it looks.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include "engine/app/Application.h"
#include "engine/app/Preview.h"
#include "engine/core/Log.h"

namespace {

struct CommandLine {
  engine::AppOptions App;
  std::string PreviewLayout;
  std::string Out;
  double Seconds = -1;  // headless: how long to run; negative until the game asks to quit
  bool Help = false;
};

bool ParseSize(const char* text, int& w, int& h) { return std::sscanf(text, "%dx%d", &w, &h) == 2 && w > 0 && h > 0; }

const char* Usage =
    "usage: jianxiu [--assets DIR] [--size WxH] [--fullscreen]\n"
    "       jianxiu --headless [--seconds N]\n"
    "       jianxiu --preview LAYOUT --out FILE.png [--size WxH]\n";

bool Parse(int argc, char** argv, CommandLine& cl) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    if (a == "--headless") cl.App.Headless = true;
    else if (a == "--fullscreen") cl.App.Fullscreen = true;
    else if (a == "--help" || a == "-h") cl.Help = true;
    else if (a == "--assets") { const char* v = next(); if (!v) return false; cl.App.AssetRoot = v; }
    else if (a == "--size") { const char* v = next(); if (!v || !ParseSize(v, cl.App.Width, cl.App.Height)) return false; }
    else if (a == "--preview") { const char* v = next(); if (!v) return false; cl.PreviewLayout = v; }
    else if (a == "--out") { const char* v = next(); if (!v) return false; cl.Out = v; }
    else if (a == "--seconds") { const char* v = next(); if (!v) return false; cl.Seconds = std::atof(v); }
    else return false;
  }
  if (!cl.PreviewLayout.empty()) {
    if (cl.Out.empty()) return false;
    cl.App.Headless = true;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  CommandLine cl;
  if (!Parse(argc, argv, cl) || cl.Help) {
    std::fputs(Usage, cl.Help ? stdout : stderr);
    return cl.Help ? 0 : 2;
  }
  cl.App.AssetRoot = engine::FindAssetRoot(cl.App.AssetRoot, JX_DEFAULT_ASSET_DIR);
  try {
    engine::Application app(cl.App);
    if (!cl.PreviewLayout.empty()) return engine::RenderPreview(app, cl.PreviewLayout, cl.Out) ? 0 : 1;
    engine::ShowShowcase(app);
    if (cl.App.Headless && cl.Seconds >= 0) {
      app.Advance(cl.Seconds);
      return 0;
    }
    return app.Run();
  } catch (const std::exception& e) {
    engine::log::Error(e.what());
    std::fprintf(stderr, "jianxiu: %s\n", e.what());
    return 1;
  }
}
