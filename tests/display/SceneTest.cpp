#include "support/BitmapText.h"
#include "support/Framebuffer.h"
#include "support/StagedSimulation.h"
#include "support/WorldView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Pose {
    double x, y, heading;
};

void place(SpaceShip& ship, Pose pose) {
    ship.state.position = ofPoint(static_cast<float>(pose.x), static_cast<float>(pose.y));
    ship.heading = static_cast<float>(pose.heading);
}

void setVelocities(StagedSimulation& scene, ofPoint euler, ofPoint rk4) {
    scene.euler().state.velocity = euler;
    scene.rk4().state.velocity = rk4;
}

class SceneTest : public testing::Test {
protected:
    void SetUp() override {
        placeKitWindowOnScreen();
        resizeKitWindow(1024, 768);
    }

    StagedSimulation scene;
};

// ------------------------------------------------------------------------------------------
// Readouts
// ------------------------------------------------------------------------------------------

struct ReadoutRow {
    double x, y;
    enum Owner { eulerShip, neither, rk4Ship } owner;
};

// Anchors of the ten rows, top to bottom within their groups, as the screen lists them.
constexpr std::array<ReadoutRow, 10> readoutRows{{
    {-5.0, 3.0, ReadoutRow::eulerShip},
    {-5.0, 2.8, ReadoutRow::eulerShip},
    {-1.0, 3.2, ReadoutRow::neither},
    {-1.0, 3.0, ReadoutRow::neither},
    {-1.0, 2.8, ReadoutRow::neither},
    {-1.0, 2.5, ReadoutRow::neither},
    {-1.0, 2.3, ReadoutRow::neither},
    {-1.0, 2.1, ReadoutRow::neither},
    {2.8, 3.0, ReadoutRow::rk4Ship},
    {2.8, 2.8, ReadoutRow::rk4Ship},
}};

std::uint32_t colorOf(ReadoutRow row) {
    switch (row.owner) {
        case ReadoutRow::eulerShip: return blue;
        case ReadoutRow::rk4Ship: return red;
        default: return black;
    }
}

using TenReadouts = std::array<std::string, 10>;

std::vector<std::string> readReadouts(const Frame& frame, const TenReadouts& expected) {
    std::vector<std::string> shown;
    for (std::size_t row = 0; row < readoutRows.size(); ++row)
        shown.push_back(readText(frame, windowPointOf(readoutRows[row].x, readoutRows[row].y, frame),
                                 colorOf(readoutRows[row]), expected[row].size()));
    return shown;
}

struct ReadoutCase {
    const char* name;
    ofPoint eulerVelocity, rk4Velocity;
    Pose euler, rk4;
    TenReadouts expected;
};

const ReadoutCase readoutCases[] = {
    {"ships at rest in the same place",
     {0.0f, 0.0f}, {0.0f, 0.0f}, {1.0, 1.0, 1.5707963705062866}, {1.0, 1.0, 1.5707963705062866},
     {"Euler Velocity X: 0.0000000", "Euler Velocity Y: 0.0000000", "Diff Velocity visualization: ",
      "Diff Velocity X: 0.0000000", "Diff Velocity Y: 0.0000000", "Diff Position X: 0.0000000",
      "Diff Position Y: 0.0000000", "Diff Position visualization: ", "RK4 Velocity X: 0.0000000",
      "RK4 Velocity Y: 0.0000000"}},
    // 1.3f widens to 1.2999999523..., which rounds up at seven decimals; a difference of
    // -1e-8 keeps its sign although every digit shown is zero.
    {"signs and rounding",
     {2.5f, 0.0f}, {1.3f, 1e-8f}, {-0.5, -1.0, 0.0}, {-0.75, -1.0, 0.0},
     {"Euler Velocity X: 2.5000000", "Euler Velocity Y: 0.0000000", "Diff Velocity visualization: ",
      "Diff Velocity X: 1.2000000", "Diff Velocity Y: -0.0000000", "Diff Position X: 0.2500000",
      "Diff Position Y: 0.0000000", "Diff Position visualization: ", "RK4 Velocity X: 1.3000000",
      "RK4 Velocity Y: 0.0000000"}},
    // 1000 - 0.00001234 is 999.9999877 in double but 1000 in single precision: the velocity
    // difference is shown from doubles, the position difference from the single-precision one.
    {"velocity differences in double, position differences in single precision",
     {1000.0f, -2.5f}, {1.234e-05f, 0.1f}, {1000.0, -1.0, 0.0}, {1.234e-05, -1.0, 0.0},
     {"Euler Velocity X: 1000.0000000", "Euler Velocity Y: -2.5000000", "Diff Velocity visualization: ",
      "Diff Velocity X: 999.9999877", "Diff Velocity Y: -2.6000000", "Diff Position X: 1000.0000000",
      "Diff Position Y: 0.0000000", "Diff Position visualization: ", "RK4 Velocity X: 0.0000123",
      "RK4 Velocity Y: 0.1000000"}},
};

