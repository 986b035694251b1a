/*
 * Updates a strip of round cells for round n of the current level: cells up to n are marked, cells
 * beyond the level's round count are hidden, and the last one gets the reward, an unlock or the
 * boss level's gem.
 */
#include "level/NewShootLevelRound.h"

#include "config/GameConfigMnger.h"
#include "config/NewShootDefines.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "level/NewLevelModel.h"
#include "main/modes/Cell_round.h"

ZORV_REGISTER_COMPONENT(NewShootLevelRound)

void NewShootLevelRound::setRound(int n) {
    NewLevelModel& model = NewLevelModel::_Instance();
    const int rounds = GameConfigMnger::getRoundNumByLevel(model.Level());
    float from = 0, to = 0;
    const bool unlockShown = NewShootDefines::NL_RESULT_SHOW_UNLOCK == 1 && model.isResult_unlockOrGem(from, to) == 1;
    int i = 0;
    for (const auto& child : gameObject().children()) {
        engine::GameObject* cellObj = child.get();
        auto* cell = cellObj->GetComponent<Cell_round>();
        if (cell) {
            // The index starts at 0, so round 3 marks cells 0, 1 and 2.
            cell->setChoosen(n - 1 >= i);
            const bool last = i + 1 == rounds;
            if (unlockShown) {
                cell->setUnlock(to >= 1.0f && last, n == rounds);
            } else {
                cell->setGemShow(model.isBossLevel() && last, n == rounds);
            }
        }
        cellObj->SetActive(i < rounds);
        if (i == 0 && !cellObj->children().empty()) cellObj->children().front()->SetActive(false);
        ++i;
    }
}
