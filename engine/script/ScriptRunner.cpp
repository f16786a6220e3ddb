#include "engine/script/ScriptRunner.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneInstance.h"
#include "engine/core/World.h"

#include <fmt/format.h>

#include <cctype>
#include <cmath>
#include <exception>
#include <fstream>
#include <sstream>

namespace wr {

namespace {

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
    logConnection_ = world_.log().messageReceived.connect([this](const std::string& line) { logLines_.push_back(line); });
    addBuiltins();
    addExpectations();
}

ScriptRunner::~ScriptRunner() = default;

void ScriptRunner::addCommand(std::string name, Command command) {
    commands_[std::move(name)] = Entry{Form{}, std::move(command), false};
}

void ScriptRunner::addCommand(std::string name, Form form, Command command) {
    commands_[std::move(name)] = Entry{std::move(form), std::move(command), true};
}

void ScriptRunner::addDescriber(Describer describer) { describers_.push_back(std::move(describer)); }

bool ScriptRunner::load(const std::filesystem::path& file) {
    std::string problem;
    const auto text = readScriptFile(file, problem);
    if (!text) {
        loadText("", file.string());
        failure_ = ScriptFailure{file.string(), 0, "", "cannot read the script file: it " + problem};
        return false;
    }
    loadText(*text, file.string());
    return true;
}

void ScriptRunner::loadText(std::string_view text, std::string fileName) {
    fileName_ = std::move(fileName);
    lines_.clear();
    nextLine_ = 0;
    pendingFrames_ = 0;
    failure_.reset();
    std::size_t pos = 0;
    while (pos <= text.size()) {
        const std::size_t end = std::min(text.find('\n', pos), text.size());
        std::string_view raw = text.substr(pos, end - pos);
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        lines_.emplace_back(raw);
        if (end == text.size()) break;
        pos = end + 1;
    }
}

ScriptStep ScriptRunner::step() {
    if (failure_) return ScriptStep::Failed;
    while (pendingFrames_ == 0 && nextLine_ < lines_.size()) {
        const std::size_t index = nextLine_++;
        const std::string& raw = lines_[index];
        const int number = static_cast<int>(index + 1);
        std::string message;
        if (auto tokens = tokenizeScriptLine(raw, message); tokens && !tokens->empty())
            message = execute(ScriptLine{number, std::move(*tokens)});
        if (!message.empty()) {
            failure_ = ScriptFailure{fileName_, number, raw, message};
            return ScriptStep::Failed;
        }
    }
    if (pendingFrames_ > 0) {
        --pendingFrames_;
        return ScriptStep::Frame;
    }
    return ScriptStep::Finished;
}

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

void ScriptRunner::waitFrames(long frames) {
    if (frames > 0) pendingFrames_ += frames;
}

std::string ScriptRunner::execute(const ScriptLine& line) {
    const ScriptToken& head = line.tokens.front();
    if (head.quoted) return fmt::format("unknown command \"{}\"", head.text);
    auto args = std::span<const ScriptToken>(line.tokens).subspan(1);
    std::string name = head.text;
    auto it = commands_.end();
    if (!args.empty() && !args[0].quoted) {
        it = commands_.find(name + " " + args[0].text);
        if (it != commands_.end()) {
            name = it->first;
            args = args.subspan(1);
        }
    }
    if (it == commands_.end()) it = commands_.find(name);
    if (it == commands_.end()) return fmt::format("unknown command \"{}\"", head.text);
    const Entry& entry = it->second;
    if (entry.checksForm && (args.size() < entry.form.minArgs || args.size() > entry.form.maxArgs))
        return fmt::format("{} takes {} after it, got {} (usage: {})", name, wordCount(entry.form), args.size(),
                           entry.form.usage);
    try {
        return entry.run(*this, args);
    } catch (const std::exception& e) {
        return fmt::format("the step threw: {}", e.what());
    }
}

std::string ScriptRunner::knownForms(std::string_view head) const {
    std::string known;
    const std::string prefix = std::string(head) + " ";
    for (auto it = commands_.lower_bound(prefix); it != commands_.end() && it->first.starts_with(prefix); ++it)
        known += (known.empty() ? "" : ", ") + it->first.substr(prefix.size());
    return known.empty() ? "none" : known;
}

GameObject* ScriptRunner::select(std::string_view selector, std::string& error) const {
    if (selector.empty()) {
        error = "empty selector";
        return nullptr;
    }
    if (selector.front() != '#') {
        GameObject* found = world_.find(selector);
        if (!found) error = fmt::format("no object at \"{}\"", selector);
        return found;
    }
    const std::size_t slash = selector.find('/');
    const std::string typeName(selector.substr(1, slash == std::string_view::npos ? std::string_view::npos : slash - 1));
    GameObject* base = nullptr;
    if (Component* instance = world_.sceneInstances().find(typeName)) base = &instance->gameObject();
    if (!base) {
        world_.forEachObject([&](GameObject& object) {
            if (base || !object.activeInHierarchy()) return;
            if (findComponent(object, typeName)) base = &object;
        });
    }
    if (!base) {
        error = fmt::format("no instance of {} and no active object with a {} component", typeName, typeName);
        return nullptr;
    }
    if (slash == std::string_view::npos) return base;
    GameObject* found = base->find(selector.substr(slash + 1));
    if (!found) error = fmt::format("{} has no child \"{}\"", base->path(), selector.substr(slash + 1));
    return found;
}

Component* ScriptRunner::findComponent(GameObject& object, std::string_view typeName) const {
    for (auto& c : object.components())
        if (c->alive() && c->type().name() == typeName) return c.get();
    return nullptr;
}

std::optional<Value> ScriptRunner::parseValue(const ScriptToken& token, std::string& error) const {
    const std::string& t = token.text;
    if (token.quoted) return Value{t};
    if (t == "true") return Value{true};
    if (t == "false") return Value{false};
    if (auto i = parseScriptInt(token)) return Value{*i};
    if (auto d = parseScriptNumber(token); d && std::isfinite(static_cast<float>(*d))) return Value{static_cast<float>(*d)};
    if (!t.empty() && (t.front() == '-' || std::isdigit(static_cast<unsigned char>(t.front())))) {
        error = fmt::format("\"{}\" is not a number", t);
        return std::nullopt;
    }
    GameObject* object = select(t, error);
    if (!object) return std::nullopt;
    return Value{Ref<GameObject>(object)};
}

std::string ScriptRunner::runCall(std::span<const ScriptToken> args) {
    // `call Type.op ...` reaches the scene instance; `call SEL Type.op ...` a component of SEL.
    const std::string& first = args[0].text;
    const bool firstIsOperation = !args[0].quoted && first.find('.') != std::string::npos &&
                                  first.find('/') == std::string::npos && first.front() != '#';
    Component* target = nullptr;
    std::string qualified;
    if (firstIsOperation) {
        qualified = first;
        const std::string typeName = first.substr(0, first.find('.'));
        const SceneInstanceBase* instance = SceneInstanceBase::named(typeName);
        if (!instance) return fmt::format("{} has no scene instance", typeName);
        target = instance->componentIn(world_);
        if (!target) return fmt::format("no instance of {} in scene {}", typeName, world_.activeScene());
        args = args.subspan(1);
    } else {
        if (args.size() < 2) return "call SEL needs Type.operation after the selector";
        std::string error;
        GameObject* object = select(first, error);
        if (!object) return error;
        qualified = args[1].text;
        const auto dot = qualified.find('.');
        if (dot == std::string::npos) return fmt::format("\"{}\" is not Type.operation", qualified);
        const std::string typeName = qualified.substr(0, dot);
        target = findComponent(*object, typeName);
        if (!target) return fmt::format("{} has no {} component", object->path(), typeName);
        args = args.subspan(2);
    }
    const std::string operationName = qualified.substr(qualified.find('.') + 1);
    const Operation* operation = target->type().find(operationName);
    if (!operation) {
        std::string known;
        for (auto& op : target->type().operations()) known += (known.empty() ? "" : ", ") + op.name;
        return fmt::format("{} has no operation {} (it has: {})", target->type().name(), operationName,
                           known.empty() ? "none" : known);
    }
    std::vector<Value> values;
    for (auto& token : args) {
        std::string error;
        auto value = parseValue(token, error);
        if (!value) return error;
        values.push_back(std::move(*value));
    }
    if (auto done = operation->call(*target, values); !done) return done.error();
    return {};
}

} // namespace wr
