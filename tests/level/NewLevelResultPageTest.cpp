/*
 * Checks the result page's ruler, which runs from the last multiple of three below the level, or
 * from 1, up to the next one: level 7 gives 6 to 9, with 3 remaining because 7 itself counts.
 */
#include <gtest/gtest.h>

#include <vector>

#include "level/NewLevelResultPage.h"

namespace {

TEST(NewLevelResultRuler, ShowsTheLevelsUpToTheNextGemLevel) {
    struct Case {
        int level;
        std::vector<int> shown;
        int remaining;  // shown levels from the result's level on
    };
    const Case cases[] = {
        {1, {1, 2, 3}, 3}, {2, {1, 2, 3}, 2}, {3, {1, 2, 3}, 1},     {4, {3, 4, 5, 6}, 3},
        {6, {3, 4, 5, 6}, 1}, {7, {6, 7, 8, 9}, 3}, {9, {6, 7, 8, 9}, 1}, {10, {9, 10, 11, 12}, 3},
    };
    for (const Case& c : cases) {
        int remaining = -1;
        EXPECT_EQ(NewLevelResultPage::rulerLevels(c.level, remaining), c.shown) << "level " << c.level;
        EXPECT_EQ(remaining, c.remaining) << "level " << c.level;
    }
}

}  // namespace
