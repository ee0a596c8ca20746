#pragma once

// The kit's transforms: 4 x 4 float matrices, column-major, built and multiplied with the
// formulas a desktop OpenGL uses for glOrtho, glTranslatef, glScalef and glRotatef, in float and
// in the same order of operations, so that a point lands where that GL would put it.

#include <array>

namespace ofkit {

using Matrix = std::array<float, 16>;

constexpr Matrix identityMatrix{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

Matrix orthoMatrix(float left, float right, float bottom, float top, float nearPlane, float farPlane);

// Each multiplies its transform into `m` from the right, as the GL call does into the current matrix.
void translate(Matrix& m, float x, float y, float z);
void scale(Matrix& m, float x, float y, float z);
void rotateZ(Matrix& m, float degrees);

// a × b for matrices whose last row is (0, 0, 0, 1), which every matrix here is.
Matrix multiplyAffine(const Matrix& a, const Matrix& b);

struct ClipPoint {
    float x, y;
};

// Clip coordinates of (x, y, 0, 1) under `m`; w stays 1.
inline ClipPoint toClip(const Matrix& m, float x, float y) {
    return {x * m[0] + y * m[4] + 0.0f * m[8] + m[12], x * m[1] + y * m[5] + 0.0f * m[9] + m[13]};
}

}  // namespace ofkit