TEST_F(SceneTest, ReadoutsShowLabelAndSevenDecimalsInTheirShipsColours) {
    for (const ReadoutCase& readoutCase : readoutCases) {
        SCOPED_TRACE(readoutCase.name);
        setVelocities(scene, readoutCase.eulerVelocity, readoutCase.rk4Velocity);
        place(scene.euler(), readoutCase.euler);
        place(scene.rk4(), readoutCase.rk4);
        const Frame frame = renderKitFrame();
        EXPECT_EQ(readReadouts(frame, readoutCase.expected),
                  std::vector<std::string>(readoutCase.expected.begin(), readoutCase.expected.end()));
    }
}

// Rows from the top of the window down to world height 1.9, below the lowest readout's cells.
int readoutBandBottom(const Frame& frame) {
    return std::min(frame.height, static_cast<int>(windowPointOf(0.0, 1.9, frame).y));
}

struct WindowCase {
    int width, height;
    const char* hiddenRows;  // readout rows, numbered 1 to 10 as listed above, that must not appear
};

// Row heights and the height / width below which each row leaves the window: 3.2 (0.64),
// 3.0 (0.6), 2.8 (0.56), 2.5 (0.5), 2.3 (0.46), 2.1 (0.42).
const WindowCase windowCases[] = {
    {1024, 768, ""},  // the Euler rows' anchor lies exactly on the left edge, which counts as inside
    {1023, 768, "1 2"},  // half a pixel left of the edge
    {1001, 768, "1 2"},
    {1000, 650, ""},
    {1000, 630, "3"},
    {1000, 600, "3"},  // the rows at 3.0 start exactly at the top-left corner: only their descenders show
    {1000, 598, "1 3 4 9"},  // a pixel above the top: their descenders must not show either
    {1000, 550, "1 2 3 4 5 9 10"},
    {1000, 480, "1 2 3 4 5 6 9 10"},
    {1000, 455, "1 2 3 4 5 6 7 9 10"},
    {1000, 410, "1 2 3 4 5 6 7 8 9 10"},
    {2560, 1200, "1 2 3 4 5 6 9 10"},
    {600, 800, ""},  // the RK4 rows run past the right edge
};

bool listed(const char* rows, std::size_t row) {
    const std::string padded = std::string(" ") + rows + " ";
    return padded.find(" " + std::to_string(row) + " ") != std::string::npos;
}

