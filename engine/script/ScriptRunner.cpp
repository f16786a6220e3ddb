#include "engine/script/ScriptRunner.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneInstance.h"
#include "engine/core/World.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <exception>
#include <fstream>
#include <sstream>

namespace wr {

std::string ScriptFailure::describe() const {
    return fmt::format("{}:{}: {}\n  {}", file, line, command, message);
}

ScriptRunner::ScriptRunner(World& world, double frameSeconds)
    : print([](const std::string&) {}), world_(world), frameSeconds_(frameSeconds) {
    logConnection_ = world_.log().messageReceived.connect([this](const std::string& line) { logLines_.push_back(line); });
    addBuiltins();
}

ScriptRunner::~ScriptRunner() = default;

void ScriptRunner::addCommand(std::string name, Command command) { commands_[std::move(name)] = std::move(command); }
void ScriptRunner::addDescriber(Describer describer) { describers_.push_back(std::move(describer)); }

bool ScriptRunner::runFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        failure_ = ScriptFailure{file.string(), 0, "", "cannot read the script file"};
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    return runText(text.str(), file.string());
}

bool ScriptRunner::runText(std::string_view text, std::string_view fileName) {
    failure_.reset();
    int number = 0;
    std::size_t pos = 0;
    while (pos <= text.size()) {
        const std::size_t end = std::min(text.find('\n', pos), text.size());
        std::string_view raw = text.substr(pos, end - pos);
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        pos = end + 1;
        ++number;
        std::string error;
        auto tokens = tokenizeScriptLine(raw, error);
        std::string message;
        if (!tokens)
            message = error;
        else if (!tokens->empty())
            message = execute(ScriptLine{number, std::move(*tokens)});
        if (!message.empty()) {
            failure_ = ScriptFailure{std::string(fileName), number, std::string(raw), message};
            return false;
        }
        if (end == text.size()) break;
    }
    return true;
}

std::string ScriptRunner::execute(const ScriptLine& line) {
    const ScriptToken& head = line.tokens.front();
    auto it = commands_.find(head.text);
    if (head.quoted || it == commands_.end()) return fmt::format("unknown command \"{}\"", head.text);
    try {
        return it->second(*this, std::span<const ScriptToken>(line.tokens).subspan(1));
    } catch (const std::exception& e) {
        return fmt::format("the step threw: {}", e.what());
    }
}

void ScriptRunner::advanceFrames(long frames) {
    for (long i = 0; i < frames; ++i) world_.frame(frameSeconds_);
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
    if (const SceneInstanceBase* instance = SceneInstanceBase::named(typeName); instance && instance->component())
        base = &instance->component()->gameObject();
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
    int i = 0;
    if (auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), i); ec == std::errc() && end == t.data() + t.size())
        return Value{i};
    float f = 0;
    if (auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), f); ec == std::errc() && end == t.data() + t.size())
        return Value{f};
    if (!t.empty() && (t.front() == '-' || std::isdigit(static_cast<unsigned char>(t.front())))) {
        error = fmt::format("\"{}\" is not a number", t);
        return std::nullopt;
    }
    GameObject* object = select(t, error);
    if (!object) return std::nullopt;
    return Value{Ref<GameObject>(object)};
}

std::string ScriptRunner::runCall(std::span<const ScriptToken> args) {
    if (args.empty()) return "call needs Type.operation, or a selector and Type.operation";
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
        target = instance->component();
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
    if (auto problem = operation->checkArguments(values); !problem.empty()) return problem;
    operation->invoke(*target, values);
    return {};
}

} // namespace wr
