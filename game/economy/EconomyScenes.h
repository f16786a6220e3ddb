#pragma once

#include <map>
#include <string>

namespace wr {

class World;

// What a designer sets in content/economy/economy.json: the coins a new player starts with
// and the price of each weapon that is bought (by item name, the digit of its ownership key).
// A weapon without a price is owned from the start.
struct EconomyContent {
    int startingCoins = 0;
    int freeCoinsByVideo = 0; // the weapon screen's free-coins video; 0: no offer
    std::map<std::string, int> weaponPrices;
};
EconomyContent readEconomyContent(World& world);

// The level screen, the garage and the weapon screen.
void registerEconomyScenes(World& world);
void buildAnimalSelectionScene(World& world);
void buildLevelSelectionScene(World& world);
void buildWeaponSelectionScene(World& world);

} // namespace wr
