#pragma once
#include <memory>

#include "app/AppDelegate.h"

// What the executable runs, shared by main() and the test harness.
std::unique_ptr<AppDelegate> createGame();
