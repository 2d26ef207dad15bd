// Driver warm-up: a software GL driver (llvmpipe) compiles a shader variant, on the thread that draws,
// the first time it meets a combination of draw state (blend mode, source format, filtering, whether a
// texture's sides are powers of two, the target's format). Met first on a screen's opening, those
// compiles were a third of its first frame. This draws one tiny throwaway draw of each kind the
// renderer issues into a scratch target, a few a frame while the game idles, so the variants are there
// before any screen needs them. Nothing of it reaches the output.
#pragma once
#include <cstddef>

struct SDL_Renderer;

namespace engine {

class DriverWarmUp {
 public:
  // Every kind, in the order they are drawn; tests and the benchmark walk it.
  static size_t KindCount();
  // Draws the next kinds into a scratch target until `budgetMs` of this call is spent (always at
  // least one), puts the renderer's target, clip and draw blend mode back as they were, and returns
  // true once every kind has been drawn. The renderer must be between frames.
  bool Step(SDL_Renderer* renderer, double budgetMs);
  bool Done() const { return _Next >= KindCount(); }
  size_t Drawn() const { return _Next; }

 private:
  size_t _Next = 0;
};

}  // namespace engine
