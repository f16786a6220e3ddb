#include "engine/core/GameObject.h"
#include "engine/core/SceneInstance.h"
#include "engine/core/World.h"
#include "engine/script/ScriptLine.h"
#include "engine/script/ScriptRunner.h"
#include "engine/script/UiCommands.h"

#include <fmt/format.h>

#include <cmath>

namespace wr {

namespace {

std::string describePrefsValue(const PrefsValue& value) {
    if (const int* i = std::get_if<int>(&value)) return std::to_string(*i);
    return "\"" + std::get<std::string>(value) + "\"";
}

std::string usage(std::string_view form) { return fmt::format("usage: {}", form); }

} // namespace

void ScriptRunner::addBuiltins() {
    addUiCommands(*this);
    addCommand("scene", [](ScriptRunner& r, std::span<const ScriptToken> a) -> std::string {
        if (a.size() != 1) return usage("scene NAME");
        if (!r.world().hasScene(a[0].text)) {
            std::string known;
            for (auto& n : r.world().sceneNames()) known += (known.empty() ? "" : ", ") + n;
            return fmt::format("no scene named \"{}\" (scenes: {})", a[0].text, known.empty() ? "none" : known);
        }
        r.world().loadSceneNow(a[0].text);
        return {};
    });
    addCommand("wait", [](ScriptRunner& r, std::span<const ScriptToken> a) -> std::string {
        auto seconds = a.size() == 1 ? parseScriptNumber(a[0]) : std::nullopt;
        if (!seconds || *seconds < 0) return usage("wait SECONDS (a number of seconds, 0 or more)");
        r.advanceFrames(std::lround(*seconds / r.frameSeconds_));
        return {};
    });
    addCommand("frames", [](ScriptRunner& r, std::span<const ScriptToken> a) -> std::string {
        auto n = a.size() == 1 ? parseScriptInt(a[0]) : std::nullopt;
        if (!n || *n < 0) return usage("frames N (a whole number, 0 or more)");
        r.advanceFrames(*n);
        return {};
    });
    addCommand("call", [](ScriptRunner& r, std::span<const ScriptToken> a) { return r.runCall(a); });
    addCommand("expect", [](ScriptRunner& r, std::span<const ScriptToken> a) { return r.runExpect(a); });
    addCommand("prefs", [](ScriptRunner& r, std::span<const ScriptToken> a) { return r.runPrefs(a); });
    addCommand("echo", [](ScriptRunner& r, std::span<const ScriptToken> a) -> std::string {
        std::string line;
        for (auto& t : a) line += (line.empty() ? "" : " ") + t.text;
        r.print(line);
        return {};
    });
    addCommand("dump", [](ScriptRunner& r, std::span<const ScriptToken> a) -> std::string {
        if (a.size() != 1) return usage("dump tree|prefs|log");
        if (a[0].text == "tree") {
            r.print(r.dumpTree());
        } else if (a[0].text == "prefs") {
            for (auto& [key, value] : r.world().prefs().entries()) r.print(key + " = " + describePrefsValue(value));
        } else if (a[0].text == "log") {
            for (auto& line : r.logLines_) r.print("log: " + line);
        } else {
            return usage("dump tree|prefs|log");
        }
        return {};
    });
}

std::string ScriptRunner::runPrefs(std::span<const ScriptToken> a) {
    PrefsStore& prefs = world_.prefs();
    const std::string verb = a.empty() ? "" : a[0].text;
    if (verb == "set" && a.size() == 4 && a[2].text == "int") {
        auto v = parseScriptInt(a[3]);
        if (!v) return fmt::format("\"{}\" is not a 32-bit integer", a[3].text);
        prefs.setInt(a[1].text, *v);
        return {};
    }
    if (verb == "set" && a.size() == 4 && a[2].text == "str") {
        if (!a[3].quoted) return "prefs set KEY str needs a \"quoted text\"";
        prefs.setString(a[1].text, a[3].text);
        return {};
    }
    if (verb == "delete" && a.size() == 2) {
        prefs.deleteKey(a[1].text);
        return {};
    }
    if (verb == "clear" && a.size() == 1) {
        prefs.deleteAll();
        return {};
    }
    if (verb == "flush" && a.size() == 1) {
        prefs.flush();
        return {};
    }
    return usage("prefs set KEY int N | prefs set KEY str \"TEXT\" | prefs delete KEY | prefs clear | prefs flush");
}

std::string ScriptRunner::runExpect(std::span<const ScriptToken> a) {
    const std::string what = a.empty() ? "" : a[0].text;
    auto object = [&](std::string& error) -> GameObject* { return a.size() >= 2 ? select(a[1].text, error) : nullptr; };

    if (what == "scene" && a.size() == 2) {
        if (world_.activeScene() == a[1].text) return {};
        return fmt::format("expected scene {}, found {}", a[1].text,
                           world_.activeScene().empty() ? "no scene" : world_.activeScene());
    }
    if (what == "prefs" && a.size() == 3 && a[2].text == "missing") {
        auto value = world_.prefs().get(a[1].text);
        if (!value) return {};
        return fmt::format("expected {} missing, found {}", a[1].text, describePrefsValue(*value));
    }
    if (what == "prefs" && a.size() == 4 && a[2].text == "==") {
        auto value = world_.prefs().get(a[1].text);
        const std::string found = value ? describePrefsValue(*value) : "no such key";
        if (a[3].quoted) {
            const std::string* text = value ? std::get_if<std::string>(&*value) : nullptr;
            if (text && *text == a[3].text) return {};
            return fmt::format("expected {} == \"{}\", found {}", a[1].text, a[3].text, found);
        }
        auto want = parseScriptInt(a[3]);
        if (!want) return fmt::format("\"{}\" is neither an integer nor a \"quoted text\"", a[3].text);
        const int* number = value ? std::get_if<int>(&*value) : nullptr;
        if (number && *number == *want) return {};
        return fmt::format("expected {} == {}, found {}", a[1].text, *want, found);
    }
    if ((what == "active" || what == "inactive") && a.size() == 2) {
        std::string error;
        GameObject* o = object(error);
        if (!o) return error;
        const bool active = o->activeInHierarchy();
        if (active == (what == "active")) return {};
        return fmt::format("expected {} {}, found it {}{}", o->path(), what, active ? "active" : "inactive",
                           !active && o->activeSelf() ? " (a parent is inactive)" : "");
    }
    if (what == "log" && a.size() == 2 && a[1].quoted) {
        for (std::size_t i = logCursor_; i < logLines_.size(); ++i)
            if (logLines_[i] == a[1].text) {
                logCursor_ = i + 1;
                return {};
            }
        std::string recent;
        const std::size_t from = logLines_.size() > logCursor_ + 8 ? logLines_.size() - 8 : logCursor_;
        for (std::size_t i = from; i < logLines_.size(); ++i) recent += "\n    " + logLines_[i];
        return fmt::format("expected the log line \"{}\" since the previous expect log; found {}", a[1].text,
                           recent.empty() ? "no lines" : "these last lines:" + recent);
    }
    if (what == "no-log" && a.size() == 2 && a[1].quoted) {
        for (std::size_t i = logCursor_; i < logLines_.size(); ++i)
            if (logLines_[i] == a[1].text) return fmt::format("expected no log line \"{}\", found it", a[1].text);
        return {};
    }
    if (what == "timescale" && a.size() == 2) {
        auto want = parseScriptNumber(a[1]);
        if (!want) return usage("expect timescale X");
        const double found = world_.time().timeScale();
        if (std::abs(found - *want) <= 1e-6) return {};
        return fmt::format("expected time scale {}, found {}", *want, found);
    }
    if ((what == "instance" || what == "no-instance") && a.size() == 2) {
        const SceneInstanceBase* instance = SceneInstanceBase::named(a[1].text);
        if (!instance) return fmt::format("{} has no scene instance", a[1].text);
        const bool present = instance->component() != nullptr;
        if (present == (what == "instance")) return {};
        return fmt::format("expected {} instance of {}, found {}", what == "instance" ? "an" : "no", a[1].text,
                           present ? "one on " + instance->component()->gameObject().path() : "none");
    }
    auto extra = commands_.find("expect " + what);
    if (extra != commands_.end()) return extra->second(*this, a.subspan(1));
    return fmt::format("unknown expectation \"{}\"", what);
}

std::string ScriptRunner::dumpTree() const {
    std::string out;
    std::function<void(const GameObject&, int)> walk = [&](const GameObject& o, int depth) {
        out += std::string(static_cast<std::size_t>(depth) * 2, ' ') + o.name;
        if (!o.activeSelf()) out += " [inactive]";
        if (o.tag != "Untagged") out += " tag=" + o.tag;
        std::string types;
        for (auto& c : o.components())
            if (c->type().name() != "Component") types += (types.empty() ? "" : ", ") + c->type().name();
        if (!types.empty()) out += " (" + types + ")";
        for (auto& describe : describers_)
            if (auto words = describe(o); !words.empty()) out += " " + words;
        out += "\n";
        for (auto& child : o.children()) walk(*child, depth + 1);
    };
    out += "scene " + world_.activeScene() + "\n";
    for (auto& root : world_.roots()) walk(*root, 1);
    if (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

} // namespace wr
