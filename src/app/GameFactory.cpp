#include "app/GameFactory.h"

#include "app/TestScreen.h"

std::unique_ptr<AppDelegate> createGame() { return std::make_unique<TestScreen>(); }
