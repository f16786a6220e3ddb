#pragma once

#include "engine/base/Event.h"
#include "engine/core/Value.h"
#include "engine/script/ScriptLine.h"

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace wr {

class Component;
class GameObject;
class World;

struct ScriptFailure {
    std::string file;
    int line = 0;
    std::string command;  // the line as written
    std::string message;  // what was expected and what was found

    std::string describe() const;
};

// Plays a scenario script against a world: loads scenes, advances time at a fixed frame
// step, presses controls, calls bound operations and checks saved progress, texts, active
// objects and log lines. The first failing line stops the run.
class ScriptRunner {
public:
    // A command's handler returns the failure message, or "" when the step passed.
    using Command = std::function<std::string(ScriptRunner&, std::span<const ScriptToken> args)>;
    // Extra words for `dump tree` about one object (a label's text, say).
    using Describer = std::function<std::string(const GameObject&)>;

    ScriptRunner(World& world, double frameSeconds);
    ~ScriptRunner();
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    // Layers above the engine add their own commands (`click`, player actions, ...).
    void addCommand(std::string name, Command command);
    void addDescriber(Describer describer);

    bool runFile(const std::filesystem::path& file);
    bool runText(std::string_view text, std::string_view fileName);
    const std::optional<ScriptFailure>& failure() const { return failure_; }

    // Where narration and dumps go; stdout in the executable.
    std::function<void(const std::string&)> print;

    World& world() { return world_; }
    void advanceFrames(long frames);
    // Objects by path from a scene root, "#Type" or "#Type/child/path". Null with the reason.
    GameObject* select(std::string_view selector, std::string& error) const;
    Component* findComponent(GameObject& object, std::string_view typeName) const;
    // An argument: integer, float, true/false, "text" or a selector. Empty with the reason.
    std::optional<Value> parseValue(const ScriptToken& token, std::string& error) const;
    const std::vector<std::string>& logLines() const { return logLines_; }

private:
    std::string execute(const ScriptLine& line);
    void addBuiltins();
    std::string dumpTree() const;
    std::string runCall(std::span<const ScriptToken> args);
    std::string runExpect(std::span<const ScriptToken> args);
    std::string runPrefs(std::span<const ScriptToken> args);

    World& world_;
    double frameSeconds_;
    std::map<std::string, Command, std::less<>> commands_;
    std::vector<Describer> describers_;
    std::vector<std::string> logLines_;
    std::size_t logCursor_ = 0; // lines before this were matched by an earlier `expect log`
    Connection logConnection_;
    std::optional<ScriptFailure> failure_;
};

} // namespace wr
