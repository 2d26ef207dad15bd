// Plain value types of the engine: 2D/3D vectors, colours, rectangles and the 2D affine matrix that
// every rect transform, draw call and hit query shares.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

inline constexpr float Pi = 3.14159265358979323846f;
inline constexpr float Deg2Rad = Pi / 180.0f;

struct Vec2 {
  float X = 0, Y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x, float y) : X(x), Y(y) {}
  constexpr Vec2 operator+(Vec2 o) const { return {X + o.X, Y + o.Y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {X - o.X, Y - o.Y}; }
  constexpr Vec2 operator-() const { return {-X, -Y}; }
  constexpr Vec2 operator*(float s) const { return {X * s, Y * s}; }
  constexpr Vec2 operator/(float s) const { return {X / s, Y / s}; }
  constexpr Vec2& operator+=(Vec2 o) { X += o.X; Y += o.Y; return *this; }
  constexpr Vec2& operator-=(Vec2 o) { X -= o.X; Y -= o.Y; return *this; }
  constexpr bool operator==(const Vec2&) const = default;
  // Component-wise product, used for fractions of a size (anchors, pivots).
  constexpr Vec2 Scale(Vec2 o) const { return {X * o.X, Y * o.Y}; }
  float Length() const { return std::sqrt(X * X + Y * Y); }
};

struct Vec3 {
  float X = 0, Y = 0, Z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x, float y, float z = 0) : X(x), Y(y), Z(z) {}
  constexpr Vec3(Vec2 v, float z = 0) : X(v.X), Y(v.Y), Z(z) {}
  constexpr Vec3 operator+(Vec3 o) const { return {X + o.X, Y + o.Y, Z + o.Z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {X - o.X, Y - o.Y, Z - o.Z}; }
  constexpr Vec3 operator*(float s) const { return {X * s, Y * s, Z * s}; }
  constexpr bool operator==(const Vec3&) const = default;
  constexpr Vec2 XY() const { return {X, Y}; }
};

// Colour with float channels in [0, 1]; multiplication tints.
struct Color {
  float R = 1, G = 1, B = 1, A = 1;
  constexpr Color() = default;
  constexpr Color(float r, float g, float b, float a = 1) : R(r), G(g), B(b), A(a) {}
  constexpr Color operator*(Color o) const { return {R * o.R, G * o.G, B * o.B, A * o.A}; }
  constexpr bool operator==(const Color&) const = default;
  // From 0xRRGGBB (opaque) or a packed byte quadruple.
  static constexpr Color FromRgb(uint32_t rgb, float a = 1) {
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, a};
  }
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  uint8_t R8() const { return Byte(R); }
  uint8_t G8() const { return Byte(G); }
  uint8_t B8() const { return Byte(B); }
  uint8_t A8() const { return Byte(A); }

 private:
  static uint8_t Byte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
};

// Axis-aligned rectangle by its lower-left corner and size (y up).
struct Rect {
  float X = 0, Y = 0, W = 0, H = 0;
  constexpr Rect() = default;
  constexpr Rect(float x, float y, float w, float h) : X(x), Y(y), W(w), H(h) {}
  constexpr Vec2 Min() const { return {X, Y}; }
  constexpr Vec2 Max() const { return {X + W, Y + H}; }
  constexpr Vec2 Size() const { return {W, H}; }
  constexpr Vec2 Center() const { return {X + W / 2, Y + H / 2}; }
  constexpr bool Contains(Vec2 p) const { return p.X >= X && p.X <= X + W && p.Y >= Y && p.Y <= Y + H; }
  constexpr bool operator==(const Rect&) const = default;
  // Intersection; an empty result has zero size.
  Rect Intersect(const Rect& o) const {
    float x0 = std::max(X, o.X), y0 = std::max(Y, o.Y);
    float x1 = std::min(X + W, o.X + o.W), y1 = std::min(Y + H, o.Y + o.H);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
  }
};

// 2D affine transform: p' = (A·x + C·y + Tx, B·x + D·y + Ty).
struct Mat3 {
  float A = 1, B = 0, C = 0, D = 1, Tx = 0, Ty = 0;

  static Mat3 Identity() { return {}; }
  static Mat3 Translate(Vec2 t) { return {1, 0, 0, 1, t.X, t.Y}; }
  static Mat3 Scale(Vec2 s) { return {s.X, 0, 0, s.Y, 0, 0}; }
  // Counter-clockwise in degrees, y up.
  static Mat3 Rotate(float degrees) {
    float r = degrees * Deg2Rad, c = std::cos(r), s = std::sin(r);
    return {c, s, -s, c, 0, 0};
  }
  // Translate · Rotate · Scale in one step, the order every rect transform uses.
  static Mat3 Trs(Vec2 t, float degrees, Vec2 s) {
    float r = degrees * Deg2Rad, c = std::cos(r), sn = std::sin(r);
    return {c * s.X, sn * s.X, -sn * s.Y, c * s.Y, t.X, t.Y};
  }
  Mat3 operator*(const Mat3& o) const {
    return {A * o.A + C * o.B, B * o.A + D * o.B, A * o.C + C * o.D, B * o.C + D * o.D,
            A * o.Tx + C * o.Ty + Tx, B * o.Tx + D * o.Ty + Ty};
  }
  Vec2 Apply(Vec2 p) const { return {A * p.X + C * p.Y + Tx, B * p.X + D * p.Y + Ty}; }
  Vec2 ApplyVector(Vec2 v) const { return {A * v.X + C * v.Y, B * v.X + D * v.Y}; }
  float Determinant() const { return A * D - B * C; }
  // A zero scale on some axis (own or inherited): the matrix flattens the plane and has no inverse.
  bool IsSingular() const { return std::fabs(Determinant()) < 1e-12f; }
  // Inverse; a singular matrix inverts to all zeros (every point maps to the origin), so anything
  // that asks whether a point lies inside must check IsSingular first.
  Mat3 Inverse() const {
    float det = Determinant();
    if (IsSingular()) return {0, 0, 0, 0, 0, 0};
    float inv = 1.0f / det;
    float a = D * inv, b = -B * inv, c = -C * inv, d = A * inv;
    return {a, b, c, d, -(a * Tx + c * Ty), -(b * Tx + d * Ty)};
  }
  // Rotation in degrees and the axis scales this matrix carries (no shear assumed).
  float RotationDegrees() const { return std::atan2(B, A) / Deg2Rad; }
  Vec2 ScaleFactors() const {
    float sx = std::sqrt(A * A + B * B);
    float sy = Determinant() / (sx == 0 ? 1 : sx);
    return {sx, sy};
  }
};

inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
inline Vec2 Lerp(Vec2 a, Vec2 b, float t) { return {Lerp(a.X, b.X, t), Lerp(a.Y, b.Y, t)}; }
inline Vec2 LerpPerAxis(Vec2 a, Vec2 b, Vec2 t) { return {Lerp(a.X, b.X, t.X), Lerp(a.Y, b.Y, t.Y)}; }

}  // namespace engine
