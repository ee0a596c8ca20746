// The edges are collected with their ends ordered by y, the cuts sorted and made unique, and each
// slab's trapezoids emitted as two triangles, into buffers that are kept from one polygon to
// the next.

#include "ofOddWindingFill.h"

#include "ofInsertionSort.h"

#include <algorithm>

namespace ofkit {

double OddWindingFill::Edge::xAt(double y) const {
    if (y <= y0) return x0;
    if (y >= y1) return x1;
    return x0 + (y - y0) * (x1 - x0) / (y1 - y0);
}

void OddWindingFill::reserve(std::size_t vertices) {
    edges.reserve(vertices);
    cuts.reserve(vertices + vertices * vertices / 2);
    spans.reserve(vertices);
    triangles.reserve(6 * vertices * vertices);
}

const std::vector<ClipPoint>& OddWindingFill::triangulate(const ClipPoint* points, std::size_t count) {
    edges.clear();
    cuts.clear();
    triangles.clear();
    for (std::size_t i = 0; i < count; ++i) {
        const ClipPoint a = points[i];
        const ClipPoint b = points[(i + 1) % count];
        cuts.push_back(a.y);
        if (a.y == b.y) continue;  // a horizontal edge bounds no slab from the side
        if (a.y < b.y)
            edges.push_back({a.x, a.y, b.x, b.y});
        else
            edges.push_back({b.x, b.y, a.x, a.y});
    }

    // Where two edges cross inside both their spans of y, the order from left to right changes.
    for (std::size_t i = 0; i < edges.size(); ++i)
        for (std::size_t j = i + 1; j < edges.size(); ++j) {
            const Edge& e = edges[i];
            const Edge& f = edges[j];
            const double low = std::max(e.y0, f.y0);
            const double high = std::min(e.y1, f.y1);
            if (low >= high) continue;
            const double lowGap = e.xAt(low) - f.xAt(low);
            const double highGap = e.xAt(high) - f.xAt(high);
            if ((lowGap < 0.0 && highGap > 0.0) || (lowGap > 0.0 && highGap < 0.0))
                cuts.push_back(low + (high - low) * lowGap / (lowGap - highGap));
        }
    insertionSortBy(cuts, [](double cut) { return cut; });
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());

    for (std::size_t cut = 0; cut + 1 < cuts.size(); ++cut) {
        const double bottom = cuts[cut];
        const double top = cuts[cut + 1];
        const double middle = (bottom + top) / 2.0;
        spans.clear();
        for (const Edge& edge : edges)
            if (edge.y0 < middle && middle < edge.y1) spans.push_back({edge.xAt(middle), edge.xAt(bottom), edge.xAt(top)});
        insertionSortBy(spans, [](const Span& span) { return span.middle; });
        for (std::size_t left = 0; left + 1 < spans.size(); left += 2) {
            const Span& l = spans[left];
            const Span& r = spans[left + 1];
            const auto point = [](double x, double y) { return ClipPoint{static_cast<float>(x), static_cast<float>(y)}; };
            const ClipPoint corners[4] = {point(l.bottom, bottom), point(r.bottom, bottom), point(r.top, top),
                                          point(l.top, top)};
            for (const int corner : {0, 1, 2, 0, 2, 3}) triangles.push_back(corners[corner]);
        }
    }
    return triangles;
}

}  // namespace ofkit
