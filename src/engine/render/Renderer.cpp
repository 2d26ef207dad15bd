// The frame path shared by the window and the headless output: scene into a target texture, then the
// composition with the post effects onto the output, where screenshots read it back.
#include "engine/render/Renderer.h"

#include <SDL_image.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/backend/GlPostPass.h"
#include "engine/render/backend/RenderBackend.h"

namespace engine {

PixelImage::Rgba PixelImage::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= Width || y >= Height) return {};
  const size_t i = (static_cast<size_t>(y) * Width + x) * 4;
  return {Bytes[i], Bytes[i + 1], Bytes[i + 2], Bytes[i + 3]};
}

std::unique_ptr<Renderer> Renderer::CreateWindowed(const std::string& title, int width, int height) {
  auto backend = CreateWindowBackend(title, width, height);
  if (!backend) return nullptr;
  log::Info("renderer: window on " + backend->Name());
  std::unique_ptr<Renderer> renderer(new Renderer(std::move(backend)));
  // A window shows frames for as long as the game runs: it draws only what changed.
  renderer->_Partial = true;
  return renderer;
}

std::unique_ptr<Renderer> Renderer::CreateHeadless(int width, int height) {
  auto backend = CreateOffscreenBackend(width, height);
  if (!backend) return nullptr;
  log::Info("renderer: headless on " + backend->Name());
  return std::unique_ptr<Renderer>(new Renderer(std::move(backend)));
}

Renderer::Renderer(std::unique_ptr<RenderBackend> backend) : _Backend(std::move(backend)) {}

Renderer::~Renderer() {
  // The frame target belongs to the SDL renderer, which the backend destroys after this.
  if (_Frame) SDL_DestroyTexture(_Frame);
  if (_Underlay) SDL_DestroyTexture(_Underlay);
}

int Renderer::OutputWidth() const {
  int w = 0, h = 0;
  _Backend->OutputSize(w, h);
  return w;
}

int Renderer::OutputHeight() const {
  int w = 0, h = 0;
  _Backend->OutputSize(w, h);
  return h;
}

bool Renderer::Resize(int width, int height) { return _Backend->Resize(width, height); }
const std::string& Renderer::BackendName() const { return _Backend->Name(); }
bool Renderer::IsSoftware() const { return _Backend->IsSoftware(); }
SDL_Renderer* Renderer::Sdl() const { return _Backend->Sdl(); }
SDL_Window* Renderer::Window() const { return _Backend->Window(); }

