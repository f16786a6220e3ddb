#pragma once

namespace wr {

class GameObject;
class StaminaManager;
class World;

// The survival bars of the gameplay scene and their managers: hunger, thirst and stamina
// rows at the bottom of `canvas`, and the drink panel that water shows, with its drink
// button. `rider` is the player's rider, whose riding drains stamina.
// Returns the stamina bar, for the builder to attach the controls' run/walk toggle.
StaminaManager& buildSurvivalBars(World& world, GameObject& canvas, GameObject& rider);

// A water volume over `water`'s area, in which the player's animal can drink.
void addWaterVolume(World& world, GameObject& water);

// The pause screen's halt and resume of the bars: a bar resumes only if it ran when play
// was halted, so a pause never starts a bar that the mode keeps still.
void haltSurvivalBars();
void resumeSurvivalBars();

} // namespace wr
