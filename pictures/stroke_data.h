#pragma once
// A character's strokes: for each stroke its outline (a closed path of
// lines and Bézier curves) and its median (the line along the stroke, in
// the order a hand draws it), in the stroke data's square of
// kStrokeFrameUnits a side with y pointing up. The builder reads them from
// JSON stroke files, stores them compact in a library, and the pane
// decodes and draws them; all three share these types.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace pictures {

// The data's frame: 1024 units a side; y points up, and a point (x, y) is
// drawn at (x, kStrokeFrameBaseline - y) of a square that starts at 0.
constexpr int kStrokeFrameUnits = 1024;
constexpr int kStrokeFrameBaseline = 900;

// What stroke data may declare, checked before anything is kept: more of
// any is refused, whatever the rest of the data holds. The stroke data's
// own characters use at most 33 strokes, 215 tokens a path and 38 points a
// median, with coordinates from -119 to 1023.
constexpr size_t kMaxStrokes = 64;
constexpr size_t kMaxOutlineCommands = 512;
constexpr size_t kMaxMedianPoints = 128;
// Coordinates beyond these bounds are refused.
constexpr int kMinStrokeCoordinate = -1024;
constexpr int kMaxStrokeCoordinate = 2047;

struct StrokePoint {
    float x = 0;
    float y = 0;
    friend bool operator==(const StrokePoint& a, const StrokePoint& b) { return a.x == b.x && a.y == b.y; }
};

// One command of an outline, as the SVG path syntax names it: M, L, Q, C, Z.
// Move and Line use p[0]; Quad p[0] (control) and p[1] (end); Cubic p[0],
// p[1] (controls) and p[2] (end); Close none.
struct OutlineCommand {
    enum Kind : std::uint8_t { Move, Line, Quad, Cubic, Close };
    Kind kind = Move;
    StrokePoint p[3];

    // The points that the kind uses.
    static constexpr int PointCount(Kind kind) { return kind == Quad ? 2 : kind == Cubic ? 3 : kind == Close ? 0 : 1; }
    friend bool operator==(const OutlineCommand& a, const OutlineCommand& b)
    {
        if (a.kind != b.kind)
            return false;
        for (int i = 0; i < PointCount(a.kind); ++i) {
            if (!(a.p[i] == b.p[i]))
                return false;
        }
        return true;
    }
};

struct Stroke {
    std::vector<OutlineCommand> outline;
    std::vector<StrokePoint> median;
    friend bool operator==(const Stroke& a, const Stroke& b) { return a.outline == b.outline && a.median == b.median; }
};

struct CharStrokes {
    std::vector<Stroke> strokes;
    // The strokes that make the character's radical, by index.
    std::vector<std::uint16_t> radicalStrokes;
    friend bool operator==(const CharStrokes& a, const CharStrokes& b)
    {
        return a.strokes == b.strokes && a.radicalStrokes == b.radicalStrokes;
    }
    friend bool operator!=(const CharStrokes& a, const CharStrokes& b) { return !(a == b); }
};

}  // namespace pictures
