/*
 * Supplies the value types the engine computes with: vectors, a colour, a quaternion and a 4x4
 * matrix, plus scalar helpers. Rotations are built from degrees by AngleAxis, chained with the
 * quaternion product and applied to a vector by the second operator* of Quat. Mat4 keeps each
 * column contiguous, which AffineProductInto relies on to load whole columns at once. Default
 * values are ready to use: vectors are zero, a colour is opaque white, and a quaternion or matrix
 * is the identity.
 */
#pragma once
#if defined(__SSE__)
#include <xmmintrin.h>
#endif
#include <cmath>
#include <cstdint>

namespace engine {

constexpr float PI = 3.14159265358979323846f;
// Angles enter in degrees while std::sin and std::cos take radians, so 90 * DEG2RAD is PI / 2.
constexpr float DEG2RAD = PI / 180.0f;
constexpr float RAD2DEG = 180.0f / PI;

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    // Compares components exactly, without a tolerance; a NaN component makes a vector unequal
    // even to itself.
    constexpr bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
    static float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    constexpr bool operator==(const Vec3&) const = default;
    // Saves the square root where only the order of lengths matters: (3, 4, 0) gives 25 here and 5
    // from Length().
    float SqrLength() const { return x * x + y * y + z * z; }
    float Length() const { return std::sqrt(SqrLength()); }
    Vec3 Normalized() const {
        float l = Length();
        // A length of 1e-12 or less, or NaN, yields the zero vector instead of a division by
        // almost nothing, so callers cannot assume that the result has length 1.
        return l > 1e-12f ? *this / l : Vec3{};
    }
    static constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static constexpr Vec3 Cross(Vec3 a, Vec3 b) {
        // The order of the operands sets the sign: Right × Up is (0, 0, 1), which is Forward, and
        // Up × Right is its negative.
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
    // t is not clamped: between 0 and 10, t = 0.5 gives 5 and t = 1.5 runs on to 15.
    static constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
    static constexpr Vec3 Zero() { return {0, 0, 0}; }
    static constexpr Vec3 One() { return {1, 1, 1}; }
    static constexpr Vec3 Up() { return {0, 1, 0}; }
    static constexpr Vec3 Forward() { return {0, 0, 1}; }
    static constexpr Vec3 Right() { return {1, 0, 0}; }
};
constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }

struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;
    constexpr Vec4() = default;
    constexpr Vec4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr Vec4(Vec3 v, float w_) : x(v.x), y(v.y), z(v.z), w(w_) {}
    constexpr bool operator==(const Vec4&) const = default;
    // Drops w without dividing by it, so it is no perspective divide.
    constexpr Vec3 Xyz() const { return {x, y, z}; }
};

/// A colour with components in 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    static constexpr Color Lerp(Color x, Color y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    /// From 0xRRGGBB (opaque).
    static constexpr Color Hex(uint32_t rgb, float alpha = 1.0f) {
        // Each shift and mask isolates one byte: 0xFF8000 gives r = 255/255 = 1, g = 128/255 ≈
        // 0.502 and b = 0. Bits above the lowest 24 are ignored.
        return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, alpha};
    }
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

struct Quat {
    // w starts at 1 because the identity rotation is (0, 0, 0, 1); four zeros would not be a
    // rotation.
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quat() = default;
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr bool operator==(const Quat&) const = default;
    static constexpr Quat Identity() { return {}; }
    // In a * b the right-hand rotation acts first: (a * b) * v equals a * (b * v) for unit
    // quaternions. Swapping the factors generally gives another rotation.
    constexpr Quat operator*(Quat q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y - x * q.z + y * q.w + z * q.x,
                w * q.z + x * q.y - y * q.x + z * q.w, w * q.w - x * q.x - y * q.y - z * q.z};
    }
    constexpr Vec3 operator*(Vec3 v) const {
        Vec3 u{x, y, z};
        // Expands q * v * q⁻¹ into two cross products, which holds only for unit length. For 90
        // degrees around y and v = (0, 0, 1), t is (1.414, 0, 0), t * w adds (1, 0, 0) and the
        // last cross product adds (0, 0, -1), leaving (1, 0, 0).
        Vec3 t = Vec3::Cross(u, v) * 2.0f;
        return v + t * w + Vec3::Cross(u, t);
    }
    // The conjugate, which equals the inverse only while the quaternion has length 1.
    constexpr Quat Inverse() const { return {-x, -y, -z, w}; }
    Quat Normalized() const {
        float l = std::sqrt(x * x + y * y + z * z + w * w);
        // Falls back to the identity when the length is too small to divide by, so the result is
        // still a rotation.
        return l > 1e-12f ? Quat{x / l, y / l, z / l, w / l} : Quat{};
    }
    static Quat AngleAxis(float degrees, Vec3 axis) {
        Vec3 n = axis.Normalized();
        // A quaternion stores half the angle, as it acts on both sides of the vector: 90 degrees
        // gives sin and cos of 45 degrees, both about 0.707. The axis may have other lengths than
        // 1 but must not be zero.
        float h = degrees * DEG2RAD * 0.5f;
        float s = std::sin(h);
        return {n.x * s, n.y * s, n.z * s, std::cos(h)};
    }
    /// Rotation by Euler angles in degrees, applied z, then x, then y.
    static Quat Euler(float xDeg, float yDeg, float zDeg) {
        // The rightmost factor acts first, which is why z is written last.
        return AngleAxis(yDeg, Vec3::Up()) * AngleAxis(xDeg, Vec3::Right()) * AngleAxis(zDeg, Vec3::Forward());
    }
    static Quat Euler(Vec3 e) { return Euler(e.x, e.y, e.z); }
    /// Euler angles in degrees (0..360) that Euler() turns back into this rotation.
    Vec3 EulerAngles() const;
    /// A rotation whose forward (+z) looks along `forward`, with `up` as the up hint.
    static Quat LookRotation(Vec3 forward, Vec3 up = Vec3::Up());
    static Quat Slerp(Quat a, Quat b, float t);
    static float Angle(Quat a, Quat b);
};