// Every pixel of the readout band, for ships that agree: the rows drawn in whole glyphs at
// 8 pixels per character, cut at the window's edges, and nothing else (the difference
// segments have no length).
TEST_F(SceneTest, ReadoutRowsAreDrawnWholeOrSkippedWholeAtEveryWindowSize) {
    const TenReadouts texts{"Euler Velocity X: 12345.0000000", "Euler Velocity Y: -0.5000000",
                            "Diff Velocity visualization: ",   "Diff Velocity X: 0.0000000",
                            "Diff Velocity Y: 0.0000000",      "Diff Position X: 0.0000000",
                            "Diff Position Y: 0.0000000",      "Diff Position visualization: ",
                            "RK4 Velocity X: 12345.0000000",   "RK4 Velocity Y: -0.5000000"};
    for (const WindowCase& window : windowCases) {
        SCOPED_TRACE(std::to_string(window.width) + "x" + std::to_string(window.height));
        resizeKitWindow(window.width, window.height);
        setVelocities(scene, {12345.0f, -0.5f}, {12345.0f, -0.5f});
        place(scene.euler(), {1.0, -1.0, 0.0});
        place(scene.rk4(), {1.0, -1.0, 0.0});
        const Frame frame = renderKitFrame();

        Frame expected{frame.width, frame.height, std::vector<std::uint32_t>(frame.pixels.size(), white)};
        for (std::size_t row = 0; row < readoutRows.size(); ++row)
            if (!listed(window.hiddenRows, row + 1))
                paintText(expected, windowPointOf(readoutRows[row].x, readoutRows[row].y, frame), texts[row],
                          colorOf(readoutRows[row]));

        const int bandBottom = readoutBandBottom(frame);
        int wrongPixels = 0;
        for (int row = 0; row < bandBottom; ++row)
            for (int column = 0; column < frame.width; ++column)
                if (frame.at(column, row) != expected.at(column, row) && ++wrongPixels <= 5)
                    ADD_FAILURE() << "pixel (" << column << ", " << row << ") is " << std::hex
                                  << frame.at(column, row) << ", expected " << expected.at(column, row);
        EXPECT_EQ(wrongPixels, 0);
    }
}

TEST_F(SceneTest, LongRowIsCutAtTheRightEdge) {
    setVelocities(scene, {12345.0f, 0.0f}, {12345.0f, 0.0f});
    const Frame frame = renderKitFrame();
    // 29 characters from column 798.72 reach 1030.72: the last cell has 2 of its 8 columns inside.
    const WindowPoint anchor = windowPointOf(2.8, 3.0, frame);
    EXPECT_EQ(readText(frame, anchor, red, 29), "RK4 Velocity X: 12345.000000");
    EXPECT_EQ(glyphCell(anchor, 28).left, 1022);
    Frame lastCharacterOnly{frame.width, frame.height, std::vector<std::uint32_t>(frame.pixels.size(), white)};
    paintText(lastCharacterOnly, {anchor.x + 8 * 28, anchor.y}, "0", red);
    for (int row = 0; row < frame.height; ++row)
        for (int column = 1022; column < 1024; ++column)
            EXPECT_EQ(frame.at(column, row) == red, lastCharacterOnly.at(column, row) == red) << column << ", " << row;
}

// ------------------------------------------------------------------------------------------
// Ships and lines
// ------------------------------------------------------------------------------------------

struct Point {
    double x, y;
};

// The ship's outline in window pixels: nose 0.3 ahead, tail corners 0.1 behind and 0.1 aside.
std::array<Point, 3> triangleOf(Pose pose, const Frame& frame) {
    const double c = std::cos(pose.heading), s = std::sin(pose.heading);
    std::array<Point, 3> corners;
    const double shape[3][2] = {{0.3, 0.0}, {-0.1, -0.1}, {-0.1, 0.1}};
    for (int i = 0; i < 3; ++i) {
        const WindowPoint p = windowPointOf(pose.x + c * shape[i][0] - s * shape[i][1],
                                            pose.y + s * shape[i][0] + c * shape[i][1], frame);
        corners[static_cast<std::size_t>(i)] = {p.x, p.y};
    }
    return corners;
}

double distanceToSegment(Point p, Point a, Point b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// Distance from the triangle's outline, positive inside and negative outside.
double depthInside(Point p, const std::array<Point, 3>& triangle) {
    double nearest = 1e9;
    int sides = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        const Point a = triangle[i], b = triangle[(i + 1) % 3];
        nearest = std::min(nearest, distanceToSegment(p, a, b));
        sides += (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x) > 0 ? 1 : -1;
    }
    return std::abs(sides) == 3 ? nearest : -nearest;
}

