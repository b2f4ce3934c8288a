#include <gtest/gtest.h>

#include "online/MessageBucket.hpp"

namespace fb {
namespace {

// Messages sent at a steady rate for a while, then how many of them passed a bucket of 40 a second
// holding two seconds' worth.
struct Pattern {
    const char* What;
    double QuietBefore; // seconds of silence first
    double PerSecond;   // the client's rate; 0: all at one instant
    int Messages;
    int Passed;
};

TEST(MessageBucket, PassesWhatAPlayerSendsAndCutsAFloodToTheRate) {
    const Pattern patterns[] = {
        {"a burst at once passes two seconds' worth", 0, 0, 500, 80},
        {"the sustained rate passes in full", 0, 40, 4000, 4000},
        {"a client that fell behind sends what it owes", 30, 0, 80, 80},
        {"a long silence still holds only two seconds", 30, 0, 500, 80},
        // Ten seconds at ten times the rate: the first two seconds' worth, then 40 a second.
        {"a flood is cut to the rate", 0, 400, 4000, 80 + 400},
    };
    for (const Pattern& p : patterns) {
        MessageBucket bucket(40, 2);
        int passed = 0;
        for (int i = 0; i < p.Messages; ++i) {
            const double at = p.QuietBefore + (p.PerSecond > 0 ? i / p.PerSecond : 0);
            passed += bucket.Take(at) ? 1 : 0;
        }
        EXPECT_NEAR(passed, p.Passed, 1) << p.What;
    }
}

} // namespace
} // namespace fb
