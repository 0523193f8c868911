/*
 * Builds shapes as closures that map a point to a signed distance. The primitives capture their
 * numbers by value, and the combining functions capture copies of their operands, so a finished
 * shape is a self-contained tree whose root calls its children for each sample. Moves and turns
 * leave the shape alone and transform the sample point the opposite way.
 */
#include "Sdf.h"

#include <algorithm>

namespace atlas {

Sdf Circle(Vec2 centre, float radius) {
    return [=](Vec2 p) { return (p - centre).Length() - radius; };
}

Sdf RoundBox(Vec2 centre, Vec2 half, float cornerRadius) {
    // A radius larger than the box allows is cut to the shorter half side, so half {10, 4} with
    // radius 6 uses 4 and gives a pill.
    float r = std::min({cornerRadius, half.x, half.y});
    return [=](Vec2 p) {
        float qx = std::abs(p.x - centre.x) - half.x + r;
        float qy = std::abs(p.y - centre.y) - half.y + r;
        float outside = Vec2{std::max(qx, 0.0f), std::max(qy, 0.0f)}.Length();
        // The first term counts outside the corner centres' box, the second inside it. For half
        // {10, 10} and radius 2, a point 13 right of the centre gives 5 + 0 - 2 = 3, and the
        // centre gives 0 - 8 - 2 = -10.
        return outside + std::min(std::max(qx, qy), 0.0f) - r;
    };
}

Sdf RoundRect(float left, float top, float right, float bottom, float cornerRadius) {
    return RoundBox({(left + right) * 0.5f, (top + bottom) * 0.5f}, {(right - left) * 0.5f, (bottom - top) * 0.5f},
                    cornerRadius);
}

Sdf Capsule(Vec2 a, Vec2 b, float radius) {
    return TaperedCapsule(a, b, radius, radius);
}

Sdf TaperedCapsule(Vec2 a, Vec2 b, float ra, float rb) {
    // Linear interpolation of the radius along the segment's nearest point: not an exact distance
    // for strong tapers, but the error stays well under a pixel for the shapes drawn here.
    Vec2 ab = b - a;
    // The floor avoids dividing by zero when a equals b; t is then 0 and the shape is a disc of
    // radius ra.
    float len2 = std::max(ab.Dot(ab), 1e-6f);
    return [=](Vec2 p) {
        float t = std::clamp((p - a).Dot(ab) / len2, 0.0f, 1.0f);
        Vec2 nearest = a + ab * t;
        return (p - nearest).Length() - (ra + (rb - ra) * t);
    };
}

Sdf Polygon(std::vector<Vec2> v) {
    return [v = std::move(v)](Vec2 p) {
        float d = (p - v[0]).Dot(p - v[0]);
        float s = 1.0f;
        for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
            Vec2 e = v[j] - v[i];
            Vec2 w = p - v[i];
            Vec2 b = w - e * std::clamp(w.Dot(e) / e.Dot(e), 0.0f, 1.0f);
            d = std::min(d, b.Dot(b));
            bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
            // The sign flips at each edge that a horizontal ray from p crosses, upwards or
            // downwards, which is why either winding works. Where the outline overlaps itself,
            // doubly covered areas count as outside.
            if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
        }
        return s * std::sqrt(d);
    };
}

Sdf Ellipse(Vec2 centre, float rx, float ry) {
    return [=](Vec2 p) {
        Vec2 q{(p.x - centre.x) / rx, (p.y - centre.y) / ry};
        float k = q.Length();
        if (k < 1e-6f) return -std::min(rx, ry);
        // First-order correction by the gradient's length keeps the edge ramp about one pixel wide.
        Vec2 g{q.x / (rx * k), q.y / (ry * k)};
        // On an axis this is exact: with rx = 20, a point 25 out has k = 1.25 and gradient 0.05,
        // giving 0.25 / 0.05 = 5.
        return (k - 1.0f) / std::max(g.Length(), 1e-6f);
    };
}

