// Recording a frame's draws and comparing two records: what changed is found by matching equal
// draws between the frames, whatever drew them, so no graphic has to report its own changes.
#include "engine/render/FrameRecord.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "engine/core/Log.h"

namespace engine {
namespace {

// 64-bit mixing of words (the finaliser of SplitMix64): enough to tell draws apart, far cheaper than
// drawing them.
struct Hasher {
  uint64_t State = 0x243F6A8885A308D3ull;
  void Add(uint64_t v) {
    uint64_t z = State ^ (v + 0x9E3779B97F4A7C15ull + (State << 6) + (State >> 2));
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    State = z ^ (z >> 31);
  }
  void Add(float a, float b) {
    uint32_t x, y;
    std::memcpy(&x, &a, 4);
    std::memcpy(&y, &b, 4);
    Add(static_cast<uint64_t>(x) << 32 | y);
  }
};

}  // namespace

PixelBox PixelBox::Intersect(const PixelBox& o) const {
  PixelBox r{std::max(X0, o.X0), std::max(Y0, o.Y0), std::min(X1, o.X1), std::min(Y1, o.Y1)};
  return r.Empty() ? PixelBox{} : r;
}

PixelBox PixelBox::Union(const PixelBox& o) const {
  if (Empty()) return o;
  if (o.Empty()) return *this;
  return {std::min(X0, o.X0), std::min(Y0, o.Y0), std::max(X1, o.X1), std::max(Y1, o.Y1)};
}

void FrameRecord::Begin(const Mat3& worldToPixel, int width, int height, Color clear) {
  _Commands.clear();
  _Vertices.clear();
  _Indices.clear();
  _Clips.clear();
  _Cover = _DimEnd = 0;
  _WorldToPixel = worldToPixel;
  _Width = width;
  _Height = height;
  _Clear = clear;
}

PixelBox FrameRecord::ClipPixels(const Rect& worldRect) const {
  const Vec2 a = _WorldToPixel.Apply(worldRect.Min()), b = _WorldToPixel.Apply(worldRect.Max());
  return {static_cast<int>(std::lround(std::min(a.X, b.X))), static_cast<int>(std::lround(std::min(a.Y, b.Y))),
          static_cast<int>(std::lround(std::max(a.X, b.X))), static_cast<int>(std::lround(std::max(a.Y, b.Y)))};
}

void FrameRecord::DrawTriangles(Texture* texture, const DrawVertex* vertices, int vertexCount, const int* indices,
                                int indexCount) {
  if (vertexCount <= 0 || indexCount <= 0) return;
  for (int i = 0; i < indexCount; ++i)
    if (indices[i] < 0 || indices[i] >= vertexCount) {
      log::Error("renderer: triangle index out of range; the draw is dropped");
      return;
    }
  Command c{Kind::Triangles};
  c.Tex = texture;
  c.FirstVertex = static_cast<uint32_t>(_Vertices.size());
  c.VertexCount = static_cast<uint32_t>(vertexCount);
  c.FirstIndex = static_cast<uint32_t>(_Indices.size());
  c.IndexCount = static_cast<uint32_t>(indexCount);
  Hasher h;
  h.Add(texture ? texture->Serial() : 0);
  float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
  for (int i = 0; i < vertexCount; ++i) {
    const DrawVertex& v = vertices[i];
    _Vertices.push_back(v);
    h.Add(v.Pos.X, v.Pos.Y);
    h.Add(v.Col.R, v.Col.G);
    h.Add(v.Col.B, v.Col.A);
    h.Add(v.Uv.X, v.Uv.Y);
    const Vec2 p = _WorldToPixel.Apply(v.Pos);
    x0 = std::min(x0, p.X);
    y0 = std::min(y0, p.Y);
    x1 = std::max(x1, p.X);
    y1 = std::max(y1, p.Y);
  }
  for (int i = 0; i < indexCount; ++i) {
    _Indices.push_back(indices[i]);
    h.Add(static_cast<uint64_t>(indices[i]));
  }
  const PixelBox clip = CurrentClip();
  h.Add(static_cast<uint64_t>(static_cast<uint32_t>(clip.X0)) << 32 | static_cast<uint32_t>(clip.Y0));
  h.Add(static_cast<uint64_t>(static_cast<uint32_t>(clip.X1)) << 32 | static_cast<uint32_t>(clip.Y1));
  c.Hash = h.State;
  // A pixel is drawn when its centre lies inside a triangle; a pixel of margin keeps every such pixel
  // inside the box whatever the rounding of the rasteriser. Far-off or broken coordinates are clamped
  // to the frame before they are turned into integers.
  const auto lo = [](float v, int limit) { return std::isfinite(v) ? static_cast<int>(std::clamp(std::floor(v) - 1.0f, -1.0f, static_cast<float>(limit))) : 0; };
  const auto hi = [](float v, int limit) { return std::isfinite(v) ? static_cast<int>(std::clamp(std::ceil(v) + 1.0f, 0.0f, static_cast<float>(limit) + 1)) : limit; };
  c.Bounds = PixelBox{lo(x0, _Width), lo(y0, _Height), hi(x1, _Width), hi(y1, _Height)}.Intersect(clip);
  if (_Clips.empty() && c.Bounds == Whole()) switch (FullFrameLayer(texture, vertices, vertexCount, indices, indexCount)) {
      case Layer::Cover: _Cover = _DimEnd = _Commands.size(); break;
      case Layer::Dim: _DimEnd = _Commands.size() + 1; break;
      case Layer::None: break;
    }
  _Commands.push_back(c);
}

FrameRecord::Layer FrameRecord::FullFrameLayer(Texture* texture, const DrawVertex* vertices, int vertexCount,
                                               const int* indices, int indexCount) const {
  // One rectangle: four corners on the frame's edges or beyond, two triangles that tile it.
  if (vertexCount != 4 || indexCount != 6) return Layer::None;
  Vec2 p[4];
  float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
  for (int i = 0; i < 4; ++i) {
    p[i] = _WorldToPixel.Apply(vertices[i].Pos);
    x0 = std::min(x0, p[i].X);
    y0 = std::min(y0, p[i].Y);
    x1 = std::max(x1, p[i].X);
    y1 = std::max(y1, p[i].Y);
  }
  if (x0 > 0 || y0 > 0 || x1 < static_cast<float>(_Width) || y1 < static_cast<float>(_Height)) return Layer::None;
  for (const Vec2& v : p)
    if ((v.X != x0 && v.X != x1) || (v.Y != y0 && v.Y != y1)) return Layer::None;
  float area = 0;
  for (int t = 0; t < 6; t += 3) {
    const Vec2 a = p[indices[t]], b = p[indices[t + 1]], c = p[indices[t + 2]];
    area += std::fabs((b.X - a.X) * (c.Y - a.Y) - (c.X - a.X) * (b.Y - a.Y)) / 2;
  }
  const float box = (x1 - x0) * (y1 - y0);
  if (std::fabs(area - box) > box * 1e-5f) return Layer::None;
  const bool solid = !texture || texture->Solid();
  const Color tint = texture && solid ? texture->SolidColor() : Color::White();
  const Color first = vertices[0].Col * tint;
  // A picture that lost its pixels draws nothing, so it hides nothing either.
  bool opaque = !texture || (texture->Opaque() && !texture->Lost()), uniform = true;
  for (int i = 0; i < 4; ++i) {
    const Color col = vertices[i].Col * tint;
    opaque = opaque && col.A8() == 255;
    uniform = uniform && col.R8() == first.R8() && col.G8() == first.G8() && col.B8() == first.B8() &&
              col.A8() == first.A8();
  }
  if (opaque) return Layer::Cover;
  return solid && uniform && first.A8() > 0 ? Layer::Dim : Layer::None;
}

uint64_t FrameRecord::HashRange(size_t from, size_t to) const {
  Hasher h;
  const Mat3& m = _WorldToPixel;
  h.Add(static_cast<uint64_t>(static_cast<uint32_t>(_Width)) << 32 | static_cast<uint32_t>(_Height));
  h.Add(m.A, m.B), h.Add(m.C, m.D), h.Add(m.Tx, m.Ty);
  h.Add(_Clear.R, _Clear.G), h.Add(_Clear.B, _Clear.A);
  for (size_t i = from; i < std::min(to, _Commands.size()); ++i) {
    const Command& c = _Commands[i];
    h.Add(static_cast<uint64_t>(c.Type));
    if (c.Type == Kind::Triangles) h.Add(c.Hash);
    else if (c.Type == Kind::Push) h.Add(c.Clip.X, c.Clip.Y), h.Add(c.Clip.W, c.Clip.H);
  }
  return h.State;
}

void FrameRecord::PushClip(const Rect& worldRect) {
  Command c{Kind::Push};
  c.Clip = worldRect;
  _Commands.push_back(c);
  _Clips.push_back(ClipPixels(worldRect).Intersect(CurrentClip()));
}

void FrameRecord::PopClip() {
  if (_Clips.empty()) {
    log::Error("renderer: PopClip without PushClip");
    return;
  }
  _Clips.pop_back();
  _Commands.push_back(Command{Kind::Pop});
}

void FrameRecord::End() {
  if (!_Clips.empty()) log::Warning("renderer: a frame ended with clips still pushed");
  while (!_Clips.empty()) {
    _Clips.pop_back();
    _Commands.push_back(Command{Kind::Pop});
  }
}

void FrameRecord::Replay(DrawContext& ctx, size_t from) const { ReplayRange(ctx, from, _Commands.size()); }

void FrameRecord::ReplayRange(DrawContext& ctx, size_t from, size_t to) const {
  for (size_t i = from; i < std::min(to, _Commands.size()); ++i) switch (const Command& c = _Commands[i]; c.Type) {
      case Kind::Triangles:
        ctx.DrawTriangles(c.Tex, _Vertices.data() + c.FirstVertex, static_cast<int>(c.VertexCount),
                          _Indices.data() + c.FirstIndex, static_cast<int>(c.IndexCount));
        break;
      case Kind::Push: ctx.PushClip(c.Clip); break;
      case Kind::Pop: ctx.PopClip(); break;
    }
}

void FrameRecord::Replay(DrawContext& ctx, const PixelBox& area, size_t from) const {
  ctx.PushClip(ToWorld(area));
  for (size_t i = from; i < _Commands.size(); ++i) switch (const Command& c = _Commands[i]; c.Type) {
      case Kind::Triangles:
        // What lies wholly outside the area cannot change its pixels.
        if (c.Bounds.Overlaps(area))
          ctx.DrawTriangles(c.Tex, _Vertices.data() + c.FirstVertex, static_cast<int>(c.VertexCount),
                            _Indices.data() + c.FirstIndex, static_cast<int>(c.IndexCount));
        break;
      case Kind::Push: ctx.PushClip(c.Clip); break;
      case Kind::Pop: ctx.PopClip(); break;
    }
  ctx.PopClip();
}

Rect FrameRecord::ToWorld(const PixelBox& box) const {
  const Mat3 inverse = _WorldToPixel.Inverse();
  const Vec2 a = inverse.Apply({static_cast<float>(box.X0), static_cast<float>(box.Y0)});
  const Vec2 b = inverse.Apply({static_cast<float>(box.X1), static_cast<float>(box.Y1)});
  return {std::min(a.X, b.X), std::min(a.Y, b.Y), std::fabs(b.X - a.X), std::fabs(b.Y - a.Y)};
}

bool FrameRecord::Continues(const FrameRecord& previous) const {
  const Mat3& a = _WorldToPixel;
  const Mat3& b = previous._WorldToPixel;
  return _Width == previous._Width && _Height == previous._Height && _Clear == previous._Clear && a.A == b.A &&
         a.B == b.B && a.C == b.C && a.D == b.D && a.Tx == b.Tx && a.Ty == b.Ty;
}

std::vector<PixelBox> FrameRecord::DamageSince(const FrameRecord& previous) const {
  // A pixel keeps its colour when the draws that touch it are the same, in the same order, in both
  // frames. Equal draws are paired in order of appearance; a draw without a partner damages its box.
  // Of the pairs, the longest run whose old order is kept stays; every other pair was reordered
  // against it and damages its box too.
  std::unordered_map<uint64_t, std::vector<uint32_t>> oldByHash;
  oldByHash.reserve(previous._Commands.size());
  // What a cover hides cannot change a pixel: only the draws from each frame's cover on count.
  for (uint32_t i = static_cast<uint32_t>(previous._Cover); i < previous._Commands.size(); ++i) {
    const Command& c = previous._Commands[i];
    if (c.Type == Kind::Triangles && !c.Bounds.Empty()) oldByHash[c.Hash].push_back(i);
  }
  std::unordered_map<uint64_t, size_t> taken;
  std::vector<char> oldPaired(previous._Commands.size(), 0);
  std::vector<PixelBox> damage;
  struct Pair {
    uint32_t Old, New;
  };
  std::vector<Pair> pairs;
  for (uint32_t i = static_cast<uint32_t>(_Cover); i < _Commands.size(); ++i) {
    const Command& c = _Commands[i];
    if (c.Type != Kind::Triangles || c.Bounds.Empty()) continue;
    auto it = oldByHash.find(c.Hash);
    size_t& next = taken[c.Hash];
    if (it == oldByHash.end() || next >= it->second.size()) {
      damage.push_back(c.Bounds);
      continue;
    }
    const uint32_t old = it->second[next++];
    oldPaired[old] = 1;
    pairs.push_back({old, i});
  }
  for (uint32_t i = static_cast<uint32_t>(previous._Cover); i < previous._Commands.size(); ++i) {
    const Command& c = previous._Commands[i];
    if (c.Type == Kind::Triangles && !c.Bounds.Empty() && !oldPaired[i]) damage.push_back(c.Bounds);
  }

  // Longest increasing run of old positions over the pairs in new order (patience sorting).
  std::vector<size_t> tails;                    // pair index ending the best run of each length
  std::vector<size_t> before(pairs.size(), SIZE_MAX);
  for (size_t p = 0; p < pairs.size(); ++p) {
    auto pos = std::lower_bound(tails.begin(), tails.end(), pairs[p].Old,
                                [&](size_t t, uint32_t old) { return pairs[t].Old < old; });
    if (pos != tails.begin()) before[p] = *(pos - 1);
    if (pos == tails.end()) tails.push_back(p);
    else *pos = p;
  }
  std::vector<char> kept(pairs.size(), 0);
  for (size_t p = tails.empty() ? SIZE_MAX : tails.back(); p != SIZE_MAX; p = before[p]) kept[p] = 1;
  for (size_t p = 0; p < pairs.size(); ++p)
    if (!kept[p]) damage.push_back(_Commands[pairs[p].New].Bounds);
  return damage;
}

std::vector<PixelBox> FrameRecord::Coalesce(std::vector<PixelBox> boxes, size_t maxBoxes) {
  std::erase_if(boxes, [](const PixelBox& b) { return b.Empty(); });
  // Merging two boxes that overlap never draws much more than drawing both would.
  for (bool merged = true; merged;) {
    merged = false;
    for (size_t i = 0; i < boxes.size() && !merged; ++i)
      for (size_t j = i + 1; j < boxes.size(); ++j)
        if (boxes[i].Overlaps(boxes[j]) || boxes[i].Union(boxes[j]).Area() <= boxes[i].Area() + boxes[j].Area()) {
          boxes[i] = boxes[i].Union(boxes[j]);
          boxes.erase(boxes.begin() + static_cast<long>(j));
          merged = true;
          break;
        }
  }
  // Each box costs a pass over the record: beyond a few, join the pair that grows least.
  const size_t limit = std::max<size_t>(1, maxBoxes);
  while (boxes.size() > limit) {
    size_t bi = 0, bj = 1;
    long long best = -1;
    for (size_t i = 0; i < boxes.size(); ++i)
      for (size_t j = i + 1; j < boxes.size(); ++j) {
        const long long growth = boxes[i].Union(boxes[j]).Area() - boxes[i].Area() - boxes[j].Area();
        if (best < 0 || growth < best) {
          best = growth;
          bi = i;
          bj = j;
        }
      }
    boxes[bi] = boxes[bi].Union(boxes[bj]);
    boxes.erase(boxes.begin() + static_cast<long>(bj));
  }
  return boxes;
}

}  // namespace engine
