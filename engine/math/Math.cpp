/*
 * Implements the rotation and matrix maths: quaternions to and from angles and directions, and 4x4
 * matrices that place, project and invert. Matrices are stored by column and multiply column
 * vectors, so the translation sits in m[12] to m[14]. The builders write only the entries that
 * differ, relying on a default Mat4 being the identity.
 */
#include "engine/math/Math.h"

#include <algorithm>

namespace engine {

Vec3 Quat::EulerAngles() const {
    // Inverse of Euler(): q = Ry * Rx * Rz.
    Quat q = Normalized();
    float sinX = 2.0f * (q.w * q.x - q.y * q.z);
    sinX = Clamp(sinX, -1.0f, 1.0f);
    float ex, ey, ez;
    // Within about a degree of straight up or down, yaw and roll turn about the same axis and
    // cannot be told apart, so roll is set to 0 and yaw takes the whole turn.
    if (std::fabs(sinX) > 0.9999f) {
        ex = std::copysign(PI / 2, sinX);
        ey = std::atan2(2.0f * (q.w * q.y - q.x * q.z), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
        ez = 0;
    } else {
        ex = std::asin(sinX);
        ey = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
        ez = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z));
    }
    // fmod keeps the sign, so -90 comes out as 270.
    auto wrap = [](float deg) {
        deg = std::fmod(deg, 360.0f);
        return deg < 0 ? deg + 360.0f : deg;
    };
    return {wrap(ex * RAD2DEG), wrap(ey * RAD2DEG), wrap(ez * RAD2DEG)};
}

// Builds three perpendicular axes from the direction and the up hint, then reads the quaternion
// off the matrix they form. The hint need not be perpendicular to forward, since the real up is
// worked out again from the other two axes.
Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = forward.Normalized();
    // A zero direction has nothing to look along, so it gives the default quaternion.
    if (f.SqrLength() < 1e-12f) return {};
    Vec3 r = Vec3::Cross(up, f);
    // An up parallel to forward leaves no sideways axis, so the x axis stands in for it.
    if (r.SqrLength() < 1e-12f) r = Vec3::Cross(Vec3{1, 0, 0}, f);
    r = r.Normalized();
    Vec3 u = Vec3::Cross(f, r);
    // Rotation matrix with columns r, u, f.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quat q;
    // Each branch takes the root for a component that is large enough, which keeps the divisor s
    // well away from zero. For the identity the trace is 3, s is 4 and w is 0.25 * 4 = 1.
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

Quat Quat::Slerp(Quat a, Quat b, float t) {
    t = Clamp01(t);
    float cosTheta = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // q and -q are the same rotation; flipping one makes the blend take the shorter way round.
    if (cosTheta < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        cosTheta = -cosTheta;
    }
    // For nearly equal rotations sin(theta) is close to zero and the divisions below would break
    // down, so a straight blend, normalized again, is used.
    if (cosTheta > 0.9995f) {
        return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
            .Normalized();
    }
    float theta = std::acos(cosTheta);
    float sa = std::sin((1 - t) * theta) / std::sin(theta);
    float sb = std::sin(t * theta) / std::sin(theta);
    return {a.x * sa + b.x * sb, a.y * sa + b.y * sb, a.z * sa + b.z * sb, a.w * sa + b.w * sb};
}

// The dot product is the cosine of half the angle, hence the factor 2: 0.7071 gives 45, so 90
// degrees. The absolute value treats q and -q as equal, and the cap keeps rounding above 1 from
// making acos return NaN.
float Quat::Angle(Quat a, Quat b) {
    float d = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    return 2.0f * std::acos(std::min(d, 1.0f)) * RAD2DEG;
}

// The product applies `o` first and this matrix second.
Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += At(row, k) * o.At(k, c);
            r.At(row, c) = s;
        }
    return r;
}

Vec4 Mat4::operator*(Vec4 v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w, m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,
            m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w, m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w};
}

// Divides by w, as a projection needs; a w of 0 is replaced by 1, leaving the point undivided.
Vec3 Mat4::MultiplyPoint(Vec3 p) const {
    Vec4 r = *this * Vec4(p, 1.0f);
    float w = r.w != 0 ? r.w : 1.0f;
    return {r.x / w, r.y / w, r.z / w};
}

