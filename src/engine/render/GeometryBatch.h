// The renderer's draw context: maps world units to pixels and gathers consecutive triangles of one
// texture and blend mode into one SDL_RenderGeometry call; clip changes end a batch. Opaque triangles
// (an opaque picture or plain colour with every vertex at full alpha) draw without blending.
#pragma once
#include <SDL.h>

#include <algorithm>
#include <vector>

#include "engine/render/DrawContext.h"

namespace engine {

struct BatchStats {
  int DrawCalls = 0;   // SDL_RenderGeometry calls
  int Triangles = 0;
  int OpaqueTriangles = 0;  // of them, drawn without blending
  int NearestTriangles = 0;  // of them, sampled nearest (texel for pixel)
  // Pixels covered by the triangles (before clipping), blended and not: what a frame costs llvmpipe.
  double BlendedFill = 0, OpaqueFill = 0;
  void Add(const BatchStats& o) {
    DrawCalls += o.DrawCalls;
    Triangles += o.Triangles;
    OpaqueTriangles += o.OpaqueTriangles;
    NearestTriangles += o.NearestTriangles;
    BlendedFill += o.BlendedFill;
    OpaqueFill += o.OpaqueFill;
  }
};

class GeometryBatch final : public DrawContext {
 public:
  // Output pixels [X0, X1) × [Y0, Y1) that draw number `Draw` of a pass (counted from Begin) writes
  // without blending: nothing drawn before it shows there.
  struct Occluder {
    int X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;
    int Draw = 0;
    long long Area() const { return static_cast<long long>(X1 - X0) * (Y1 - Y0); }
    // Calls `part(x0, y0, x1, y1)` for each piece of the box [x0, x1) × [y0, y1) this leaves uncovered:
    // the box itself when they do not meet, else the bands above and below it and the parts left and
    // right of it, at most four.
    template <class T, class Part>
    void Cut(T x0, T y0, T x1, T y1, Part&& part) const {
      const T ox0 = std::max(x0, static_cast<T>(X0)), ox1 = std::min(x1, static_cast<T>(X1));
      const T oy0 = std::max(y0, static_cast<T>(Y0)), oy1 = std::min(y1, static_cast<T>(Y1));
      if (ox1 <= ox0 || oy1 <= oy0) {
        part(x0, y0, x1, y1);
        return;
      }
      if (oy0 > y0) part(x0, y0, x1, oy0);
      if (oy1 < y1) part(x0, oy1, x1, y1);
      if (ox0 > x0) part(x0, oy0, ox0, oy1);
      if (ox1 < x1) part(ox1, oy0, x1, oy1);
    }
  };
  // The most occluders a pass keeps (the largest): each costs every draw under it a few cuts.
  static constexpr size_t MaxOccluders = 16;
  // Starts collecting for `renderer` with `worldToPixel` mapping world units to pixels of an output
  // `width` × `height`; resets clips and statistics.
  void Begin(SDL_Renderer* renderer, const Mat3& worldToPixel, int width, int height);
  void DrawTriangles(Texture* texture, const DrawVertex* vertices, int vertexCount, const int* indices,
                     int indexCount) override;
  void PushClip(const Rect& worldRect) override;
  void PopClip() override;
  // Starts a pass over the same draws that draws nothing and notes where each will write without
  // blending (with the savings on); EndScan gives the largest of those places. Begin then SetOccluders
  // with them, and the drawing pass leaves out of every draw what a later one overwrites.
  void BeginScan(SDL_Renderer* renderer, const Mat3& worldToPixel, int width, int height);
  std::vector<Occluder> EndScan();
  void SetOccluders(std::vector<Occluder> occluders) { _Occluders = std::move(occluders); }
  // Sends what is gathered to SDL; the frame goes on afterwards.
  void Flush();
  // Flushes and clears the clip; unbalanced PushClip calls are logged.
  void End();
  const BatchStats& Stats() const { return _Stats; }
  // Whether pictures draw the cheapest way that gives the same pixels (the default): opaque middles
  // without blending, clear ground not at all, texel for pixel with nearest sampling.
  bool FillSavings = true;
  // Draws with as few kinds of draw as give the same pixels: llvmpipe compiles a shader for each kind
  // (blending, filtering, texture or not) the first time it is drawn, on the drawing thread, and a
  // renderer's first frame is on the way to the first interactive frame. Only a picture drawn texel
  // for pixel without blending (a background) keeps its kind; everything else draws blended and
  // filtered, which for an opaque draw or texel centres are the same pixels.
  bool FewerKinds = false;

 private:
  void ApplyClip();
  // Appends triangles to the batch (`tint` multiplied into their colours; positions in world units, or
  // already in output pixels), flushing first when the texture or blending changes.
  void Append(SDL_Texture* texture, SDL_BlendMode blend, const DrawVertex* vertices, int vertexCount,
              const int* indices, int indexCount, Color tint, bool inPixels, bool nearest);
  // True for one quad that puts each texel of its picture on one whole output pixel.
  bool PixelForPixel(const Texture& texture, const DrawVertex* vertices, int vertexCount, const int* indices,
                     int indexCount) const;
  // Draws a draw made of upright rectangles in parts: for a picture with transparency the middles that
  // lie in its opaque box without blending, the rest blended, its clear ground not at all; for any such
  // draw, nothing of what a later draw overwrites (scanning: notes its unblended parts instead). False
  // (nothing drawn) when the draw is not of that kind or would be drawn whole anyway.
  bool DrawCells(const Texture* texture, SDL_Texture* sdlTexture, const DrawVertex* vertices, int vertexCount,
                 const int* indices, int indexCount, bool opaque, Color tint, bool nearest, int draw);

  SDL_Renderer* _Renderer = nullptr;
  SDL_Renderer* _KindOf = nullptr;  // the renderer _Software was read from
  bool _Software = false;
  Mat3 _WorldToPixel;
  int _Width = 0, _Height = 0;
  SDL_Texture* _Texture = nullptr;  // of the gathered triangles
  SDL_BlendMode _Blend = SDL_BLENDMODE_BLEND;
  bool _Nearest = false;            // sampled nearest: texel for pixel
  std::vector<SDL_Vertex> _Vertices;
  std::vector<int> _Indices;
  std::vector<SDL_Rect> _Clips;     // pixels, each already inside the one below it
  struct Cell {
    Vec2 P0, P1, T0, T1;  // opposite corners on the output and in the picture
  };
  std::vector<Cell> _Cells;                  // scratch of SplitOpaque
  std::vector<DrawVertex> _Plain, _Middles;  // in output pixels
  std::vector<int> _SplitIndices;
  bool _Scanning = false;
  int _DrawCount = 0;                 // DrawTriangles calls since Begin
  std::vector<Occluder> _Occluders;   // scanning: found; drawing: those to leave out
  std::vector<Occluder> _Holes;       // scratch: the occluders over the current draw
  // A rectangle of a draw in output pixels, [X0, X1) × [Y0, Y1); cut around an occluder (whose edges
  // are whole pixels) each pixel of it lies in one piece or under the occluder.
  struct Piece {
    float X0, Y0, X1, Y1;
  };
  std::vector<Piece> _Pieces, _PiecesNext;  // scratch of DrawCells, kept so a frame's draws allocate none
  BatchStats _Stats;
};

}  // namespace engine
