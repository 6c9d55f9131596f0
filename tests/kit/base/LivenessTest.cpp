#include "kit/base/Liveness.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

using kit::AliveToken;
using kit::Liveness;

TEST(LivenessTest, TokensDieWithTheOwnerOrWhenItEnds) {
    EXPECT_FALSE(AliveToken().isAlive());

    AliveToken token;
    {
        Liveness life;
        token = life.token();
        EXPECT_TRUE(token.isAlive());
    }
    EXPECT_FALSE(token.isAlive());

    Liveness ending;
    const AliveToken early = ending.token();
    ending.end();
    EXPECT_FALSE(early.isAlive());
    EXPECT_FALSE(ending.token().isAlive());
}

// An owner with a defaulted copy, move and assignment must never share a life with another
// object: a post aimed at one would otherwise run on (or be dropped for) the other.
TEST(LivenessTest, CopiesMovesAndAssignmentsKeepSeparateLives) {
    std::optional<Liveness> original(std::in_place);
    const AliveToken ofOriginal = original->token();

    std::optional<Liveness> copy(*original);
    std::optional<Liveness> moved(std::move(*original));
    const AliveToken ofCopy = copy->token();
    const AliveToken ofMoved = moved->token();

    Liveness assigned;
    const AliveToken ofAssigned = assigned.token();
    assigned = *copy;
    copy.reset();
    EXPECT_TRUE(ofAssigned.isAlive());
    EXPECT_FALSE(ofCopy.isAlive());

    original.reset();
    EXPECT_FALSE(ofOriginal.isAlive());
    EXPECT_TRUE(ofMoved.isAlive());
    moved->end();
    EXPECT_FALSE(ofMoved.isAlive());
    EXPECT_TRUE(ofAssigned.isAlive());
}

} // namespace
