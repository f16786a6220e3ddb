#pragma once

#include "engine/core/WorldModule.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace wr {

class Log;
class World;

// What the game asks of the system it runs on: opening an address in the browser or the
// store, and what it knows of itself.
class Platform final : public WorldModule {
public:
    // Starts a program from an argument vector (never a shell line); true when it started.
    using Launcher = std::function<bool(const std::vector<std::string>& arguments)>;

    explicit Platform(World& world);

    // Hands an http, https or store ("market://") address to the system's opener. Anything
    // else, and addresses with characters that must be percent-encoded (spaces, quotes,
    // control or non-ASCII bytes), are refused with a log line. True when it was handed on.
    bool openUrl(std::string_view url);
    // Replaces how the opener is started, so tests and tools open nothing.
    void setLauncher(Launcher launcher) { launcher_ = std::move(launcher); }

    // Answers whether an app with that store identifier is installed.
    using InstalledCheck = std::function<bool(std::string_view packageId)>;
    // Whether the app is installed: asked of the system's package manager on Android; elsewhere
    // no app of the store can be, so false, unless a test or tool has set its own answer.
    bool isAppInstalled(std::string_view packageId) const;
    void setInstalledCheck(InstalledCheck check) { installedCheck_ = std::move(check); }

    // Every byte but letters, digits and "-._~" as %XX: for one part of an address (a
    // query value, a path segment) before it is joined into the address.
    static std::string percentEncode(std::string_view text);
    // The project's version, "0.1.0".
    static std::string_view applicationVersion();
    // The game's identifier in the store, a build setting.
    static std::string_view applicationIdentifier();
    static constexpr bool isAndroid() {
#ifdef __ANDROID__
        return true;
#else
        return false;
#endif
    }

    // The program `name` in the first absolute folder of `searchPath` (PATH's form) that has
    // it as an executable file; empty and relative entries are skipped.
    static std::optional<std::string> findProgram(std::string_view name, std::string_view searchPath);

    // Reaps the openers that have exited, so none is left a zombie.
    void update() override;

private:
    bool spawn(const std::vector<std::string>& arguments);

    Log& log_;
    Launcher launcher_;
    InstalledCheck installedCheck_;
    std::vector<pid_t> children_;
};

} // namespace wr