// The pixels a 1-pixel line must cover: along its major axis, the pixel whose centre line the
// segment crosses inside it. Pixels at the ends, or where the crossing is within a twentieth
// of a pixel of a pixel border, are left out: there rasterizers may differ.
std::vector<std::array<int, 2>> linePixels(Point from, Point to) {
    std::vector<std::array<int, 2>> pixels;
    const bool columnMajor = std::abs(to.x - from.x) >= std::abs(to.y - from.y);
    const double start = columnMajor ? std::min(from.x, to.x) : std::min(from.y, to.y);
    const double end = columnMajor ? std::max(from.x, to.x) : std::max(from.y, to.y);
    for (int major = static_cast<int>(std::floor(start)) + 2; major + 2 < end; ++major) {
        const double centre = major + 0.5;
        const double t = columnMajor ? (centre - from.x) / (to.x - from.x) : (centre - from.y) / (to.y - from.y);
        const double minor = columnMajor ? from.y + t * (to.y - from.y) : from.x + t * (to.x - from.x);
        const double fraction = minor - std::floor(minor);
        if (fraction < 0.05 || fraction > 0.95) continue;
        const int minorPixel = static_cast<int>(std::floor(minor));
        pixels.push_back(columnMajor ? std::array<int, 2>{major, minorPixel} : std::array<int, 2>{minorPixel, major});
    }
    return pixels;
}

struct ShipsCase {
    int width, height;
    Pose euler, rk4;
};

const ShipsCase shipsCases[] = {
    {1024, 768, {0.5, -1.0, 0.3}, {0.62, -1.05, 1.2}},   // overlapping
    {800, 600, {-2.0, 0.5, 2.5}, {2.5, -1.5, -0.7}},     // apart, after a resize
    {1023, 767, {-1.2, -2.0, 4.0}, {-1.0, -2.1, 3.0}},   // odd sizes
    {1024, 768, {-3.3, -0.2, 8.0}, {3.9, 1.6, -0.04}},   // headings past a full turn and below zero
};

// Around both ships: pixels well inside a ship show its colour (red where the ships overlap),
// pixels well outside both show white, and the black lines from the world origin cross the
// ships on exactly the pixels the world view gives.
TEST_F(SceneTest, ShipsAreFilledTrianglesUnderBlackLinesFromTheOrigin) {
    for (const ShipsCase& shipsCase : shipsCases) {
        SCOPED_TRACE(std::to_string(shipsCase.width) + "x" + std::to_string(shipsCase.height));
        resizeKitWindow(shipsCase.width, shipsCase.height);
        place(scene.euler(), shipsCase.euler);
        place(scene.rk4(), shipsCase.rk4);
        const Frame frame = renderKitFrame();

        const auto eulerTriangle = triangleOf(shipsCase.euler, frame);
        const auto rk4Triangle = triangleOf(shipsCase.rk4, frame);
        const WindowPoint origin = windowPointOf(0.0, 0.0, frame);
        std::array<Point, 2> lineEnds;
        for (std::size_t i = 0; i < 2; ++i) {
            const Pose& ship = i == 0 ? shipsCase.euler : shipsCase.rk4;
            const WindowPoint end = windowPointOf(ship.x, ship.y, frame);
            lineEnds[i] = {end.x, end.y};
        }

        int redInside = 0, blueInside = 0, wrong = 0;
        for (const auto& triangle : {eulerTriangle, rk4Triangle}) {
            double left = 1e9, right = -1e9, top = 1e9, bottom = -1e9;
            for (Point corner : triangle) {
                left = std::min(left, corner.x), right = std::max(right, corner.x);
                top = std::min(top, corner.y), bottom = std::max(bottom, corner.y);
            }
            for (int row = static_cast<int>(top) - 4; row <= static_cast<int>(bottom) + 4; ++row)
                for (int column = static_cast<int>(left) - 4; column <= static_cast<int>(right) + 4; ++column) {
                    const Point centre{column + 0.5, row + 0.5};
                    bool nearLine = false;
                    for (Point end : lineEnds) nearLine |= distanceToSegment(centre, {origin.x, origin.y}, end) < 1.5;
                    if (nearLine) continue;
                    const double inRk4 = depthInside(centre, rk4Triangle);
                    const double inEuler = depthInside(centre, eulerTriangle);
                    std::uint32_t expected;
                    if (inRk4 > 1.0) expected = red, ++redInside;
                    else if (inEuler > 1.0 && inRk4 < -1.0) expected = blue, ++blueInside;
                    else if (inEuler < -1.0 && inRk4 < -1.0) expected = white;
                    else continue;
                    if (frame.at(column, row) != expected && ++wrong <= 5)
                        ADD_FAILURE() << "pixel (" << column << ", " << row << ") is " << std::hex << frame.at(column, row)
                                      << ", expected " << expected;
                }
        }
        EXPECT_EQ(wrong, 0);
        EXPECT_GT(redInside, 50);
        EXPECT_GT(blueInside, 20);

        for (Point end : lineEnds)
            for (auto [column, row] : linePixels({origin.x, origin.y}, end))
                if (frame.contains(column, row)) {
                    EXPECT_EQ(frame.at(column, row), black) << column << ", " << row;
                }
    }
}