Sdf Star(Vec2 centre, float outer, float inner, int points, float rotation) {
    std::vector<Vec2> v;
    for (int i = 0; i < points * 2; ++i) {
        float angle = rotation - PI / 2 + PI * static_cast<float>(i) / static_cast<float>(points);
        float r = (i % 2 == 0) ? outer : inner;
        v.push_back({centre.x + std::cos(angle) * r, centre.y + std::sin(angle) * r});
    }
    return Polygon(std::move(v));
}

Sdf Gear(Vec2 centre, float radius, float tipRadius, int teeth, float toothHalfWidth) {
    Sdf gear = Circle(centre, radius);
    float toothLength = tipRadius - radius;
    for (int i = 0; i < teeth; ++i) {
        float angle = 2 * PI * static_cast<float>(i) / static_cast<float>(teeth);
        // The tooth ends exactly at tipRadius but starts two pixels inside the disc, so the blend
        // has an overlap to join.
        Vec2 at{centre.x, centre.y - radius - toothLength * 0.5f + 1.0f};
        Sdf tooth = RoundBox(at, {toothHalfWidth, toothLength * 0.5f + 1.0f}, toothHalfWidth * 0.45f);
        gear = SmoothUnion(gear, Rotate(tooth, centre, angle), 2.0f);
    }
    return gear;
}

Sdf Curve(Vec2 a, Vec2 c, Vec2 b, float ra, float rb, int segments) {
    auto at = [&](float t) { return a * ((1 - t) * (1 - t)) + c * (2 * (1 - t) * t) + b * (t * t); };
    Sdf curve;
    for (int i = 0; i < segments; ++i) {
        float t0 = static_cast<float>(i) / static_cast<float>(segments);
        float t1 = static_cast<float>(i + 1) / static_cast<float>(segments);
        Sdf piece = TaperedCapsule(at(t0), at(t1), ra + (rb - ra) * t0, ra + (rb - ra) * t1);
        // An empty std::function tests false, so the first piece starts the chain. With no
        // segments the result stays empty and calling it throws.
        curve = curve ? Union(curve, piece) : piece;
    }
    return curve;
}

Sdf Union(Sdf a, Sdf b) {
    return [=](Vec2 p) { return std::min(a(p), b(p)); };
}

Sdf SmoothUnion(Sdf a, Sdf b, float k) {
    return [=](Vec2 p) {
        float da = a(p), db = b(p);
        // Once the distances differ by k or more, h is 0 or 1 and the result is the plain minimum.
        // At equal distances h is 0.5 and the joint swells by k / 4. k must be positive.
        float h = std::clamp(0.5f + 0.5f * (db - da) / k, 0.0f, 1.0f);
        return db + (da - db) * h - k * h * (1.0f - h);
    };
}

Sdf Intersect(Sdf a, Sdf b) {
    return [=](Vec2 p) { return std::max(a(p), b(p)); };
}

Sdf Subtract(Sdf a, Sdf minus) {
    return [=](Vec2 p) { return std::max(a(p), -minus(p)); };
}

Sdf Grow(Sdf a, float amount) {
    return [=](Vec2 p) { return a(p) - amount; };
}

Sdf Ring(Sdf a, float halfWidth) {
    return [=](Vec2 p) { return std::abs(a(p)) - halfWidth; };
}

Sdf Shift(Sdf a, Vec2 offset) {
    return [=](Vec2 p) { return a(p - offset); };
}

Sdf Rotate(Sdf a, Vec2 pivot, float radians) {
    float c = std::cos(radians), s = std::sin(radians);
    return [=](Vec2 p) {
        Vec2 d = p - pivot;
        // Undo the turn on the sample point.
        return a(Vec2{pivot.x + d.x * c + d.y * s, pivot.y - d.x * s + d.y * c});
    };
}

Sdf Invert(Sdf a) {
    return [=](Vec2 p) { return -a(p); };
}

}  // namespace atlas