// Skips the bottom row and the divide, so it fits only matrices whose last row is 0, 0, 0, 1, not
// a perspective one.
Vec3 Mat4::MultiplyPoint3x4(Vec3 p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

// Leaves the translation out, as directions have no position.
Vec3 Mat4::MultiplyVector(Vec3 v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

Mat4 Mat4::Transposed() const {
    Mat4 r;
    for (int row = 0; row < 4; ++row)
        for (int c = 0; c < 4; ++c) r.At(row, c) = At(c, row);
    return r;
}

// Fills inv with the signed 3x3 minors, already transposed, then divides by the determinant. The
// determinant reuses four of those minors with the matrix's first column.
Mat4 Mat4::Inverse() const {
    const float* a = m;
    float inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] + a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] + a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] - a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Mat4 r;
    // A matrix that cannot be inverted gives the default matrix. The limit is absolute, so a
    // uniform scale of 1e-7, with determinant 1e-21, falls under it too.
    if (std::fabs(det) < 1e-20f) return r;
    det = 1.0f / det;
    for (int i = 0; i < 16; ++i) r.m[i] = inv[i] * det;
    return r;
}

Mat4 Mat4::Translate(Vec3 t) {
    Mat4 r;
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    return r;
}

Mat4 Mat4::Scale(Vec3 s) {
    Mat4 r;
    r.m[0] = s.x;
    r.m[5] = s.y;
    r.m[10] = s.z;
    return r;
}

// Expects a unit quaternion; another length would distort the result. A quarter turn about z (z =
// w = 0.7071) puts 1 at (1, 0) and -1 at (0, 1), taking x to y.
Mat4 Mat4::Rotate(Quat q) {
    Mat4 r;
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    r.At(0, 0) = 1 - 2 * (yy + zz);
    r.At(0, 1) = 2 * (xy - wz);
    r.At(0, 2) = 2 * (xz + wy);
    r.At(1, 0) = 2 * (xy + wz);
    r.At(1, 1) = 1 - 2 * (xx + zz);
    r.At(1, 2) = 2 * (yz - wx);
    r.At(2, 0) = 2 * (xz - wy);
    r.At(2, 1) = 2 * (yz + wx);
    r.At(2, 2) = 1 - 2 * (xx + yy);
    return r;
}

// Same as Translate * Rotate * Scale without the multiplications. Scale acts first, so it
// multiplies the rotation's columns, not its rows.
Mat4 Mat4::TRS(Vec3 t, Quat q, Vec3 s) {
    Mat4 r = Rotate(q);
    for (int row = 0; row < 3; ++row) {
        r.At(row, 0) *= s.x;
        r.At(row, 1) *= s.y;
        r.At(row, 2) *= s.z;
    }
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    return r;
}

Mat4 Mat4::Perspective(float fovYDeg, float aspect, float zNear, float zFar) {
    // Right-handed view space looking down -z, as OpenGL expects.
    float f = 1.0f / std::tan(fovYDeg * DEG2RAD * 0.5f);
    Mat4 r;
    r.m[0] = f / aspect;
    r.m[5] = f;
    r.m[10] = (zFar + zNear) / (zNear - zFar);
    // Puts -z into w, so the later divide shrinks far things; m[15] must lose its identity 1 for
    // that. Depth then runs from -1 at zNear to 1 at zFar.
    r.m[11] = -1;
    r.m[14] = 2 * zFar * zNear / (zNear - zFar);
    r.m[15] = 0;
    return r;
}

// Maps the box to -1..1 on each axis: with l = 0 and r_ = 540, x = 0 gives -1 and x = 540 gives 1.
// Opposite sides must differ, or the divisions fail.
Mat4 Mat4::Ortho(float l, float r_, float b, float t, float n, float f) {
    Mat4 r;
    r.m[0] = 2 / (r_ - l);
    r.m[5] = 2 / (t - b);
    r.m[10] = -2 / (f - n);
    r.m[12] = -(r_ + l) / (r_ - l);
    r.m[13] = -(t + b) / (t - b);
    r.m[14] = -(f + n) / (f - n);
    return r;
}

// Builds the inverse of the camera's placement: the rows are its side, up and backward axes, and
// the dot products move the eye to the origin. The target must differ from the eye, and up must
// not be parallel to the view.
Mat4 Mat4::LookAt(Vec3 eye, Vec3 target, Vec3 up) {
    Vec3 f = (target - eye).Normalized();
    Vec3 s = Vec3::Cross(f, up).Normalized();
    Vec3 u = Vec3::Cross(s, f);
    Mat4 r;
    r.At(0, 0) = s.x; r.At(0, 1) = s.y; r.At(0, 2) = s.z;
    r.At(1, 0) = u.x; r.At(1, 1) = u.y; r.At(1, 2) = u.z;
    r.At(2, 0) = -f.x; r.At(2, 1) = -f.y; r.At(2, 2) = -f.z;
    r.m[12] = -Vec3::Dot(s, eye);
    r.m[13] = -Vec3::Dot(u, eye);
    r.m[14] = Vec3::Dot(f, eye);
    return r;
}

}  // namespace engine
