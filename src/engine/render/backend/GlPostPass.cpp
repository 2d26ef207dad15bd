// The one-pass post effects on desktop OpenGL. On llvmpipe a full-screen pass over a displaced grid
// costs about 4 ms at 540 × 960 on two threads and a blended one more, so the grid's three channel
// passes took 13 ms; one pass fetching three channels a pixel takes half of that. The grid here is
// regular on the output and its vertices carry where each channel comes from: the mesh's own
// mapping (lens, then the channel's scale) inverted on the CPU by a few Newton steps on its radial
// cubic, so both paths draw the same picture. Inverting per pixel in the shader cost twice the
// fetches. SDL allows raw GL between its calls once its queue is flushed; the pass saves and
// restores every state it touches, since SDL caches what it last set.
#include "engine/render/backend/GlPostPass.h"

#include <SDL_opengl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/core/Log.h"

namespace engine {
namespace {

// The grid carries, per vertex, where each colour channel samples the frame and how much of the
// vignette is left; a pixel fetches its three channels at the interpolated places.
const char* const VertexSource = R"(#version 110
varying vec2 red, green, blue;
void main() {
  red = gl_MultiTexCoord0.xy;
  green = gl_MultiTexCoord1.xy;
  blue = gl_MultiTexCoord2.xy;
  gl_FrontColor = gl_Color;
  gl_Position = gl_Vertex;
}
)";

const char* const FragmentSource = R"(#version 110
uniform sampler2D frame;
varying vec2 red, green, blue;
void main() {
  gl_FragColor = vec4(texture2D(frame, red).r, texture2D(frame, green).g, texture2D(frame, blue).b, 1.0) *
                 vec4(gl_Color.rgb, 1.0);
}
)";

template <class Fn>
bool Load(Fn& fn, const char* name) {
  fn = reinterpret_cast<Fn>(SDL_GL_GetProcAddress(name));
  return fn != nullptr;
}

}  // namespace

struct GlPostPass::Gl {
  PFNGLCREATESHADERPROC CreateShader = nullptr;
  PFNGLSHADERSOURCEPROC ShaderSource = nullptr;
  PFNGLCOMPILESHADERPROC CompileShader = nullptr;
  PFNGLGETSHADERIVPROC GetShaderiv = nullptr;
  PFNGLGETSHADERINFOLOGPROC GetShaderInfoLog = nullptr;
  PFNGLDELETESHADERPROC DeleteShader = nullptr;
  PFNGLCREATEPROGRAMPROC CreateProgram = nullptr;
  PFNGLATTACHSHADERPROC AttachShader = nullptr;
  PFNGLLINKPROGRAMPROC LinkProgram = nullptr;
  PFNGLGETPROGRAMIVPROC GetProgramiv = nullptr;
  PFNGLGETPROGRAMINFOLOGPROC GetProgramInfoLog = nullptr;
  PFNGLDELETEPROGRAMPROC DeleteProgram = nullptr;
  PFNGLUSEPROGRAMPROC UseProgram = nullptr;
  PFNGLGETUNIFORMLOCATIONPROC GetUniformLocation = nullptr;
  PFNGLUNIFORM1IPROC Uniform1i = nullptr;
  PFNGLUNIFORM1FPROC Uniform1f = nullptr;
  PFNGLUNIFORM2FPROC Uniform2f = nullptr;
  PFNGLUNIFORM3FPROC Uniform3f = nullptr;
  void(APIENTRY* GetIntegerv)(GLenum, GLint*) = nullptr;
  void(APIENTRY* PushAttrib)(GLbitfield) = nullptr;
  void(APIENTRY* PopAttrib)() = nullptr;
  void(APIENTRY* Disable)(GLenum) = nullptr;
  void(APIENTRY* Viewport)(GLint, GLint, GLsizei, GLsizei) = nullptr;
  void(APIENTRY* Begin)(GLenum) = nullptr;
  void(APIENTRY* End)() = nullptr;
  void(APIENTRY* Vertex2f)(GLfloat, GLfloat) = nullptr;
  void(APIENTRY* Color3f)(GLfloat, GLfloat, GLfloat) = nullptr;
  void(APIENTRY* MultiTexCoord2f)(GLenum, GLfloat, GLfloat) = nullptr;