/// Column-major 4x4 matrix (m[column*4 + row]), as OpenGL takes it.
struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    static Mat4 Identity() { return {}; }
    // The column picks the group of four: At(0, 3) is m[12], the x translation.
    float& At(int row, int col) { return m[col * 4 + row]; }
    float At(int row, int col) const { return m[col * 4 + row]; }
    Mat4 operator*(const Mat4& o) const;
    Vec4 operator*(Vec4 v) const;
    Vec3 MultiplyPoint(Vec3 p) const;   ///< with perspective divide
    Vec3 MultiplyPoint3x4(Vec3 p) const;
    Vec3 MultiplyVector(Vec3 v) const;
    Mat4 Inverse() const;
    Mat4 Transposed() const;
    static Mat4 TRS(Vec3 t, Quat r, Vec3 s);
    /// a × b for two affine matrices (last rows 0 0 0 1): 36 multiplies instead of 64.
    static Mat4 AffineProduct(const Mat4& a, const Mat4& b) {
        // A separate local result meets the rule that the output is neither input.
        Mat4 r;
        AffineProductInto(a, b, r);
        return r;
    }
    /// out = a × b for affine matrices; `out` must be neither input. Each output column is a
    /// weighted sum of the columns of `a`, four lanes at a time where the processor has them.
    static void AffineProductInto(const Mat4& a, const Mat4& b, Mat4& out) {
#if defined(__SSE__)
        // Unaligned loads, since Mat4 asks for no 16-byte alignment.
        const __m128 a0 = _mm_loadu_ps(a.m), a1 = _mm_loadu_ps(a.m + 4), a2 = _mm_loadu_ps(a.m + 8);
        const __m128 a3 = _mm_loadu_ps(a.m + 12);
        // The first three columns of b end in 0, so the term with a3 drops out.
        for (int c = 0; c < 3; ++c) {
            const float* col = b.m + c * 4;
            __m128 r = _mm_add_ps(_mm_add_ps(_mm_mul_ps(a0, _mm_set1_ps(col[0])), _mm_mul_ps(a1, _mm_set1_ps(col[1]))),
                                  _mm_mul_ps(a2, _mm_set1_ps(col[2])));
            _mm_storeu_ps(out.m + c * 4, r);
        }
        // The last column of b ends in 1, so a3 is added unscaled: the translation of b is
        // transformed by the first three columns of a, then shifted by that of a.
        const float* t = b.m + 12;
        __m128 r = _mm_add_ps(_mm_add_ps(_mm_mul_ps(a0, _mm_set1_ps(t[0])), _mm_mul_ps(a1, _mm_set1_ps(t[1]))),
                              _mm_add_ps(_mm_mul_ps(a2, _mm_set1_ps(t[2])), a3));
        _mm_storeu_ps(out.m + 12, r);
#else
        const float* A = a.m;
        const float* B = b.m;
        float* o = out.m;
        // Every pass reads a again, so writing the result into a would spoil the columns still to
        // come.
        for (int c = 0; c < 4; ++c) {
            const float b0 = B[c * 4], b1 = B[c * 4 + 1], b2 = B[c * 4 + 2];
            o[c * 4 + 0] = A[0] * b0 + A[4] * b1 + A[8] * b2;
            o[c * 4 + 1] = A[1] * b0 + A[5] * b1 + A[9] * b2;
            o[c * 4 + 2] = A[2] * b0 + A[6] * b1 + A[10] * b2;
            // The last row is written as constants, relying on both inputs being affine.
            o[c * 4 + 3] = 0;
        }
        // Adds the translation of a once, for the 1 that ends the last column of b; the loop left
        // this term out.
        o[12] += A[12];
        o[13] += A[13];
        o[14] += A[14];
        o[15] = 1;
#endif
    }
    static Mat4 Translate(Vec3 t);
    static Mat4 Scale(Vec3 s);
    static Mat4 Rotate(Quat q);
    static Mat4 Perspective(float fovYDeg, float aspect, float zNear, float zFar);
    static Mat4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
    static Mat4 LookAt(Vec3 eye, Vec3 target, Vec3 up);
};

// Expects lo <= hi. NaN fails both comparisons and comes back unchanged.
inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
// The tolerance is absolute up to magnitude 1 and relative above it: 1e-5 near zero, but 0.01 for
// values around 1000.
inline bool Approximately(float a, float b) { return std::fabs(a - b) <= 1e-5f * std::fmax(1.0f, std::fmax(std::fabs(a), std::fabs(b))); }

}  // namespace engine
