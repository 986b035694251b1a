#include "frame/pages/SaveNotices.h"

#include <filesystem>

#include "engine/platform/Log.h"
#include "frame/text/GameText.h"
#include "frame/pages/ToastMessage.h"

namespace {

using Kind = engine::KeyValueStore::Notice::Kind;

const char* keyOf(Kind kind) {
    switch (kind) {
        case Kind::Restored: return "SaveNotice_restored";
        case Kind::RestoredMissing: return "SaveNotice_restored_missing";
        case Kind::Reset: return "SaveNotice_reset";
        case Kind::ResetMissing: return "SaveNotice_reset_missing";
        case Kind::InUse: return "SaveNotice_in_use";
        case Kind::CannotSave: return "SaveNotice_cannot_save";
    }
    return "SaveNotice_cannot_save";
}

void fill(std::string& text, const std::string& slot, const std::string& value) {
    if (auto at = text.find(slot); at != std::string::npos) text.replace(at, slot.size(), value);
}

}  // namespace

std::string SaveNotices::wording(const engine::KeyValueStore::Notice& notice) {
    std::string text = GameText::getText(keyOf(notice.kind));
    if (text.empty()) return notice.text;
    fill(text, "{0}", notice.backupTime.empty() ? GameText::getText("SaveNotice_earlier") : notice.backupTime);
    // The file's own name: the text names the folder (the game's data folder).
    // Its stamp goes on a line of its own: the name is too long for one line of a toast.
    std::string name = std::filesystem::path(notice.keptAs).filename().string();
    if (auto dash = name.find("damaged-"); dash != std::string::npos) name = name.substr(0, dash + 8).append("\n").append(name, dash + 8);
    fill(text, "{1}", name);
    return text;
}

void SaveNotices::update(engine::KeyValueStore& store, float dt) {
    quietFor_ -= dt;
    if (quietFor_ > 0) return;
    auto notice = store.takeNotice();
    if (!notice) return;
    const std::string text = wording(*notice);
    if (!ToastMessage::showToast(text, true)) engine::Log::warn("save notice (no toast layer): " + text);
    // The next one waits until this one has been read.
    quietFor_ = 0.6f + ToastMessage::stayTime(text, true) + 1.0f;
}