  GLuint Program = 0;
  GLint Frame = -1;

  bool LoadAll() {
    return Load(CreateShader, "glCreateShader") && Load(ShaderSource, "glShaderSource") &&
           Load(CompileShader, "glCompileShader") && Load(GetShaderiv, "glGetShaderiv") &&
           Load(GetShaderInfoLog, "glGetShaderInfoLog") && Load(DeleteShader, "glDeleteShader") &&
           Load(CreateProgram, "glCreateProgram") && Load(AttachShader, "glAttachShader") &&
           Load(LinkProgram, "glLinkProgram") && Load(GetProgramiv, "glGetProgramiv") &&
           Load(GetProgramInfoLog, "glGetProgramInfoLog") && Load(DeleteProgram, "glDeleteProgram") &&
           Load(UseProgram, "glUseProgram") && Load(GetUniformLocation, "glGetUniformLocation") &&
           Load(Uniform1i, "glUniform1i") && Load(Uniform1f, "glUniform1f") && Load(Uniform2f, "glUniform2f") &&
           Load(Uniform3f, "glUniform3f") && Load(GetIntegerv, "glGetIntegerv") && Load(PushAttrib, "glPushAttrib") &&
           Load(PopAttrib, "glPopAttrib") && Load(Disable, "glDisable") && Load(Viewport, "glViewport") &&
           Load(Begin, "glBegin") && Load(End, "glEnd") && Load(Vertex2f, "glVertex2f") &&
           Load(Color3f, "glColor3f") && Load(MultiTexCoord2f, "glMultiTexCoord2f");
  }

  GLuint Compile(GLenum type, const char* source, std::string& error) {
    const GLuint shader = CreateShader(type);
    ShaderSource(shader, 1, &source, nullptr);
    CompileShader(shader);
    GLint ok = 0;
    GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
      char log[1024] = {};
      GetShaderInfoLog(shader, sizeof log, nullptr, log);
      error = log;
      DeleteShader(shader);
      return 0;
    }
    return shader;
  }

  bool Build(std::string& error) {
    const GLuint vs = Compile(GL_VERTEX_SHADER, VertexSource, error);
    const GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, FragmentSource, error) : 0;
    if (!vs || !fs) {
      if (vs) DeleteShader(vs);
      return false;
    }
    Program = CreateProgram();
    AttachShader(Program, vs);
    AttachShader(Program, fs);
    LinkProgram(Program);
    DeleteShader(vs);  // kept alive by the program
    DeleteShader(fs);
    GLint ok = 0;
    GetProgramiv(Program, GL_LINK_STATUS, &ok);
    if (!ok) {
      char log[1024] = {};
      GetProgramInfoLog(Program, sizeof log, nullptr, log);
      error = log;
      DeleteProgram(Program);
      Program = 0;
      return false;
    }
    Frame = GetUniformLocation(Program, "frame");
    return true;
  }
};

std::unique_ptr<GlPostPass> GlPostPass::Create(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  // Only SDL's desktop GL renderer keeps the fixed-function state this pass saves and restores.
  if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0 || std::strcmp(info.name, "opengl") != 0) return nullptr;
  auto gl = std::make_unique<Gl>();
  if (!gl->LoadAll()) {
    log::Info("renderer: no GL shaders; post effects drawn as meshes");
    return nullptr;
  }
  std::string error;
  if (!gl->Build(error)) {
    log::Warning("renderer: the post-effect shader does not build (" + error + "); post effects drawn as meshes");
    return nullptr;
  }
  return std::unique_ptr<GlPostPass>(new GlPostPass(std::move(gl)));
}

GlPostPass::GlPostPass(std::unique_ptr<Gl> gl) : _Gl(std::move(gl)) {}

GlPostPass::~GlPostPass() {
  // The renderer destroys the pass while its GL context is still current.
  if (_Gl->Program) _Gl->DeleteProgram(_Gl->Program);
}

