#pragma once
#include <vector>

namespace engine {
class Text;
}

// The pile of guns in one supply box, worth one gun of a chosen top level in merge
// terms, handed out from the end one at a time.
class supplyBoxData {
public:
    // Builds a new pile. pointGun is the best gun level buyable with money; maxUnlock the
    // highest unlocked level and supplyTimes the boxes opened today.
    void reGenarate(int pointGun, int maxUnlock, int supplyTimes);
    // 0 when the box is empty; otherwise the last gun of the pile.
    int popAGun();

    int num() const { return _number; }
    // Shows the value on the label; at 0 or less the box is emptied and
    // "UI_supplyBoxOpenAll" is sent.
    void setNum(int value);

    engine::Text* _labelNum = nullptr;
    bool isOpen = false;
    std::vector<int> boxGuns;

private:
    int _number = 0;
};