// ------------------------------------------------------------------------------------------
// Difference segments
// ------------------------------------------------------------------------------------------

// The ships drift apart under the same keys; the two black segments then run from their
// anchors to the anchors plus the single-precision differences, and nowhere else.
TEST_F(SceneTest, DifferenceSegmentsEndWhereTheDrivenDifferencesSay) {
    scene.app().keyPressed(OF_KEY_RIGHT);
    scene.app().keyPressed(OF_KEY_UP);
    scene.run(25, 80);
    scene.app().keyReleased(OF_KEY_RIGHT);
    scene.app().keyReleased(OF_KEY_UP);
    scene.run(10, 80);
    const BodyState& euler = scene.euler().state;
    const BodyState& rk4 = scene.rk4().state;
    const float positionDifference[2] = {euler.position.x - rk4.position.x, euler.position.y - rk4.position.y};
    const float velocityDifference[2] = {euler.velocity.x - rk4.velocity.x, euler.velocity.y - rk4.velocity.y};
    const Frame frame = renderKitFrame();

    struct Segment {
        float anchorX, anchorY;
        const float* difference;
    };
    for (const Segment& segment : {Segment{1.3f, 2.1f, positionDifference}, Segment{1.3f, 3.2f, velocityDifference}}) {
        SCOPED_TRACE("segment from (1.3, " + std::to_string(segment.anchorY) + ")");
        const WindowPoint start = windowPointOf(segment.anchorX, segment.anchorY, frame);
        const WindowPoint end = windowPointOf(segment.anchorX + segment.difference[0],
                                              segment.anchorY + segment.difference[1], frame);
        ASSERT_GT(std::hypot(end.x - start.x, end.y - start.y), 15.0) << "the drive should part the ships";

        const auto pixels = linePixels({start.x, start.y}, {end.x, end.y});
        EXPECT_GT(pixels.size(), 10u);
        for (auto [column, row] : pixels) EXPECT_EQ(frame.at(column, row), black) << column << ", " << row;
        for (int row = static_cast<int>(std::min(start.y, end.y)) - 4; row <= static_cast<int>(std::max(start.y, end.y)) + 4; ++row)
            for (int column = static_cast<int>(std::min(start.x, end.x)) - 4;
                 column <= static_cast<int>(std::max(start.x, end.x)) + 4; ++column)
                if (frame.at(column, row) == black) {
                    EXPECT_LT(distanceToSegment({column + 0.5, row + 0.5}, {start.x, start.y}, {end.x, end.y}), 1.0)
                        << column << ", " << row;
                }
    }

    char line[4][64];
    std::snprintf(line[0], sizeof line[0], "Diff Velocity X: %.7f", double(euler.velocity.x) - double(rk4.velocity.x));
    std::snprintf(line[1], sizeof line[1], "Diff Velocity Y: %.7f", double(euler.velocity.y) - double(rk4.velocity.y));
    std::snprintf(line[2], sizeof line[2], "Diff Position X: %.7f", double(positionDifference[0]));
    std::snprintf(line[3], sizeof line[3], "Diff Position Y: %.7f", double(positionDifference[1]));
    for (std::size_t i = 0; i < 4; ++i) {
        const ReadoutRow row = readoutRows[3 + i];
        EXPECT_EQ(readText(frame, windowPointOf(row.x, row.y, frame), black, std::string(line[i]).size()), line[i]);
    }
}

}  // namespace
