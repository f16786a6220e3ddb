#pragma once

#include "engine/base/Event.h"
#include "engine/base/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Operation.h"
#include "engine/core/Value.h"
#include "engine/script/ScriptLine.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace wr {

class Component;
class GameObject;
class World;

struct ScriptFailure {
    std::string file;
    int line = 0;
    std::string command; // the line as written
    std::string message; // what was expected and what was found

    std::string describe() const;
};

// What the front end does next while a script plays.
enum class ScriptStep {
    Frame,    // advance the world one frame of the fixed step, then call step() again
    Finished, // every line has run
    Failed,   // a line failed; failure() says which and why
};

// Plays a scenario script against a world: loads scenes, advances time at a fixed frame
// step, presses controls, calls bound operations and checks saved progress, texts, active
// objects and log lines. The first failing line stops the run.
//
// A loaded script is played by a line cursor: step() runs every line up to the next wait
// at once and then hands out the frames that wait asked for, one per call. A headless run
// plays those frames itself (runText, runFile); the window plays and draws them.
class ScriptRunner {
public:
    // A command's handler returns the failure message, or "" when the step passed.
    using Command = std::function<std::string(ScriptRunner&, std::span<const ScriptToken> args)>;
    // Extra words for `dump tree` about one object (a label's text, say).
    using Describer = std::function<std::string(const GameObject&)>;

    // What a selector names: one object, or for a plural form (`animals:KIND`) every match.
    struct Selection {
        std::vector<GameObject*> objects;
        bool many = false;
        std::string error;      // why it names nothing
        bool malformed = false; // the selector itself is wrong, not just unmatched
    };
    // A selector form of a layer above (`player`, `animal:KIND`); nothing when the selector
    // is not of its form, so the next form or the runner's own paths get it.
    using SelectorForm = std::function<std::optional<Selection>(const ScriptRunner&, std::string_view selector)>;

    static constexpr std::size_t kAnyCount = std::numeric_limits<std::size_t>::max();

    // A command with the words it takes after its name. The runner checks their count, so
    // the handler sees only lines of a fitting length.
    struct Form {
        std::string usage; // "expect scene NAME"
        std::size_t minArgs = 0;
        std::size_t maxArgs = kAnyCount;
        // Reads how things moved in the last frame: while a loaded script has such a line,
        // the cursor notes every object's position before each frame.
        bool readsMotion = false;
    };

    ScriptRunner(World& world, double frameSeconds);
    ~ScriptRunner();
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    // Layers above the engine add their own commands (`click`, player actions, ...). A name
    // of two words ("expect count", "prefs set") is chosen by the line's first two words.
    // A command without a form checks its own words.
    void addCommand(std::string name, Command command);
    void addCommand(std::string name, Form form, Command command);
    void addDescriber(Describer describer);
    void addSelector(SelectorForm form);

    // The line cursor. load() is false when the file cannot be read (failure() says so,
    // and step() reports Failed).
    bool load(const std::filesystem::path& file);
    void loadText(std::string_view text, std::string fileName);
    ScriptStep step();

    // Load and play to the end, advancing the world by the fixed step for every wait.
    bool runFile(const std::filesystem::path& file);
    bool runText(std::string_view text, std::string_view fileName);
    const std::optional<ScriptFailure>& failure() const { return failure_; }

    // Where narration and dumps go; stdout in the executable.
    std::function<void(const std::string&)> print;

    World& world() const { return world_; }
    double frameSeconds() const { return frameSeconds_; }
    // A wait: the cursor hands out this many frames before the next line runs.
    void waitFrames(long frames);
    // One object: by path from a scene root, "#Type", "#Type/child/path", a form added by a
    // layer above, or the object a bound field points at ("#Type.field", "SEL.Type.field").
    // Null with the reason; a plural selector is refused.
    GameObject* select(std::string_view selector, std::string& error) const;
    // Everything a selector names: a plural form's matches (maybe none), else the one object.
    Selection selectAll(std::string_view selector) const;
    Component* findComponent(GameObject& object, std::string_view typeName) const;
    // An argument: integer, float, true/false, "text" or a selector. Empty with the reason.
    std::optional<Value> parseValue(const ScriptToken& token, std::string& error) const;
    const std::vector<std::string>& logLines() const { return logLines_; }

    // A bound operation found from `[SEL] Type.operation [ARG...]`, with its arguments
    // parsed and checked; `error` says why not.
    struct PreparedCall {
        Component* target = nullptr;
        const Operation* operation = nullptr;
        std::vector<Value> arguments;
        std::string name; // "Type.operation"
        std::string error;
    };
    PreparedCall prepareCall(std::span<const ScriptToken> args) const;

    // Where the object was before the last frame the cursor handed out; empty when it did
    // not exist then (or no frame has been played since the script or a scene loaded).
    std::optional<Vec3> positionBeforeLastFrame(const GameObject& object) const;

    // Integers kept by `remember NAME ...` and read back as $NAME.
    void remember(std::string name, long long value) { remembered_[std::move(name)] = value; }
    std::optional<long long> remembered(std::string_view name) const;
    // A number from words such as `250`, `$COINS`, `$COINS + 250` or `$A - $B * 2` (the
    // usual precedence, whole numbers and decimals). Empty with the reason.
    std::optional<double> evaluate(std::span<const ScriptToken> expression, std::string& error) const;
    // Checks `found` against the words `OP VALUE...` (opAndValue[0] is the operator): numbers
    // take every comparison and arithmetic; texts, names and true/false only == and !=. The
    // failure message names `what`, or "" when the check holds.
    std::string checkComparison(std::string_view what, const Value& found,
                                std::span<const ScriptToken> opAndValue) const;

private:
    struct Entry {
        Form form;
        Command run;
        bool checksForm = false;
    };

    std::string execute(const ScriptLine& line);
    // The command a line names and the words after its name; null when there is none.
    const Entry* findEntry(std::span<const ScriptToken> tokens, std::string& name, std::size_t& argsAt) const;
    Selection selectOwn(std::string_view selector) const;
    Selection selectField(std::string_view selector) const;
    void addBuiltins();
    void addExpectations();
    std::string knownForms(std::string_view head) const;
    std::string dumpTree() const;
    std::string runCall(std::span<const ScriptToken> args);
    void addValueCommands();
    void addPlaceCommands();
    void notePositions();

    World& world_;
    double frameSeconds_;
    std::map<std::string, Entry, std::less<>> commands_;
    std::vector<Describer> describers_;
    std::vector<SelectorForm> selectorForms_;
    std::vector<std::string> logLines_;
    std::map<std::string, long long, std::less<>> remembered_;
    struct Noted {
        Ref<GameObject> object;
        Vec3 position;
    };
    std::unordered_map<const GameObject*, Noted> positions_;
    bool framePlayed_ = false;
    bool notesPositions_ = false;
    std::size_t logCursor_ = 0; // lines before this were matched by an earlier `expect log`
    Connection logConnection_;

    std::string fileName_;
    std::vector<std::string> lines_;
    std::size_t nextLine_ = 0;
    long pendingFrames_ = 0;
    std::optional<ScriptFailure> failure_;
};

} // namespace wr
