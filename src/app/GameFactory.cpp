/*
 * Hands out a new ZorvGame as the AppDelegate to run.
 */
#include "app/GameFactory.h"

#include "app/ZorvGame.h"

std::unique_ptr<AppDelegate> createGame() { return std::make_unique<ZorvGame>(); }
