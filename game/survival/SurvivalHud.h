#pragma once

namespace wr {

class GameObject;
class Toggle;
class World;

// The survival bars of the gameplay scene and their managers: hunger, thirst and stamina
// rows at the bottom of `canvas`, and the drink panel that water shows, with its drink
// button. `rider` is the player's rider, whose riding drains stamina.
void buildSurvivalBars(World& world, GameObject& canvas, GameObject& rider);

// Makes `toggle` the stamina bar's run/walk toggle, when the scene has the bar.
void attachStaminaToggle(Toggle& toggle);

// A water volume over `water`'s area, in which the player's animal can drink.
void addWaterVolume(World& world, GameObject& water);

// The pause screen's halt and resume of the bars: a bar resumes only if it ran when play
// was halted, so a pause never starts a bar that the mode keeps still.
void haltSurvivalBars();
void resumeSurvivalBars();

} // namespace wr
