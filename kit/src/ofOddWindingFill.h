#pragma once

// Filled polygons under the odd winding rule, as triangles, on the CPU: a point is inside when a
// ray from it crosses the outline an odd number of times, so a self-intersecting outline (a
// five-pointed star drawn in one stroke) leaves its doubly crossed parts empty.
//
// The plane is cut into horizontal slabs at every vertex and every crossing of two edges. Within
// a slab no two edges cross, so the edges that span it are ordered from left to right, and the
// inside is the trapezoids between the first and the second, the third and the fourth, and so on.

#include "ofTransform.h"

#include <cstddef>
#include <vector>

namespace ofkit {

class OddWindingFill {
public:
    // Room for polygons of up to `vertices` vertices without allocating.
    void reserve(std::size_t vertices);

    // The closed outline through `count` points (the last joined to the first), as triangles:
    // three points each, covering its inside.
    const std::vector<ClipPoint>& triangulate(const ClipPoint* points, std::size_t count);

private:
    struct Edge {
        double x0, y0, x1, y1;  // y0 < y1
        double xAt(double y) const;
    };
    struct Span {
        double middle, bottom, top;  // the edge's x at the slab's middle, bottom and top
    };

    std::vector<Edge> edges;
    std::vector<double> cuts;
    std::vector<Span> spans;
    std::vector<ClipPoint> triangles;
};

}  // namespace ofkit
