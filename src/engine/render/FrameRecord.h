// The record of a frame: every triangle and clip a frame's graphics drew, kept as commands with the
// pixels each can touch, so that two frames can be compared and only the pixels that differ drawn again.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/render/DrawContext.h"

namespace engine {

// Output pixels [X0, X1) × [Y0, Y1), y down.
struct PixelBox {
  int X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;
  bool Empty() const { return X1 <= X0 || Y1 <= Y0; }
  long long Area() const { return Empty() ? 0 : static_cast<long long>(X1 - X0) * (Y1 - Y0); }
  PixelBox Intersect(const PixelBox& o) const;
  // The smallest box holding both (an empty one adds nothing).
  PixelBox Union(const PixelBox& o) const;
  bool Overlaps(const PixelBox& o) const { return !Intersect(o).Empty(); }
  bool operator==(const PixelBox&) const = default;
};

class FrameRecord final : public DrawContext {
 public:
  // Starts an empty record of a `width` × `height` frame cleared to `clear`, world units mapped to
  // pixels by `worldToPixel`.
  void Begin(const Mat3& worldToPixel, int width, int height, Color clear);
  void DrawTriangles(Texture* texture, const DrawVertex* vertices, int vertexCount, const int* indices,
                     int indexCount) override;
  void PushClip(const Rect& worldRect) override;
  void PopClip() override;
  // Closes clips left open (logged), so the record replays balanced.
  void End();

  // Draws the record into `ctx`, in order, from command `from` (a cover or the end of the underlay:
  // no clip is open there).
  void Replay(DrawContext& ctx, size_t from = 0) const;
  // Draws only what touches `area` into `ctx`, inside `area` as the outermost clip: the pixels of
  // `area` come out as a whole replay draws them.
  void Replay(DrawContext& ctx, const PixelBox& area, size_t from = 0) const;
  // Draws commands [from, to) whole (to: past the end of the underlay).
  void ReplayRange(DrawContext& ctx, size_t from, size_t to) const;

  // The layers of a frame. Everything drawn before the last cover (an opaque draw over the whole frame,
  // outside any clip) is hidden by it: drawing starts at the cover. The underlay is what lies under the
  // last dim after that cover (a draw of one translucent plain colour over the whole frame, outside any
  // clip), the dim included: [FirstVisible(), UnderlayEnd()); UnderlayEnd() is FirstVisible() without one.
  size_t FirstVisible() const { return _Cover; }
  size_t UnderlayEnd() const { return _DimEnd; }
  // A hash of what commands [from, to) draw and of the frame's size, camera and clear colour, to tell
  // whether the underlay changed.
  uint64_t HashRange(size_t from, size_t to) const;

  // True when a frame of `previous` can be brought up to this one in place: same size, camera and clear.
  bool Continues(const FrameRecord& previous) const;
  // The pixels that may differ between the frame `previous` recorded and this one (assuming it
  // continues that frame): the old and new places of what was added, removed, changed or reordered.
  // Boxes may overlap; empty when both frames draw the same.
  std::vector<PixelBox> DamageSince(const FrameRecord& previous) const;
  // A few boxes covering every box of `boxes`: overlapping ones merged, then the closest pairs until
  // at most `maxBoxes` are left.
  static std::vector<PixelBox> Coalesce(std::vector<PixelBox> boxes, size_t maxBoxes);

  PixelBox Whole() const { return {0, 0, _Width, _Height}; }
  const Mat3& WorldToPixel() const { return _WorldToPixel; }
  Color ClearColor() const { return _Clear; }
  // The world rectangle a pixel box covers, for clipping through a DrawContext.
  Rect ToWorld(const PixelBox& box) const;
  size_t CommandCount() const { return _Commands.size(); }
  size_t Position() const override { return _Commands.size(); }

 private:
  enum class Kind : uint8_t { Triangles, Push, Pop };
  struct Command {
    Kind Type;
    Texture* Tex = nullptr;
    uint32_t FirstVertex = 0, VertexCount = 0, FirstIndex = 0, IndexCount = 0;
    Rect Clip;         // Push: the world rectangle asked for
    PixelBox Bounds;   // Triangles: every pixel it may touch, inside its clip; empty: it draws nothing
    uint64_t Hash = 0; // Triangles: picture, vertices, indices and clip
  };
  enum class Layer : uint8_t { None, Cover, Dim };
  // Whether a draw over the whole frame hides what lies below (Cover) or dims it evenly (Dim).
  Layer FullFrameLayer(Texture* texture, const DrawVertex* vertices, int vertexCount, const int* indices,
                       int indexCount) const;
  // A world rectangle as the batch turns it into a scissor: corners rounded to the nearest pixel.
  PixelBox ClipPixels(const Rect& worldRect) const;
  PixelBox CurrentClip() const { return _Clips.empty() ? Whole() : _Clips.back(); }

  std::vector<Command> _Commands;
  std::vector<DrawVertex> _Vertices;
  std::vector<int> _Indices;
  std::vector<PixelBox> _Clips;
  size_t _Cover = 0, _DimEnd = 0;
  Mat3 _WorldToPixel;
  int _Width = 0, _Height = 0;
  Color _Clear;
};

}  // namespace engine
