/*
 * Runs a script line by line against a World. Loading splits the text into lines; step() then
 * tokenizes and executes them until one asks for frames, and returns Frame so that the caller can
 * play one frame and call again. Commands live in a map keyed by one or two words, and their
 * handlers come back into the runner to select objects, parse values and call operations. Errors
 * travel as strings, empty for success, and the first one is kept in failure_ and ends the script
 * until another is loaded.
 */
#include "engine/script/ScriptRunner.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneInstance.h"
#include "engine/core/World.h"
#include "engine/script/Comparison.h"

#include <fmt/format.h>

#include <cctype>
#include <cmath>
#include <exception>
#include <fstream>
#include <sstream>

namespace wr {

namespace {

// Words a form's limits for the error message: 1 and kAnyCount give "at least 1 word", 4 and 4
// give "4 words", 1 and 3 give "1 to 3 words".
std::string wordCount(const ScriptRunner::Form& form) {
    const auto words = [](std::size_t n) { return fmt::format("{} word{}", n, n == 1 ? "" : "s"); };
    if (form.maxArgs == ScriptRunner::kAnyCount) return "at least " + words(form.minArgs);
    if (form.minArgs == form.maxArgs) return words(form.minArgs);
    return fmt::format("{} to {}", form.minArgs, words(form.maxArgs));
}

} // namespace

std::string ScriptFailure::describe() const {
    // Lines and tokens are the script's bytes: a terminal must not act on them.
    return fmt::format("{}:{}: {}\n  {}", printableScriptText(file), line, printableScriptText(command),
                       printableScriptText(message, 400));
}

ScriptRunner::ScriptRunner(World& world, double frameSeconds)
    : print([](const std::string&) {}), world_(world), frameSeconds_(frameSeconds) {
    // Connected before any script is loaded, so lines logged between construction and the first
    // step are collected too. The handler captures this, so the connection must not outlive the
    // runner.
    logConnection_ =
        world_.log().messageReceived.connect([this](const std::string& line) { logLines_.push_back(line); });
    addBuiltins();
    addExpectations();
    addValueCommands();
    addPlaceCommands();
}

ScriptRunner::~ScriptRunner() = default;

void ScriptRunner::addCommand(std::string name, Command command) {
    // Without a form the argument count goes unchecked, and the handler has to cope with no
    // arguments at all.
    commands_[std::move(name)] = Entry{Form{}, std::move(command), false};
}

void ScriptRunner::addCommand(std::string name, Form form, Command command) {
    // Assignment replaces an entry of the same name, so the later registration wins.
    commands_[std::move(name)] = Entry{std::move(form), std::move(command), true};
}

void ScriptRunner::addDescriber(Describer describer) { describers_.push_back(std::move(describer)); }
// Forms are tried in the order they were added, ahead of the built-in selectors.
void ScriptRunner::addSelector(SelectorForm form) { selectorForms_.push_back(std::move(form)); }

bool ScriptRunner::load(const std::filesystem::path& file) {
    std::string problem;
    const auto text = readScriptFile(file, problem);
    if (!text) {
        // Loading an empty text drops the previous script and its state. It also clears failure_,
        // so the failure can only be set afterwards.
        loadText("", file.string());
        failure_ = ScriptFailure{file.string(), 0, "", "cannot read the script file: it " + problem};
        return false;
    }
    loadText(*text, file.string());
    return true;
}

// Replaces the script and everything that tracks its progress. The collected log and the `expect
// log` cursor are not reset, so lines logged before the load can still be matched.
void ScriptRunner::loadText(std::string_view text, std::string fileName) {
    fileName_ = std::move(fileName);
    lines_.clear();
    nextLine_ = 0;
    pendingFrames_ = 0;
    positions_.clear();
    framePlayed_ = false;
    notesPositions_ = false;
    failure_.reset();
    std::size_t pos = 0;
    // Blank lines are kept so that an index plus one is the line number in the file. The <= lets
    // the piece after a final newline through: "a\nb\n" is stored as a, b and an empty line.
    while (pos <= text.size()) {
        const std::size_t end = std::min(text.find('\n', pos), text.size());
        std::string_view raw = text.substr(pos, end - pos);
        // Files with CRLF line ends would otherwise carry the carriage return in the line.
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        lines_.emplace_back(raw);
        // An unclosed quote is ignored at this point; step() tokenizes the line again and reports
        // it when the script gets there.
        std::string ignored, name;
        std::size_t argsAt = 0;
        // Noting positions walks all the objects before a frame, so it is switched on only when
        // some line uses a command that reads motion. The lookup happens now, so such commands
        // must be registered before the script is loaded.
        if (auto tokens = tokenizeScriptLine(raw, ignored))
            if (const Entry* entry = findEntry(*tokens, name, argsAt); entry && entry->form.readsMotion)
                notesPositions_ = true;
        if (end == text.size()) break;
        pos = end + 1;
    }
}

// Each Frame result asks the caller to play exactly one frame before the next call. For `frames 2`
// followed by `echo hi`, two calls return Frame, and the third prints hi and returns Finished. A
// failure sticks: further calls return Failed without running anything.
ScriptStep ScriptRunner::step() {
    if (failure_) return ScriptStep::Failed;
    while (pendingFrames_ == 0 && nextLine_ < lines_.size()) {
        const std::size_t index = nextLine_++;
        const std::string& raw = lines_[index];
        const int number = static_cast<int>(index + 1);
        std::string message;
        // An unclosed quote leaves its reason in message and fails just as a command does. A blank
        // or comment line leaves message empty and is passed over.
        if (auto tokens = tokenizeScriptLine(raw, message); tokens && !tokens->empty())
            message = execute(ScriptLine{number, std::move(*tokens)});
        if (!message.empty()) {
            failure_ = ScriptFailure{fileName_, number, raw, message};
            return ScriptStep::Failed;
        }
    }
    if (pendingFrames_ > 0) {
        // The frame is counted off before it is played, so once the count reaches 0 the next call
        // goes on with the script, after the caller has played that last frame.
        --pendingFrames_;
        if (notesPositions_) notePositions();
        return ScriptStep::Frame;
    }
    return ScriptStep::Finished;
}

// Called just before the front end plays a frame, so `expect moving` compares with where
// things were one frame ago; the frame's length is read after it, from the world's clock.
void ScriptRunner::notePositions() {
    positions_.clear();
    world_.forEachObject([this](GameObject& object) {
        // Keyed by address for a quick lookup, with a Ref beside the position because an address
        // alone does not prove it is still the same object.
        positions_.emplace(&object, Noted{Ref<GameObject>(&object), object.transform().position()});
    });
    framePlayed_ = true;
}

std::optional<Vec3> ScriptRunner::positionBeforeLastFrame(const GameObject& object) const {
    auto it = positions_.find(&object);
    // An object created since the noting may sit at the address of one that is gone, so the noted
    // Ref must lead to this very object before its position is used.
    if (!framePlayed_ || it == positions_.end() || it->second.object.get() != &object) return std::nullopt;
    return it->second.position;
}

// Loads the script and plays it to the end, one world frame for each Frame step. False means that
// the file could not be read or a line failed.
bool ScriptRunner::runFile(const std::filesystem::path& file) {
    if (!load(file)) return false;
    for (;;) {
        const ScriptStep next = step();
        if (next != ScriptStep::Frame) return next == ScriptStep::Finished;
        world_.frame(frameSeconds_);
    }
}

bool ScriptRunner::runText(std::string_view text, std::string_view fileName) {
    loadText(text, std::string(fileName));
    for (;;) {
        const ScriptStep next = step();
        if (next != ScriptStep::Frame) return next == ScriptStep::Finished;
        world_.frame(frameSeconds_);
    }
}

// Adds to the count rather than setting it, so several requests within one step add up. Zero or
// less changes nothing, and the script goes on at once.
void ScriptRunner::waitFrames(long frames) {
    if (frames > 0) pendingFrames_ += frames;
}

const ScriptRunner::Entry* ScriptRunner::findEntry(std::span<const ScriptToken> tokens, std::string& name,
                                                   std::size_t& argsAt) const {
    // A quoted first word is text and names no command. On a null result name and argsAt are left
    // as the caller set them.
    if (tokens.empty() || tokens[0].quoted) return nullptr;
    // `expect moving #Door` finds "expect moving" with its arguments from token 2. `expect
    // nonsense` falls through to "expect" with arguments from token 1, so the fallback handler
    // receives the unknown word.
    if (tokens.size() >= 2 && !tokens[1].quoted)
        if (auto it = commands_.find(tokens[0].text + " " + tokens[1].text); it != commands_.end()) {
            name = it->first;
            argsAt = 2;
            return &it->second;
        }
    auto it = commands_.find(tokens[0].text);
    if (it == commands_.end()) return nullptr;
    name = it->first;
    argsAt = 1;
    return &it->second;
}

std::string ScriptRunner::execute(const ScriptLine& line) {
    std::string name;
    std::size_t argsAt = 0;
    // The line must hold at least one token, since the message below reads the first; step()
    // passes over empty lines.
    const Entry* found = findEntry(line.tokens, name, argsAt);
    if (!found) return fmt::format("unknown command \"{}\"", line.tokens.front().text);
    const Entry& entry = *found;
    const auto args = std::span<const ScriptToken>(line.tokens).subspan(argsAt);
    if (entry.checksForm && (args.size() < entry.form.minArgs || args.size() > entry.form.maxArgs))
        return fmt::format("{} takes {} after it, got {} (usage: {})", name, wordCount(entry.form), args.size(),
                           entry.form.usage);
    // A handler that throws fails its own line with a message, instead of ending the program that
    // runs the script.
    try {
        return entry.run(*this, args);
    } catch (const std::exception& e) {
        return fmt::format("the step threw: {}", e.what());
    }
}

// Lists the second words registered under a first word. The keys are sorted, so those sharing the
// prefix lie together from lower_bound on. With "prefs clear" and "prefs set" registered, "prefs"
// gives "clear, set"; the space in the prefix leaves out the plain "prefs" entry.
std::string ScriptRunner::knownForms(std::string_view head) const {
    std::string known;
    const std::string prefix = std::string(head) + " ";
    for (auto it = commands_.lower_bound(prefix); it != commands_.end() && it->first.starts_with(prefix); ++it)
        known += (known.empty() ? "" : ", ") + it->first.substr(prefix.size());
    return known.empty() ? "none" : known;
}

GameObject* ScriptRunner::select(std::string_view selector, std::string& error) const {
    Selection found = selectAll(selector);
    if (!found.error.empty()) {
        error = found.error;
        return nullptr;
    }
    // Refused even when only one object matches, so whether a step is valid does not depend on how
    // many objects the scene holds at that moment.
    if (found.many) {
        error = fmt::format("{} names every match, and this step takes one object", selector);
        return nullptr;
    }
    if (found.objects.empty()) {
        error = fmt::format("{} names nothing", selector);
        return nullptr;
    }
    return found.objects.front();
}

ScriptRunner::Selection ScriptRunner::selectAll(std::string_view selector) const {
    // A selector that succeeds as written ends the search. When it fails and does not have the
    // shape of a field either, its own error is the one reported.
    Selection own = selectOwn(selector);
    if (own.error.empty()) return own;
    // Only a selector that names nothing as written is read as a field: an object's name
    // may hold a dot.
    if (Selection field = selectField(selector); !field.error.empty() || !field.objects.empty()) return field;
    return own;
}

ScriptRunner::Selection ScriptRunner::selectOwn(std::string_view selector) const {
    Selection out;
    // Has to come first: front() on an empty selector is undefined.
    if (selector.empty()) {
        out.error = "empty selector";
        out.malformed = true;
        return out;
    }
    // The first form that returns a result decides, even if that result carries an error; an empty
    // optional passes the selector on.
    for (const SelectorForm& form : selectorForms_)
        if (auto found = form(*this, selector)) return *found;
    if (selector.front() != '#') {
        if (GameObject* found = world_.find(selector))
            out.objects.push_back(found);
        else
            out.error = fmt::format("no object at \"{}\"", selector);
        return out;
    }
    // "#Door/Handle" splits at 5 into the type Door and the child path Handle. Without a slash,
    // everything after the # is the type.
    const std::size_t slash = selector.find('/');
    const std::string typeName(
        selector.substr(1, slash == std::string_view::npos ? std::string_view::npos : slash - 1));
    GameObject* base = nullptr;
    if (Component* instance = world_.sceneInstances().find(typeName)) base = &instance->gameObject();
    if (!base) {
        // The fallback when the scene has no registered instance of the type. The walk is not cut
        // short, so the test on base keeps the first active match.
        world_.forEachObject([&](GameObject& object) {
            if (base || !object.activeInHierarchy()) return;
            if (findComponent(object, typeName)) base = &object;
        });
    }
    if (!base) {
        out.error = fmt::format("no instance of {} and no active object with a {} component", typeName, typeName);
        return out;
    }
    if (slash == std::string_view::npos) {
        out.objects.push_back(base);
        return out;
    }
    if (GameObject* found = base->find(selector.substr(slash + 1)))
        out.objects.push_back(found);
    else
        out.error = fmt::format("{} has no child \"{}\"", base->path(), selector.substr(slash + 1));
    return out;
}

// "#Type.field" (the field of that very component) or "SEL.Type.field"; an empty result
// without an error when the selector has neither shape.
ScriptRunner::Selection ScriptRunner::selectField(std::string_view selector) const {
    Selection out;
    const std::size_t slash = selector.rfind('/');
    const std::size_t tail = slash == std::string_view::npos ? 0 : slash + 1;
    const std::size_t fieldDot = selector.rfind('.');
    // A dot before the last slash belongs to a parent's name, not to a field, and a dot at the
    // very end names no field. Both return an empty result, so selectAll keeps its first error.
    if (fieldDot == std::string_view::npos || fieldDot < tail || fieldDot + 1 == selector.size()) return out;
    std::string_view base, typeName;
    // "#Door.handle" has a single dot: the base is "#Door", the type Door and the field handle.
    if (selector.front() == '#' && slash == std::string_view::npos && selector.find('.') == fieldDot) {
        base = selector.substr(0, fieldDot);
        typeName = selector.substr(1, fieldDot - 1);
    } else {
        // "Room/Lamp.Light.target" splits at the dots at 9 and 15 into the base Room/Lamp, the
        // type Light and the field target. The test for 0 keeps fieldDot - 1 from wrapping round
        // to npos, which would search the whole selector.
        const std::size_t typeDot = fieldDot == 0 ? std::string_view::npos : selector.rfind('.', fieldDot - 1);
        if (typeDot == std::string_view::npos || typeDot < tail || typeDot == 0 || typeDot + 1 == fieldDot) return out;
        base = selector.substr(0, typeDot);
        typeName = selector.substr(typeDot + 1, fieldDot - typeDot - 1);
    }
    if (typeName.empty()) return out;
    const std::string_view fieldName = selector.substr(fieldDot + 1);
    // The base goes through the full selection again, so it may be a field itself and "A.T.f.U.g"
    // follows two references. The base is shorter than the selector, so this ends.
    GameObject* object = select(base, out.error);
    if (!object) return out;
    Component* component = findComponent(*object, typeName);
    if (!component) {
        out.error = fmt::format("{} has no {} component", object->path(), typeName);
        return out;
    }
    const ComponentType& type = component->type();
    const FieldBinding* field = type.findField(fieldName);
    if (!field) {
        std::string known;
        for (auto& f : type.fields()) known += (known.empty() ? "" : ", ") + f.name;
        out.error = fmt::format("{} has no bound field {} (fields: {})", type.name(), fieldName,
                                known.empty() ? "none" : known);
        // Marked malformed, as an empty selector is. A missing object or component, or a field
        // that points at nothing, is reported without the mark.
        out.malformed = true;
        return out;
    }
    if (GameObject* target = field->target(*component))
        out.objects.push_back(target);
    else
        out.error = fmt::format("{}.{} of {} points at nothing", type.name(), fieldName, object->path());
    return out;
}

Component* ScriptRunner::findComponent(GameObject& object, std::string_view typeName) const {
    // Components that are no longer alive can still be in the list and must not be matched.
    for (auto& c : object.components())
        if (c->alive() && c->type().name() == typeName) return c.get();
    return nullptr;
}

// The order of the attempts decides the type: "3" becomes an int, "3.5" a float and 3000000000,
// too big for an int, a float as well. A quoted "3" stays text, and a word that is neither a
// number nor a boolean is selected as an object.
std::optional<Value> ScriptRunner::parseValue(const ScriptToken& token, std::string& error) const {
    const std::string& t = token.text;
    if (token.quoted) return Value{t};
    if (t == "true") return Value{true};
    if (t == "false") return Value{false};
    if (t.starts_with('$')) {
        auto number = evaluate(std::span<const ScriptToken>(&token, 1), error);
        if (!number) return std::nullopt;
        // Checked before the cast, because converting a double outside the range of int is
        // undefined.
        if (*number < std::numeric_limits<int>::min() || *number > std::numeric_limits<int>::max()) {
            error = fmt::format("{} is {}, past a 32-bit integer", t, formatNumber(*number));
            return std::nullopt;
        }
        return Value{static_cast<int>(*number)};
    }
    if (auto i = parseScriptInt(token)) return Value{*i};
    if (auto d = parseScriptNumber(token); d && std::isfinite(static_cast<float>(*d)))
        return Value{static_cast<float>(*d)};
    // A word that starts like a number is reported as a bad number, so "3x" does not end in a
    // message about a missing object.
    if (!t.empty() && (t.front() == '-' || std::isdigit(static_cast<unsigned char>(t.front())))) {
        error = fmt::format("\"{}\" is not a number", t);
        return std::nullopt;
    }
    GameObject* object = select(t, error);
    if (!object) return std::nullopt;
    return Value{Ref<GameObject>(object)};
}

// Resolves the target, the operation and the arguments of a call without running it. On a failure
// it returns early with error set, and the target or operation may still be null, so the caller
// must look at error first.
ScriptRunner::PreparedCall ScriptRunner::prepareCall(std::span<const ScriptToken> args) const {
    PreparedCall call;
    if (args.empty()) {
        call.error = "needs Type.operation, or a selector and Type.operation";
        return call;
    }
    // `Type.op ...` reaches the scene instance; `SEL Type.op ...` a component of SEL.
    const std::string& first = args[0].text;
    // One dot, no slash, no leading # and no quotes make a word an operation. `Door.Open` is one;
    // an object whose name holds a single dot can be quoted instead, as in `call "Lamp.01"
    // Light.On`.
    const bool firstIsOperation = !args[0].quoted && first.find('.') != std::string::npos &&
                                  first.find('.') == first.rfind('.') && first.find('/') == std::string::npos &&
                                  first.front() != '#';
    if (firstIsOperation) {
        call.name = first;
        const std::string typeName = first.substr(0, first.find('.'));
        const SceneInstanceBase* instance = SceneInstanceBase::named(typeName);
        if (!instance) {
            call.error = fmt::format("{} has no scene instance", typeName);
            return call;
        }
        call.target = instance->componentIn(world_);
        if (!call.target) {
            call.error = fmt::format("no instance of {} in scene {}", typeName, world_.activeScene());
            return call;
        }
        args = args.subspan(1);
    } else {
        if (args.size() < 2) {
            call.error = "a selector needs Type.operation after it";
            return call;
        }
        GameObject* object = select(first, call.error);
        if (!object) return call;
        call.name = args[1].text;
        const auto dot = call.name.find('.');
        if (dot == std::string::npos) {
            call.error = fmt::format("\"{}\" is not Type.operation", call.name);
            return call;
        }
        const std::string typeName = call.name.substr(0, dot);
        call.target = findComponent(*object, typeName);
        if (!call.target) {
            call.error = fmt::format("{} has no {} component", object->path(), typeName);
            return call;
        }
        args = args.subspan(2);
    }
    // Both branches above have made sure that the name holds a dot.
    const std::string operationName = call.name.substr(call.name.find('.') + 1);
    call.operation = call.target->type().find(operationName);
    if (!call.operation) {
        std::string known;
        for (auto& op : call.target->type().operations()) known += (known.empty() ? "" : ", ") + op.name;
        call.error = fmt::format("{} has no operation {} (it has: {})", call.target->type().name(), operationName,
                                 known.empty() ? "none" : known);
        return call;
    }
    // Stops at the first argument that cannot be parsed, whose reason is already in call.error.
    for (auto& token : args) {
        auto value = parseValue(token, call.error);
        if (!value) return call;
        call.arguments.push_back(std::move(*value));
    }
    // The operation checks the arguments here, before runCall runs anything, so a call that does
    // not fit leaves the target untouched.
    if (Result<> fits = call.operation->check(call.arguments); !fits) call.error = fits.error();
    return call;
}

std::string ScriptRunner::runCall(std::span<const ScriptToken> args) {
    PreparedCall call = prepareCall(args);
    if (!call.error.empty()) return call.error;
    if (auto done = call.operation->call(*call.target, call.arguments); !done) return done.error();
    return {};
}

} // namespace wr
