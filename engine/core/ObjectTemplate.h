#pragma once

#include <functional>
#include <string>

namespace wr {

class GameObject;
class World;

// An authored object that is copied into the scene at run time. The builder makes a fresh
// root object with its components and children each time, so copies share nothing.
struct ObjectTemplate {
    std::string name;
    std::function<GameObject&(World&)> build;

    explicit operator bool() const { return static_cast<bool>(build); }
};

} // namespace wr
