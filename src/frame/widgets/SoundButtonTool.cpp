/*
 * Loads a button's click sound setting and plays the sound when the button on the same object is
 * pressed. The setting is read at each press, so changing clickSound later needs no new listener.
 */
#include "frame/widgets/SoundButtonTool.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "frame/sound/MediaManager.h"

ZORV_REGISTER_COMPONENT(SoundButtonTool)

void SoundButtonTool::readFields(const engine::FieldReader& r) {
    const nlohmann::json* v = r.raw("clickSound");
    if (!v) return;
    // The field may hold a name or its number: "Close" and 1 give the same result, while 2 is
    // reported as a failure.
    if (v->is_string()) {
        const std::string s = v->get<std::string>();
        if (s == "Normal") clickSound = ButtonClickSound::Normal;
        else if (s == "Close") clickSound = ButtonClickSound::Close;
        else r.fail("clickSound", "expected Normal or Close");
    } else if (v->is_number_integer() && (v->get<int>() == 0 || v->get<int>() == 1)) {
        clickSound = ButtonClickSound(v->get<int>());
    } else {
        r.fail("clickSound", "expected Normal or Close");
    }
}

void SoundButtonTool::Awake() {
    if (auto* button = gameObject().GetComponent<engine::Button>()) {
        std::weak_ptr<void> life = weakHandle();
        // The listener holds a raw this, so the weak handle is checked before each use.
        button->addListener([this, life] {
            if (!life.expired()) ClickSound();
        });
    }
}

void SoundButtonTool::ClickSound() {
    if (clickSound == ButtonClickSound::Normal) MediaManager::PlaySound(RES_SOUND_TYPE::CLICK, false);
}
