#pragma once

// Pictures of the side menu ("UI/side/..."): the tab's arrow, the gear and the calendar.
class SideMenuSprites {
public:
    static void registerAll();
};
