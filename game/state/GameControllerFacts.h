#pragma once

#include <string>

namespace wr {

class GameObject;

// What the parts below the gameplay folder read from the game controller, which they
// cannot name: the controller implements it, and they find it among the scene's
// components when their scene starts.
class GameControllerFacts {
public:
    virtual ~GameControllerFacts() = default;

    // The rider character.
    virtual GameObject* playerCharacter() const = 0;
    // Tag of the point on the partner animal that its young walks to.
    virtual const std::string& childReachingTag() const = 0;
    // The player's animal in this game, and the young made for it; null when there is none.
    virtual GameObject* partnerAnimal() const = 0;
    virtual GameObject* partnerAnimalChild() const = 0;
};

} // namespace wr
