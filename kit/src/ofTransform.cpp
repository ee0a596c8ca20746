// Each function writes out the product that the GL call's matrix makes with `m`, term by term in
// the order a desktop GL sums them, so that the float rounding is the same too.

#include "ofTransform.h"

#include "ofSineCosine.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// A finite angle of at least 2^24 degrees, a whole number, less its whole turns, exactly: its
// float's mantissa times 2 to its exponent, modulo 360.
float withoutWholeTurns(float degrees) {
    std::uint32_t bits;
    std::memcpy(&bits, &degrees, sizeof bits);
    std::uint32_t rest = ((bits & 0x7fffff) | 0x800000) % 360;
    for (int exponent = static_cast<int>((bits >> 23) & 0xff) - 150; exponent > 0; --exponent) rest = rest * 2 % 360;
    return bits >> 31 ? -static_cast<float>(rest) : static_cast<float>(rest);
}

}  // namespace

namespace ofkit {

Matrix orthoMatrix(float left, float right, float bottom, float top, float nearPlane, float farPlane) {
    Matrix m = identityMatrix;
    m[0] = 2.0f / (right - left);
    m[12] = -(right + left) / (right - left);
    m[5] = 2.0f / (top - bottom);
    m[13] = -(top + bottom) / (top - bottom);
    m[10] = -2.0f / (farPlane - nearPlane);
    m[14] = -(farPlane + nearPlane) / (farPlane - nearPlane);
    return m;
}

void translate(Matrix& m, float x, float y, float z) {
    for (int row = 0; row < 4; ++row) m[12 + row] = m[row] * x + m[4 + row] * y + m[8 + row] * z + m[12 + row];
}

void scale(Matrix& m, float x, float y, float z) {
    for (int row = 0; row < 4; ++row) {
        m[row] *= x;
        m[4 + row] *= y;
        m[8 + row] *= z;
    }
}

void rotateZ(Matrix& m, float degrees) {
    // A zero angle changes nothing, not even the sign of a zero.
    if (degrees == 0.0f) return;
    // The angle in radians computed in double and rounded to float, then its sine and cosine in
    // float, as Mesa computes them.
    const auto toRadians = [](float angle) {
        return static_cast<float>(static_cast<double>(angle) * 3.14159265358979323846 / 180.0);
    };
    // An angle beyond sineCosine's limit (over 2.4e10 degrees, where one float of radians to the
    // next is 32 radians) is reduced exactly by whole turns in degrees first, on every platform
    // alike: the page's sine has no reduction of such angles (ofSineCosine.h).
    float radians = toRadians(degrees);
    if (std::fabs(radians) >= sineCosineLimit && std::isfinite(degrees))
        radians = toRadians(withoutWholeTurns(degrees));
    const SineCosine turn = sineCosine(radians);
    const float s = turn.sine;
    const float c = turn.cosine;
    Matrix rotation = identityMatrix;
    rotation[0] = c;
    rotation[1] = s;
    rotation[4] = -s;
    rotation[5] = c;
    m = multiplyAffine(m, rotation);
}

Matrix multiplyAffine(const Matrix& a, const Matrix& b) {
    Matrix product{};
    for (int row = 0; row < 3; ++row) {
        const float a0 = a[row], a1 = a[4 + row], a2 = a[8 + row], a3 = a[12 + row];
        for (int column = 0; column < 3; ++column)
            product[column * 4 + row] = a0 * b[column * 4] + a1 * b[column * 4 + 1] + a2 * b[column * 4 + 2];
        product[12 + row] = a0 * b[12] + a1 * b[13] + a2 * b[14] + a3;
    }
    product[15] = 1.0f;
    return product;
}

}  // namespace ofkit
