/*
 * Answers come through a raw global pointer that is not owned here; while it is null, get()
 * returns a function-local static host built on first use.
 */
#include "frame/host/GameHost.h"

#include "engine/platform/Log.h"
#include "frame/pages/ToastMessage.h"

namespace {
GameHost* g_host = nullptr;
}  // namespace

void GameHost::toast(const std::string& textKey) {
    if (!ToastMessage::showToastKey(textKey)) engine::Log::info("toast (no toast layer): " + textKey);
}

GameHost& GameHost::get() {
    static GameHost plain;
    return g_host ? *g_host : plain;
}

void GameHost::install(GameHost* host) { g_host = host; }

bool GameHost::installed() { return g_host != nullptr; }
