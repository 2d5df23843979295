/*
 * Checks that a measured scale reaches the model later, through the event loop, and only when it
 * is usable and differs enough from the model's value. The publisher works through three callbacks
 * that measure, read the model and publish; Probe supplies them and records what was published.
 * schedule marks a publication as pending, and the tests wait for isScheduled to turn false before
 * they look at the result.
 */
#include "geometry/display_scale_publisher.h"

#include "support/test_support.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace quibbet {
namespace {

// A model field and a measurement the test controls.
struct Probe {
    std::optional<double> measured = 0.5;
    std::optional<double> modelValue = 1.0;
    std::vector<double> published;

    // The callbacks capture this Probe by address, so it must outlive the publisher and stay where
    // it is. The tests declare the Probe first, which destroys it last.
    std::unique_ptr<DisplayScalePublisher> makePublisher() {
        return std::make_unique<DisplayScalePublisher>([this] { return measured; },
                                                       [this] { return modelValue; },
                                                       [this](double scale) {
                                                           published.push_back(scale);
                                                           // Writing the value back makes the next comparison
                                                           // run against what was last published, as a real
                                                           // model would.
                                                           modelValue = scale;
                                                       });
    }
};

void runPendingEvents() {
    QCoreApplication::processEvents();
}

TEST(DisplayScalePublisher, ManySchedulesInOneTurnPublishOnceLater) {
    Probe probe;
    auto publisher = probe.makePublisher();
    publisher->schedule();
    publisher->schedule();
    publisher->schedule();
    EXPECT_TRUE(publisher->isScheduled());
    EXPECT_TRUE(probe.published.empty()); // deferred, not immediate
    ASSERT_TRUE(test::spinUntil([&] { return !publisher->isScheduled(); }));
    // One more pass over the queued events gives a second publication, had the three calls queued
    // several, the chance to show up.
    runPendingEvents();
    EXPECT_EQ(probe.published, std::vector<double>{0.5});

    // The next turn may publish again.
    probe.measured = 0.75;
    publisher->schedule();
    ASSERT_TRUE(test::spinUntil([&] { return !publisher->isScheduled(); }));
    EXPECT_EQ(probe.published, (std::vector<double>{0.5, 0.75}));
}

TEST(DisplayScalePublisher, PublishesOnlyRealChanges) {
    struct Case {
        const char* name;
        std::optional<double> measured;
        std::optional<double> modelValue;
        bool publishes;
    };
    // The threshold lies between differences of 0.0009 and 0.0011. The 0.0 and infinite
    // measurements differ from the model by far more and are still rejected, so validity is
    // checked apart from the size of the change.
    const Case cases[] = {
        {"below the threshold", 1.0009, 1.0, false},
        {"above the threshold", 1.0011, 1.0, true},
        {"nothing to measure", std::nullopt, 1.0, false},
        {"no model", 0.5, std::nullopt, false},
        {"not positive", 0.0, 1.0, false},
        {"not finite", INFINITY, 1.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Probe probe;
        probe.measured = c.measured;
        probe.modelValue = c.modelValue;
        auto publisher = probe.makePublisher();
        publisher->schedule();
        // The pending flag has to clear even when nothing is published; otherwise the rejected
        // cases would fail here.
        ASSERT_TRUE(test::spinUntil([&] { return !publisher->isScheduled(); }));
        EXPECT_EQ(probe.published.size(), c.publishes ? 1u : 0u);
    }
}

TEST(DisplayScalePublisher, DestroyedPublisherDropsItsPendingPublication) {
    Probe probe;
    auto publisher = probe.makePublisher();
    publisher->schedule();
    // The publisher goes away before control returns to the event loop, so the publication is
    // still pending at this point.
    publisher.reset();
    runPendingEvents();
    EXPECT_TRUE(probe.published.empty());
}

} // namespace
} // namespace quibbet