bool GlPostPass::Draw(SDL_Renderer* renderer, SDL_Texture* frame, int width, int height, bool toWindow,
                      const PostSettings& post, float vignette) {
  Gl& gl = *_Gl;
  SDL_RenderFlush(renderer);
  float texW = 0, texH = 0;
  if (SDL_GL_BindTexture(frame, &texW, &texH) != 0) return false;
  if (texW != 1.0f || texH != 1.0f) {  // a rectangle or padded texture: coordinates the shader does not use
    SDL_GL_UnbindTexture(frame);
    return false;
  }
  GLint program = 0, unit = GL_TEXTURE0;
  gl.GetIntegerv(GL_CURRENT_PROGRAM, &program);
  gl.GetIntegerv(GL_ACTIVE_TEXTURE, &unit);
  gl.PushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_VIEWPORT_BIT | GL_SCISSOR_BIT | GL_CURRENT_BIT);
  gl.Disable(GL_BLEND);
  gl.Disable(GL_SCISSOR_TEST);
  gl.Disable(GL_DEPTH_TEST);
  gl.Viewport(0, 0, width, height);
  gl.UseProgram(gl.Program);
  gl.Uniform1i(gl.Frame, unit - GL_TEXTURE0);
  const int cells = post::GridCells, stride = cells + 1;
  // The strips visit every inner vertex twice: each is worked out once, and only when the effects
  // or the size changed since the last frame.
  if (!(_GridPost == post) || _GridVignette != vignette || _GridWidth != width || _GridHeight != height ||
      _GridToWindow != toWindow || _Grid.empty()) {
    _GridPost = post;
    _GridVignette = vignette;
    _GridWidth = width;
    _GridHeight = height;
    _GridToWindow = toWindow;
    _Grid.clear();
    const Vec3 scale = post::ChannelScales(post.ChromaticAberration);
    const float scales[3] = {scale.X, scale.Y, scale.Z};
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    // Inner grid lines on whole multiples of 8 pixels: llvmpipe shades a cell's edge blocks once per
    // triangle that touches them, and edges on block lines leave it fewer such blocks (a sixth of the
    // pass's raster at 540 × 960). The cells grow by at most 4 pixels a side; the inverse stays exact
    // at every vertex.
    const auto snap = [](float v, float end) { return std::min(end, std::round(v / 8) * 8); };
    for (int row = 0; row <= cells; ++row)
      for (int col = 0; col <= cells; ++col) {
        const Vec2 q{col == cells ? w : snap(w * col / cells, w), row == cells ? h : snap(h * row / cells, h)};
        GridVertex v;
        for (int channel = 0; channel < 3; ++channel) {
          const Vec2 source = post::Undistort(q, width, height, post.LensDistortion, scales[channel]);
          v.Source[channel] = {source.X / w, source.Y / h};
        }
        v.Keep = vignette > 0 ? 1 - post::VignetteCover(q, width, height, vignette) : 1;
        // Output pixels (y down) to clip space; a render target's rows run the way SDL's do, the
        // window's back buffer bottom-up.
        v.Clip = {q.X / w * 2 - 1, toWindow ? 1 - q.Y / h * 2 : q.Y / h * 2 - 1};
        _Grid.push_back(v);
      }
  }
  for (int row = 0; row < cells; ++row) {
    gl.Begin(GL_TRIANGLE_STRIP);
    for (int col = 0; col <= cells; ++col)
      for (int r : {row + 1, row}) {
        const GridVertex& v = _Grid[static_cast<size_t>(r * stride + col)];
        for (int channel = 0; channel < 3; ++channel)
          gl.MultiTexCoord2f(GL_TEXTURE0 + channel, v.Source[channel].X, v.Source[channel].Y);
        gl.Color3f(v.Keep, v.Keep, v.Keep);
        gl.Vertex2f(v.Clip.X, v.Clip.Y);
      }
    gl.End();
  }
  gl.UseProgram(static_cast<GLuint>(program));
  gl.PopAttrib();
  SDL_GL_UnbindTexture(frame);
  return true;
}

}  // namespace engine
