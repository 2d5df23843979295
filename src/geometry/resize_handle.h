#pragma once

#include <QPointF>
#include <QRectF>

#include <array>

namespace quibbet {

// The eight grips of a selected box. Declaration order is the search order of
// the canvas handle search, so an ambiguous press prefers corners top-left
// first, as the table of handle points lists them.
enum class ResizeHandle { topLeft, top, topRight, right, bottomRight, bottom, bottomLeft, left };

namespace ResizeHandles {

inline constexpr std::array<ResizeHandle, 8> allCases{
    ResizeHandle::topLeft,     ResizeHandle::top,    ResizeHandle::topRight,   ResizeHandle::right,
    ResizeHandle::bottomRight, ResizeHandle::bottom, ResizeHandle::bottomLeft, ResizeHandle::left};

} // namespace ResizeHandles

bool isCorner(ResizeHandle handle);

// Where the handle sits on `rect` (min, mid or max on each axis of the
// rectangle as passed; a negative size swaps which edge is min).
QPointF anchor(ResizeHandle handle, const QRectF& rect);

// The point that stays put while the handle is dragged: min and max swapped
// on both axes, mid kept.
QPointF oppositeAnchor(ResizeHandle handle, const QRectF& rect);

} // namespace quibbet
