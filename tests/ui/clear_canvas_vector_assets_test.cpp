/*
 * Tests how the bin's vector document is parsed and how its lid and flames move. The loading tests
 * start from one small valid document, break a single rule in a copy and expect an AssetError, so
 * each failure points at one rule. The shipped document is then checked for geometry that parsing
 * alone does not guarantee. The artwork tests compare easing and sway with values worked out by
 * hand.
 */
#include "ui/clear_canvas_icon_artwork.h"
#include "ui/clear_canvas_vector_assets.h"

#include <QTransform>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

namespace quibbet {
namespace {

using nlohmann::json;

// Points are a flat list of coordinates, so a move or line takes two numbers and a close takes
// none.
json command(const char* operation, std::vector<double> points) {
    return {{"operation", operation}, {"points", points}};
}

// The commands always sit in the order move, line, close. The rejection cases replace them by
// index, so changing this order would change what those cases test.
json layer(double strokeWidth = 2) {
    return {
        {"strokeWidth", strokeWidth},
        {"commands", {command("move", {0, 0}), command("line", {10, 10}), command("close", {})}}};
}

// The smallest valid document; each rejection case breaks one thing in it.
json validDocument() {
    // The lid angle is given in degrees. The colours mix upper and lower case hex digits on
    // purpose, and the "decoration" layer is a plain string, so loading fails if unknown layers
    // are parsed instead of skipped.
    return {{"version", 5},
            {"canvasSize", 100},
            {"rimAnchor", {50, 40}},
            {"fireAnchor", {50, 46}},
            {"lidHinge", {80, 30}},
            {"lidOpenAngle", 90},
            {"lidOpenScale", 0.5},
            {"binColor", "#3a2A22"},
            {"fireColor", "#FF7454"},
            {"fireCoreColor", "#FDCF92"},
            {"layers",
             {{"bin", layer()},
              {"handle", layer()},
              {"lid", layer()},
              {"fire", layer(0)},
              {"fireCore", layer(0)},
              {"decoration", "ignored"}}},
            {"comment", "other keys are ignored"}};
}

QByteArray bytes(const json& document) {
    return QByteArray::fromStdString(document.dump());
}

TEST(ClearCanvasVectorAssetsTest, ValidDocumentLoadsWithRadiansAndColours) {
    const ClearCanvasVectorAssets assets =
        ClearCanvasVectorAssets::fromJson(bytes(validDocument()));
    EXPECT_EQ(assets.canvasSize, 100);
    EXPECT_EQ(assets.lidHinge, QPointF(80, 30));
    // 90 degrees in the document becomes pi / 2 once loaded.
    EXPECT_DOUBLE_EQ(assets.lidOpenAngle, std::numbers::pi / 2);
    EXPECT_EQ(assets.binColor, QColor::fromRgb(0x3A2A22));
    // The close adds an element of its own: the path ends at (10, 10), so Qt draws a line back to
    // (0, 0), giving move, line and line.
    EXPECT_EQ(assets.bin.path.elementCount(), 3);
    EXPECT_EQ(assets.fire.strokeWidth, 0);
}

TEST(ClearCanvasVectorAssetsTest, RejectsEachBrokenRule) {
    struct Case {
        const char* name;
        std::function<void(json&)> breakIt;
    };
    // "A123456" and "#12345G" are seven characters long, just like a valid colour, so a check on
    // length alone would let them through. The scale cases sit on both sides of the accepted
    // range: 0 is refused and so is 1.5.
    const Case cases[] = {
        {"version 4", [](json& d) { d["version"] = 4; }},
        {"version as text", [](json& d) { d["version"] = "5"; }},
        {"canvas size 0", [](json& d) { d["canvasSize"] = 0; }},
        {"anchor with three numbers",
         [](json& d) {
             d["rimAnchor"] = {1, 2, 3};
         }},
        {"anchor with one number", [](json& d) { d["lidHinge"] = {1}; }},
        {"missing anchor", [](json& d) { d.erase("fireAnchor"); }},
        {"lid scale 0", [](json& d) { d["lidOpenScale"] = 0; }},
        {"lid scale 1.5", [](json& d) { d["lidOpenScale"] = 1.5; }},
        {"colour of five digits", [](json& d) { d["binColor"] = "#12345"; }},
        {"colour without #", [](json& d) { d["fireColor"] = "A123456"; }},
        {"colour with a non-hex digit", [](json& d) { d["fireCoreColor"] = "#12345G"; }},
        {"curve with 4 points",
         [](json& d) {
             // Index 1 is the line command. A curve with four numbers has too few coordinates.
             d["layers"]["lid"]["commands"][1] = command("curve", {1, 2, 3, 4});
         }},
        {"close with a point",
         [](json& d) {
             // Index 2 is the close command, which must carry no points.
             d["layers"]["bin"]["commands"][2] = command("close", {1, 2});
         }},
        {"unknown operation",
         [](json& d) {
             d["layers"]["bin"]["commands"][1] = command("arc", {1, 2});
         }},
        {"no commands", [](json& d) { d["layers"]["handle"]["commands"] = json::array(); }},
        {"negative stroke", [](json& d) { d["layers"]["handle"]["strokeWidth"] = -1; }},
        {"missing fireCore layer", [](json& d) { d["layers"].erase("fireCore"); }},
        {"not an object",
         [](json& d) {
             d = json::array({1, 2});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh document, so one broken rule cannot hide behind another.
        json document = validDocument();
        c.breakIt(document);
        // The exception type matters: an error from the JSON library that escaped unconverted
        // would fail the test.
        EXPECT_THROW(ClearCanvasVectorAssets::fromJson(bytes(document)), AssetError);
    }
}

TEST(ClearCanvasVectorAssetsTest, RejectsNonFiniteNumbersWrittenAsOverflowingLiterals) {
    // JSON has no infinity, but 1e999 overflows to it when read.
    const std::pair<const char*, const char*> cases[] = {
        {"\"rimAnchor\": [50, 40]", "\"rimAnchor\": [1e999, 40]"},
        {"\"lidOpenAngle\": 90", "\"lidOpenAngle\": -1e999"},
        {"[10.0, 10.0]", "[10.0, 1e999]"},
    };
    for (const auto& [from, to] : cases) {
        SCOPED_TRACE(to);
        // The text is edited directly because the library writes an infinite number as null, so it
        // could not be produced by changing the json value.
        std::string text = validDocument().dump();
        // Spaces are removed from both the document and the search text, so a match does not
        // depend on how dump spaces its output. The point values were doubles and print as 10.0,
        // while the anchors were integers and print as 50.
        text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
        std::string needle = from;
        needle.erase(std::remove(needle.begin(), needle.end(), ' '), needle.end());
        const auto at = text.find(needle);
        // Without a match there would be nothing to replace, and the call to replace would throw
        // for a position past the end.
        ASSERT_NE(at, std::string::npos);
        text.replace(at, needle.size(), to);
        EXPECT_THROW(ClearCanvasVectorAssets::fromJson(QByteArray::fromStdString(text)),
                     AssetError);
    }
    // Malformed text and a file that cannot be read must surface as the same error type as a
    // broken rule.
    EXPECT_THROW(ClearCanvasVectorAssets::fromJson("{ not json"), AssetError);
    EXPECT_THROW(ClearCanvasVectorAssets::fromFile(QStringLiteral("/nonexistent/vectors.json")),
                 AssetError);
}

TEST(ClearCanvasVectorAssetsTest, ShippedDocumentLoads) {
    const ClearCanvasVectorAssets* shared = ClearCanvasVectorAssets::shared();
    ASSERT_NE(shared, nullptr);
    EXPECT_GT(shared->fire.path.elementCount(), 4);
    // The flames must reach above the rim, or the clip would hide them.
    EXPECT_LT(shared->fire.path.boundingRect().top(), shared->rimAnchor.y());
    // The fully open lid, stroke included, stays inside the drawing space.
    QTransform open;
    // QTransform applies the last added step first: a point is moved so the hinge is the origin,
    // scaled, rotated and moved back. The hinge itself therefore stays where it is.
    open.translate(shared->lidHinge.x(), shared->lidHinge.y());
    open.rotateRadians(shared->lidOpenAngle);
    open.scale(shared->lidOpenScale, shared->lidOpenScale);
    open.translate(-shared->lidHinge.x(), -shared->lidHinge.y());
    // A stroke spreads half its width to each side of the path, and it shrinks with the lid. A
    // width of 2 at scale 0.5 adds 0.5 on each side.
    const double halfStroke = shared->lid.strokeWidth * shared->lidOpenScale / 2;
    const QRectF lid = open.map(shared->lid.path)
                           .boundingRect()
                           .adjusted(-halfStroke, -halfStroke, halfStroke, halfStroke);
    EXPECT_TRUE(QRectF(0, 0, shared->canvasSize, shared->canvasSize).contains(lid)) << lid.top();
}

TEST(ClearCanvasIconArtworkTest, LidEasesOpenOverTwentyTwoHundredths) {
    using ClearCanvasIconArtwork::lidProgress;
    // 0.11 is half of the 0.22 second opening. A cubic ease-out gives 1 - (1 - 0.5)^3 = 0.875
    // there, and the value stays at 1 from 0.22 on.
    EXPECT_DOUBLE_EQ(lidProgress(ClearCanvasIconState::armed, 0.11, false), 0.875);
    EXPECT_DOUBLE_EQ(lidProgress(ClearCanvasIconState::armed, 0.22, false), 1);
    EXPECT_DOUBLE_EQ(lidProgress(ClearCanvasIconState::armed, 5, false), 1);
    // With reduced motion the lid is fully open at time 0.
    EXPECT_DOUBLE_EQ(lidProgress(ClearCanvasIconState::armed, 0, true), 1);
    EXPECT_DOUBLE_EQ(ClearCanvasIconArtwork::fireEntry(ClearCanvasIconState::completed, 0, true),
                     1);
    // 0.875 is again the halfway value of that cubic, which fits an entry lasting 0.12 seconds.
    EXPECT_DOUBLE_EQ(
        ClearCanvasIconArtwork::fireEntry(ClearCanvasIconState::completed, 0.06, false), 0.875);
    // Fire belongs to the completed state, so in the armed state its entry stays 0 even after a
    // second.
    EXPECT_DOUBLE_EQ(ClearCanvasIconArtwork::fireEntry(ClearCanvasIconState::armed, 1, false), 0);
}

TEST(ClearCanvasIconArtworkTest, FlamesSwayMoreHigherAboveTheAnchor) {
    QPainterPath flame;
    flame.moveTo(40, 50); // at the anchor's height
    flame.lineTo(50, 10); // the top
    flame.lineTo(60, 50);
    flame.closeSubpath();
    const QPointF anchor(50, 50);
    double maxDx = 0;
    double maxDy = 0;
    // The sideways sway repeats about every 0.9 seconds (2 pi / 7), so two seconds cover more than
    // two full swings and the sampled maximum comes close to the true one.
    for (double t = 0; t < 2; t += 0.01) {
        const QPainterPath moved = ClearCanvasIconArtwork::swayed(flame, anchor, t, 1);
        ASSERT_EQ(moved.elementCount(), flame.elementCount());
        // A point level with the anchor must not move at all, or the flame would slide off its
        // base.
        EXPECT_NEAR(moved.elementAt(0).x, 40, 1e-9);
        EXPECT_NEAR(moved.elementAt(0).y, 50, 1e-9);
        // Element 3 is the line added by closeSubpath. Swaying must keep the element types as well
        // as their number.
        EXPECT_EQ(moved.elementAt(3).type, QPainterPath::LineToElement);
        maxDx = std::max(maxDx, std::abs(moved.elementAt(1).x - 50));
        maxDy = std::max(maxDy, std::abs(moved.elementAt(1).y - 10));
        // At t = 0 this expects 50 + 0.55 * sin(2.2), about 50.44.
        EXPECT_NEAR(moved.elementAt(1).x, 50 + 0.55 * std::sin(0.22 * 10 + 7 * t), 1e-9);
    }
    EXPECT_NEAR(maxDx, 0.55, 0.01);
    EXPECT_NEAR(maxDy, 0.42, 0.01);
    // Growing in: at entry 0.5 the top is half way up from the anchor.
    EXPECT_NEAR(ClearCanvasIconArtwork::swayed(flame, anchor, 0, 0.5).elementAt(1).y, 30, 1e-9);
}

} // namespace
} // namespace quibbet
