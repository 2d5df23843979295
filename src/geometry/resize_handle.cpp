/*
 * Finds the point of a rectangle where a grip sits and the point across from it. placement turns a
 * handle into a low, middle or high choice for each axis, and coordinate turns each choice into a
 * number. oppositeAnchor flips the choices between those two steps, so a single table serves every
 * public function.
 */
#include "geometry/resize_handle.h"

#include <algorithm>

namespace quibbet {

namespace {

enum class Edge { min, mid, max };

struct Placement {
    Edge x;
    Edge y;
};

Placement placement(ResizeHandle handle) {
    switch (handle) {
    case ResizeHandle::topLeft:
        return {Edge::min, Edge::min};
    case ResizeHandle::top:
        return {Edge::mid, Edge::min};
    case ResizeHandle::topRight:
        return {Edge::max, Edge::min};
    case ResizeHandle::right:
        return {Edge::max, Edge::mid};
    case ResizeHandle::bottomRight:
        return {Edge::max, Edge::max};
    case ResizeHandle::bottom:
        return {Edge::mid, Edge::max};
    case ResizeHandle::bottomLeft:
        return {Edge::min, Edge::max};
    case ResizeHandle::left:
        return {Edge::min, Edge::mid};
    }
    // Reached only by a value outside the enumerators, which is then treated as the centre.
    return {Edge::mid, Edge::mid};
}

Edge opposite(Edge edge) {
    switch (edge) {
    case Edge::min:
        return Edge::max;
    case Edge::max:
        return Edge::min;
    // The middle is its own opposite, so the point across from a side grip stays on the same
    // centre line.
    case Edge::mid:
        return Edge::mid;
    }
    return Edge::mid;
}

double coordinate(Edge edge, double origin, double size) {
    // QRectF keeps a negative size as given, so the ends are sorted here: origin 100 with size -30
    // gives low 70 and high 100.
    const double low = std::min(origin, origin + size);
    const double high = std::max(origin, origin + size);
    switch (edge) {
    case Edge::min:
        return low;
    case Edge::mid:
        return (low + high) / 2;
    case Edge::max:
        return high;
    }
    return low;
}

QPointF point(Placement p, const QRectF& rect) {
    return {coordinate(p.x, rect.x(), rect.width()), coordinate(p.y, rect.y(), rect.height())};
}

} // namespace

bool isCorner(ResizeHandle handle) {
    const Placement p = placement(handle);
    return p.x != Edge::mid && p.y != Edge::mid;
}

QPointF anchor(ResizeHandle handle, const QRectF& rect) {
    return point(placement(handle), rect);
}

QPointF oppositeAnchor(ResizeHandle handle, const QRectF& rect) {
    const Placement p = placement(handle);
    // For top on a 100 x 50 rectangle at (0, 0), mid and min become mid and max, which is the
    // point (50, 50).
    return point({opposite(p.x), opposite(p.y)}, rect);
}

} // namespace quibbet