bool Renderer::EnsureFrameTarget(int width, int height) {
  if (_Frame && width == _FrameWidth && height == _FrameHeight) return true;
  if (_Frame) SDL_DestroyTexture(_Frame);
  _Frame = SDL_CreateTexture(Sdl(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
  _FrameWidth = _Frame ? width : 0;
  _FrameHeight = _Frame ? height : 0;
  if (!_Frame) {
    log::Error(std::string("renderer: cannot create the frame target: ") + SDL_GetError());
    return false;
  }
  SDL_SetTextureScaleMode(_Frame, SDL_ScaleModeLinear);
  return true;
}

DrawContext& Renderer::BeginFrame(const Mat3& worldToPixel, Color clear) {
  if (_InFrame) {
    log::Warning("renderer: BeginFrame while a frame is open; the open frame is dropped");
    if (!_Recording) _Batch.End();
  }
  const int width = std::max(1, OutputWidth()), height = std::max(1, OutputHeight());
  _InFrame = true;
  // A frame is drawn once it is known what changed, what is hidden and what lies under a dim: first it
  // is only recorded.
  _Recording = EnsureFrameTarget(width, height);
  if (_Recording) {
    _Record.Begin(worldToPixel, width, height, clear);
    return _Record;
  }
  SDL_Renderer* r = Sdl();
  // Without a frame target (out of memory) the scene goes straight to the output, unaffected by effects.
  SDL_SetRenderTarget(r, EnsureFrameTarget(width, height) ? _Frame : _Backend->Output());
  SDL_RenderSetClipRect(r, nullptr);
  SDL_SetRenderDrawColor(r, clear.R8(), clear.G8(), clear.B8(), 255);
  SDL_RenderClear(r);
  _Batch.Begin(r, worldToPixel, width, height);
  return _Batch;
}

void Renderer::EndFrame(const PostSettings& post) {
  if (!_InFrame) {
    log::Error("renderer: EndFrame without BeginFrame");
    return;
  }
  _InFrame = false;
  _HasFrame = true;
  if (!_Recording) {
    _Batch.End();
    _Stats = _Batch.Stats();
    _LastPost = post;
    _Changed = true;
    _RecordValid = false;  // the frame target went to the output or holds a frame drawn past the record
    _TargetCurrent = false;
    _LastRecorded = false;
    _Damage.assign(1, PixelBox{0, 0, OutputWidth(), OutputHeight()});
    Compose(post);
    return;
  }
  _Record.End();
  const PixelBox whole = _Record.Whole();
  // The effects are applied when the frame target is composed onto the output, so the scene in the
  // target is brought up to date in part under them too; only the composition is paid in full.
  bool full = !_Partial || !_RecordValid || !_Record.Continues(_LastRecord);
  std::vector<PixelBox> damage;
  if (!full) {
    damage = _Record.DamageSince(_LastRecord);
    long long area = 0;
    for (const PixelBox& b : damage) area += b.Area();
    // Each box is one more pass over the record: when most of the frame changed, one whole pass is cheaper.
    constexpr size_t MaxBoxes = 6, MaxRawBoxes = 256;
    if (damage.size() > MaxRawBoxes || area > 2 * whole.Area()) {
      full = true;
    } else {
      damage = FrameRecord::Coalesce(std::move(damage), MaxBoxes);
      area = 0;
      for (PixelBox& b : damage) {
        b = b.Intersect(whole);
        area += b.Area();
      }
      std::erase_if(damage, [](const PixelBox& b) { return b.Empty(); });
      full = area * 5 > whole.Area() * 3;
    }
  }
  // In a run of frames drawn whole that no effect reads (a scroll, a screen sliding in) each goes
  // straight onto the output, saving the copy of the target, about a third of such a frame. The first
  // of a run still goes into the target, so a lone whole frame (a screen opening) leaves it up to
  // date. After a run the target lags behind: the next frame that draws anything, or that the effects
  // must read, is drawn whole into it again, and partial frames go on from there.
  const bool postChanged = !(post == _LastPost);
  bool catchUp = false;
  if (!full && !_TargetCurrent && (!damage.empty() || postChanged)) full = catchUp = true;
  const bool intoOutput = _Partial && full && !catchUp && _LastWhole && !post.Any();
  if (full) damage.assign(1, whole);
  DrawDamage(_Record, intoOutput ? _Backend->Output() : _Frame, damage, full);
  if (full) _TargetCurrent = !intoOutput;
  if (!damage.empty()) _LastWhole = full && !catchUp;
  std::swap(_Record, _LastRecord);
  _LastRecorded = true;
  // Without partial redraw the frame target may be handed to the output: it keeps nothing.
  _RecordValid = _Partial;
  _Damage = std::move(damage);
  // The same scene under other effects (a hit's curve moving on) is still a new frame on the output.
  _Changed = !_Damage.empty() || postChanged;
  _LastPost = post;
  if (_Changed && !intoOutput) Compose(post);
  else SDL_SetRenderTarget(Sdl(), _Backend->Output());
}

void Renderer::DrawDamage(const FrameRecord& record, SDL_Texture* target, const std::vector<PixelBox>& boxes,
                          bool whole) {
  SDL_Renderer* r = Sdl();
  const Color clear = record.ClearColor();
  const int width = record.Whole().X1, height = record.Whole().Y1;
  _Stats = {};
  // What the last cover hides is not drawn; what lies under a dim comes from its picture when cached.
  // Only the frame being finished has its underlay cached (a read-back redraws the last one without).
  _Batch.FewerKinds = !_Drawn && !boxes.empty();
  if (!boxes.empty()) _Drawn = true;
  _UnderlayUsed = &record == &_Record && !boxes.empty() && PrepareUnderlay();
  const size_t from = _UnderlayUsed ? record.UnderlayEnd() : record.FirstVisible();
  SDL_SetRenderTarget(r, target);
  const auto replay = [&](const PixelBox& box) {
    if (whole) record.Replay(_Batch, from);
    else record.Replay(_Batch, box, from);
  };
  std::vector<GeometryBatch::Occluder> occluders;
  for (const PixelBox& box : boxes) {
    // Where later draws write without blending, nothing drawn before them needs to be.
    occluders.clear();
    if (_Batch.FillSavings) {
      _Batch.BeginScan(r, record.WorldToPixel(), width, height);
      replay(box);
      occluders = _Batch.EndScan();
    }
    SDL_RenderSetClipRect(r, nullptr);
    const SDL_Rect rect{box.X0, box.Y0, box.X1 - box.X0, box.Y1 - box.Y0};
    if (_UnderlayUsed) {
      // An exact copy: opaque, pixel for pixel; of what the frame's own draws leave uncovered.
      SDL_SetTextureBlendMode(_Underlay, SDL_BLENDMODE_NONE);
      SDL_SetTextureScaleMode(_Underlay, SDL_ScaleModeNearest);
      std::vector<SDL_Rect> parts{rect}, rest;
      for (const GeometryBatch::Occluder& o : occluders) {
        rest.clear();
        for (const SDL_Rect& p : parts)
          o.Cut(p.x, p.y, p.x + p.w, p.y + p.h, [&](int x0, int y0, int x1, int y1) { rest.push_back({x0, y0, x1 - x0, y1 - y0}); });
        parts.swap(rest);
      }
      for (const SDL_Rect& p : parts) {
        SDL_RenderCopy(r, _Underlay, &p, &p);
        _Stats.OpaqueFill += static_cast<double>(p.w) * p.h;
      }
    } else if (whole) {
      SDL_SetRenderDrawColor(r, clear.R8(), clear.G8(), clear.B8(), 255);
      SDL_RenderClear(r);
    } else {
      // Clearing ignores the clip: the box is painted over with the clear colour instead.
      SDL_SetRenderDrawColor(r, clear.R8(), clear.G8(), clear.B8(), 255);
      SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
      SDL_RenderFillRect(r, &rect);
    }
    _Batch.Begin(r, record.WorldToPixel(), width, height);
    _Batch.SetOccluders(occluders);
    replay(box);
    _Batch.End();
    _Stats.Add(_Batch.Stats());
  }
}

bool Renderer::PrepareUnderlay() {
  const size_t from = _Record.FirstVisible(), to = _Record.UnderlayEnd();
  SDL_Renderer* r = Sdl();
  if (to <= from) {
    // No dim: the cached picture goes, so a screen left open does not hold a frame's worth of memory.
    if (_Underlay) SDL_DestroyTexture(_Underlay);
    _Underlay = nullptr;
    _UnderlayReady = false;
    _UnderlaySeen = 0;
    return false;
  }
  const uint64_t key = _Record.HashRange(from, to);
  if (_UnderlayReady && key == _UnderlayKey) return true;
  // An underlay that changes every frame (something moving under the dim) is drawn straight; one that
  // stayed the same for two frames is likely to stay, and is drawn once more into its own target.
  const bool steady = key == _UnderlaySeen;
  _UnderlaySeen = key;
  if (!steady) return false;
  const int width = _Record.Whole().X1, height = _Record.Whole().Y1;
  if (!_Underlay || _UnderlayWidth != width || _UnderlayHeight != height) {
    if (_Underlay) SDL_DestroyTexture(_Underlay);
    _Underlay = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    _UnderlayWidth = _Underlay ? width : 0;
    _UnderlayHeight = _Underlay ? height : 0;
    _UnderlayReady = false;
    if (!_Underlay) {
      log::Warning(std::string("renderer: no target for the underlay, drawn every frame: ") + SDL_GetError());
      return false;
    }
  }
  SDL_SetRenderTarget(r, _Underlay);
  SDL_RenderSetClipRect(r, nullptr);
  const Color clear = _Record.ClearColor();
  SDL_SetRenderDrawColor(r, clear.R8(), clear.G8(), clear.B8(), 255);
  SDL_RenderClear(r);
  _Batch.Begin(r, _Record.WorldToPixel(), width, height);
  _Record.ReplayRange(_Batch, from, to);
  _Batch.End();
  _Stats.Add(_Batch.Stats());
  _UnderlayKey = key;
  _UnderlayReady = true;
  return true;
}

void Renderer::SetPartialRedraw(bool on) {
  if (_InFrame) {
    log::Error("renderer: partial redraw cannot change inside a frame");
    return;
  }
  _Partial = on;
  _RecordValid = false;
  _LastWhole = false;
}

PixelImage Renderer::ReadWholeRedraw() {
  if (!_LastRecorded || _InFrame) {
    log::Error("renderer: no recorded frame to redraw whole");
    return {};
  }
  SDL_Renderer* r = Sdl();
  const int width = _LastRecord.Whole().X1, height = _LastRecord.Whole().Y1;
  SDL_Texture* spare = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
  if (!spare) {
    log::Error(std::string("renderer: cannot create a spare target: ") + SDL_GetError());
    return {};
  }
  SDL_SetRenderTarget(r, spare);
  SDL_RenderSetClipRect(r, nullptr);
  const Color clear = _LastRecord.ClearColor();
  SDL_SetRenderDrawColor(r, clear.R8(), clear.G8(), clear.B8(), 255);
  SDL_RenderClear(r);
  const BatchStats stats = _Stats;
  _Batch.Begin(r, _LastRecord.WorldToPixel(), width, height);
  _LastRecord.Replay(_Batch);
  _Batch.End();
  _Stats = stats;
  PixelImage image = ReadTarget(spare, width, height);
  SDL_DestroyTexture(spare);
  SDL_SetRenderTarget(r, _Backend->Output());
  return image;
}

PixelImage Renderer::ReadTarget(SDL_Texture* target, int width, int height) {
  PixelImage image;
  SDL_SetRenderTarget(Sdl(), target);
  image.Width = width;
  image.Height = height;
  image.Bytes.resize(static_cast<size_t>(width) * height * 4);
  if (SDL_RenderReadPixels(Sdl(), nullptr, SDL_PIXELFORMAT_RGBA32, image.Bytes.data(), width * 4) != 0) {
    log::Error(std::string("renderer: reading pixels failed: ") + SDL_GetError());
    return {};
  }
  return image;
}

void Renderer::Present() { _Backend->Present(); }

void Renderer::DrawMesh(SDL_Texture* texture, const PostMesh& mesh) {
  _MeshScratch.clear();
  for (const DrawVertex& v : mesh.Vertices)
    _MeshScratch.push_back({{v.Pos.X, v.Pos.Y}, {v.Col.R8(), v.Col.G8(), v.Col.B8(), v.Col.A8()}, {v.Uv.X, v.Uv.Y}});
  SDL_RenderGeometry(Sdl(), texture, _MeshScratch.data(), static_cast<int>(_MeshScratch.size()), mesh.Indices.data(),
                     static_cast<int>(mesh.Indices.size()));
}

void Renderer::Compose(const PostSettings& post) {
  SDL_Renderer* r = Sdl();
  _PostShaderUsed = false;
  if (!_Frame) {  // the scene was drawn onto the output directly
    SDL_SetRenderTarget(r, _Backend->Output());
    return;
  }
  // A partial frame must keep its target, so it is copied rather than handed over.
  if (!post.Any() && !_Partial && _Backend->AdoptFrame(_Frame)) {
    // A headless output that is a texture simply becomes the finished frame: no copy at all.
    SDL_SetRenderTarget(r, _Backend->Output());
    return;
  }
  SDL_SetRenderTarget(r, _Backend->Output());
  SDL_RenderSetClipRect(r, nullptr);
  const int width = OutputWidth(), height = OutputHeight();
  // A black vignette only darkens, so it rides on the frame's own pass; another colour still needs
  // its own blended pass over the output.
  const Color& vc = post.VignetteColor;
  const bool foldVignette = post.Vignette > 0 && vc.R8() == 0 && vc.G8() == 0 && vc.B8() == 0;
  const float folded = foldVignette ? post.Vignette * vc.A : 0;
  const auto ownVignettePass = [&] {
    if (post.Vignette <= 0 || foldVignette) return;
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    DrawMesh(nullptr, post::VignetteMesh(width, height, post.Vignette, post.VignetteColor));
  };
  // The aberration's three passes are the costly ones: one shader pass does them all where it can
  // (a pinching lens, which leaves a black border, keeps the meshes).
  if (post.ChromaticAberration > 0 && post.LensDistortion >= 0 && _PostShaderAllowed) {
    if (!_PostPassTried) {
      _PostPassTried = true;
      _PostPass = GlPostPass::Create(r);
    }
    if (_PostPass && _PostPass->Draw(r, _Frame, width, height, _Backend->Output() == nullptr, post, folded)) {
      _PostShaderUsed = true;
      ownVignettePass();
      return;
    }
  }
  // Every mesh covers the whole output unless the lens pinches the picture inwards.
  const bool covers = post.LensDistortion >= 0;
  if (!covers) {
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
  }
  if (post.ChromaticAberration > 0) {
    // One pass per channel, each at its own scale: red replaces, green and blue add onto it.
    const Vec3 scale = post::ChannelScales(post.ChromaticAberration);
    SDL_SetTextureBlendMode(_Frame, covers ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_ADD);
    DrawMesh(_Frame, post::FrameMesh(width, height, post.LensDistortion, scale.X, {1, 0, 0, 1}, folded));
    SDL_SetTextureBlendMode(_Frame, SDL_BLENDMODE_ADD);
    DrawMesh(_Frame, post::FrameMesh(width, height, post.LensDistortion, scale.Y, {0, 1, 0, 1}, folded));
    DrawMesh(_Frame, post::FrameMesh(width, height, post.LensDistortion, scale.Z, {0, 0, 1, 1}, folded));
  } else {
    SDL_SetTextureBlendMode(_Frame, SDL_BLENDMODE_NONE);
    // A copy pixel for pixel samples texel centres, where nearest and linear agree; nearest costs
    // llvmpipe half as much, and this copy runs for every frame a window shows.
    const bool straight = post.LensDistortion == 0 && width == _FrameWidth && height == _FrameHeight;
    SDL_SetTextureScaleMode(_Frame, straight ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    DrawMesh(_Frame, post::FrameMesh(width, height, post.LensDistortion, 1, Color::White(), folded));
    // SDL 2 sets a texture's filtering at once but keeps the draw queued: it must go out first.
    SDL_RenderFlush(r);
    SDL_SetTextureScaleMode(_Frame, SDL_ScaleModeLinear);
  }
  ownVignettePass();
}

PixelImage Renderer::ReadPixels() {
  PixelImage image;
  if (!_HasFrame) {
    log::Error("renderer: no frame to read back yet");
    return image;
  }
  if (_InFrame) {
    log::Error("renderer: cannot read back while a frame is open");
    return image;
  }
  // After Present a window's back buffer is undefined, so the last frame is composed again from its
  // scene, still in the frame target (or drawn again from its record when the target lags behind or
  // was lost); a headless output keeps the composed frame as it is.
  if (!_Backend->OutputPersists()) {
    if (_LastRecorded && !_TargetCurrent && _Frame) {
      const BatchStats stats = _Stats;
      DrawDamage(_LastRecord, _Frame, {_LastRecord.Whole()}, true);
      _Stats = stats;
      _TargetCurrent = true;
    }
    Compose(_LastPost);
  }
  return ReadTarget(_Backend->Output(), OutputWidth(), OutputHeight());
}

bool Renderer::SaveScreenshot(const std::string& path) {
  PixelImage image = ReadPixels();
  if (image.Bytes.empty()) return false;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(image.Bytes.data(), image.Width, image.Height, 32,
                                                            image.Width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    log::Error(std::string("renderer: screenshot surface failed: ") + SDL_GetError());
    return false;
  }
  const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
  SDL_FreeSurface(surface);
  if (!ok) log::Error("renderer: cannot write screenshot " + path + ": " + IMG_GetError());
  return ok;
}

}  // namespace engine
