#pragma once
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

namespace engine {
class Camera;
class GameObject;
class Transform;
}  // namespace engine
class CarrierUI;
class KeyAndValue;

// Fills a round's layout with targets: registers the carriers from their tags, splits
// the round's targets among carrier groups, places target models in carrier cells, lays
// the cells out between the marks p1 and p2, starts the carriers and refills groups as
// targets fall. A boss round loads a boss layout whose obstacle carriers (those with a
// cell "block1") keep their obstacles in fixed cells. Owned by the level driver, which
// calls it when a round starts and ends.
class NewRoundPopulation {
public:
    NewRoundPopulation();
    ~NewRoundPopulation();
    NewRoundPopulation(const NewRoundPopulation&) = delete;
    NewRoundPopulation& operator=(const NewRoundPopulation&) = delete;

    // The level camera handed to every target placed.
    engine::Camera* mCamera = nullptr;
    // The tutorial mask of the first round of level 1 (the driver shows and hides it).
    std::function<void(engine::Transform* target)> showGuideMask;
    std::function<void()> hideGuideMask;
    // Set by a round that switches the must-not-hit tutorial on (the first meeting in
    // round 1 of the level where marked obstacles start); the driver runs the caution.
    bool m_isXTargetGuide = false;
    // The scene's own marked obstacle, shown only in the level where they start.
    static constexpr const char* kXTargetName = "x_target_1";
    // A boss carrier with this child holds fixed obstacle cells.
    static constexpr const char* kBossBlockMark = "block1";

    // Registry of the round.
    std::map<int, std::vector<engine::GameObject*>> mDictCarrier;
    std::vector<std::pair<engine::GameObject*, int>> mDictCarrierCount;  // registration order
    std::map<int, std::vector<engine::GameObject*>> mGroupCarrier;
    int maxGroupId = 0;
    std::map<int, int> mGroupIdActionMap;
    std::map<int, int> mGroupIdNum;
    std::map<int, int> mGroupIdFreshNum;
    std::map<int, int> mGroupIdHitNum;
    std::vector<int> m_allRoundBlockNumList;
    std::vector<engine::GameObject*> mTweenCarrier;
    // Targets of the round that could not be placed (each one lowered the target score).
    int unplacedTargets = 0;

    // Scene type (desId) of the boss layout loaded last; 0 when none.
    int mBossSceneType = 0;

    // roundHolder: the current round area's "round" holder; its first child is the layout.
    // In a boss round this fills the boss layout (refreshBossTargets).
    void refreshTargets(engine::GameObject* roundHolder);
    // Loads one of the boss level's layouts into the boss area's holder; its scene type.
    int _genBossRoundRootView(engine::GameObject* roundHolder);
    void refreshBossTargets(engine::GameObject* roundHolder);
    void clearAllTarget();
    void refreshAllRoundBlockNum();
    void onKillATarget();

    // Cells in use on a carrier.
    int carrierCount(const engine::GameObject* carrier) const;
    int freeSpace(const engine::GameObject* carrier) const;
    // Lays the mount's cells out along p1 -> p2.
    void __shuffleTargets(engine::GameObject* mount, int carrierKind, CarrierUI* carrier);

    // Message handlers.
    void onKillOneTarget(const KeyAndValue* kv);
    void onCheckHaveTargetScreen(const KeyAndValue* kv);
    void onTargetInScreen(const KeyAndValue* kv);
    void onCheckLastOfCarrier(const KeyAndValue* kv);
    void onPopShowATarget(const KeyAndValue* kv);

    static int carrierKindOfTag(const engine::GameObject& obj);
    // A boss layout's carrier with a cell "block1" carries obstacles only.
    static bool isObstacleCarrier(const engine::GameObject& carrier);
    // The fixed cells block1..blockN of an obstacle carrier's mount, in order.
    static std::vector<engine::GameObject*> obstacleCells(engine::GameObject* carrier);
    // Shows one hidden carrier of a boss round that holds a live target; false when none.
    bool revealHiddenCarrier();

    // Creates an obstacle of the kind in the carrier's mount and counts its cells; an
    // obstacle-only carrier is set moving first. Null when the kind has no model.
    engine::GameObject* placeBlock(engine::GameObject* carrier, int blockKind);
    // Picks a registered carrier for a target or an obstacle (isBlock), or for a boss
    // round; null when none may take it.
    engine::GameObject* __getRandomCarrierFromDict(bool calcCapacity, bool isBoss, bool isBlock);
    // Obstacle kinds that must not be hit.
    static bool isMustNotHitKind(int blockKind);
    // Carrier kinds whose boss cells may hold a marked obstacle.
    static bool mayHoldMustNotHit(int carrierKind);
    // The obstacle for an empty boss cell: level 3 only flashes; the carrier at the
    // marked index gets the round's first marked obstacle; kind 0 leaves it empty.
    static int bossCellBlockKind(int carrierKind, bool isXIndex, bool& xPlaced, int level);
    // Index among the obstacle carriers of the last one that may hold a marked obstacle
    // and has an empty cell; 0 when there is none.
    static int bossXIndex(const std::vector<engine::GameObject*>& obstacleCarriers);

private:
    void _genCarrierDict(engine::GameObject* root);
    void _genGroupIdAction();
    void _initGroupNum();
    int groupStart(int g) const;
    void __refreshAddTarget(bool isBoss, bool isInit);
    void __refreshAddTargetById(int g, bool isBoss, bool isInit);
    engine::GameObject* __getRandomCarrierById(bool calcCapacity, int g, bool isBoss);
    bool _initTarget(int g, int blood, bool isBoss);
    void addBlockToCarrier();
    void startCarrier(engine::GameObject* carrier, bool isBoss);
    void chooseMovement(CarrierUI* carrier, bool isBoss);
    void addCount(engine::GameObject* carrier, int n);
    void resetRegistry(engine::GameObject* roundHolder);
    // An obstacle model of `kind` in the mount at `at`; null when the kind has no model.
    engine::GameObject* createBlockModel(engine::GameObject* mount, int kind, const glm::vec3& at);
    // A boss cell's obstacle: its kind, its hit type and the level camera.
    void giveBlockItsKind(engine::GameObject* model, int kind);
    engine::GameObject* mRoot = nullptr;
};
