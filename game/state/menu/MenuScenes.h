#pragma once

namespace wr {

class World;

// The application's first scene; it hands on to the main menu.
inline constexpr const char* kLoadingSceneName = "Loading";

// The scenes before the game: "Loading" (the first scene), "MainMenu" and "ModeSelection".
void registerMenuScenes(World& world);

void buildLoadingScene(World& world);
void buildMainMenuScene(World& world);
void buildModeSelectionScene(World& world);

} // namespace wr
