/*
 * Gathers the distinct unlock levels from the target table and checks that each has a picture
 * prefab that loads, instantiates and has enough parts.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "config/CTargetConfig.h"
#include "config/NewShootDefines.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "frame/core/UIDefine.h"
#include "level/LevelTestSupport.h"

namespace {

// Every level that unlocks a target kind has its picture for the result page.
class UnlockPreviews : public leveltest::LevelTest {};

TEST_F(UnlockPreviews, EveryUnlockLevelHasItsPreview) {
    std::set<int> levels;
    for (const auto& t : NewShootDefines::targetConfig.items())
        if (t->unlockLevel > 0) levels.insert(t->unlockLevel);
    // Checked first, so that an empty table can't pass by giving the loop nothing to do. Kinds
    // that share a level count once in the set.
    ASSERT_EQ(levels.size(), 21u);
    for (int L : levels) {
        auto p = engine::Prefab::Load(UIDefine::UIUnlockPath + "unlock_" + std::to_string(L));
        ASSERT_TRUE(p) << L;
        auto obj = p->InstantiateDetached();
        ASSERT_TRUE(obj) << L;
        EXPECT_GE(obj->childCount(), 3) << "a shadow and the target's shapes, level " << L;
    }
}

}  // namespace
