#pragma once
// Small value types shared by the document layer's public interface.
#include <cmath>
#include <cstdint>

namespace Rml {

struct Vector2f {
    float x = 0, y = 0;
    bool operator==(const Vector2f&) const = default;
};

struct Vector2i {
    int x = 0, y = 0;
    bool operator==(const Vector2i&) const = default;
};

// Straight (not premultiplied) 8-bit RGBA.
struct Colourb {
    std::uint8_t red = 0, green = 0, blue = 0, alpha = 255;
    bool operator==(const Colourb&) const = default;
};

struct Rectanglef {
    float x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Rectanglef&) const = default;
    bool contains(Vector2f p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
};

// 2D affine transform: x' = a*x + c*y + e, y' = b*x + d*y + f.
struct Matrix2f {
    float a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
    bool operator==(const Matrix2f&) const = default;
    static Matrix2f translate(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static Matrix2f scale(float x, float y) { return {x, 0, 0, y, 0, 0}; }
    static Matrix2f rotate(float radians) {
        float s = std::sin(radians), co = std::cos(radians);
        return {co, s, -s, co, 0, 0};
    }
    // this * o: apply o first, then this.
    Matrix2f operator*(const Matrix2f& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
                a * o.e + c * o.f + e, b * o.e + d * o.f + f};
    }
    Vector2f apply(Vector2f p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }
    bool isIdentity() const { return *this == Matrix2f{}; }
    // False when the matrix is singular (a zero scale); `out` is then untouched.
    bool inverse(Matrix2f& out) const {
        float det = a * d - b * c;
        if (std::fabs(det) < 1e-12f) return false;
        float id = 1.0f / det;
        out = {d * id, -b * id, -c * id, a * id, (c * f - d * e) * id, (b * e - a * f) * id};
        return true;
    }
};

} // namespace Rml
