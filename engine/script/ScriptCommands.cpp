/*
 * Registers the general script commands (scenes, waiting, calls, echo, prefs, dumps) and the
 * expectations about scene, activity, log, time scale and instances, and builds the tree that
 * `dump tree` prints. A handler returns an empty string on success or a message, which step()
 * turns into the script's failure. Waiting handlers only raise the runner's count of pending
 * frames; the frames are played after the handler has returned. The log expectations share a
 * cursor into the collected lines, so the order of `expect log` lines in a script matters.
 */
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

using Args = std::span<const ScriptToken>;
using Form = ScriptRunner::Form;
constexpr std::size_t kAny = ScriptRunner::kAnyCount;

// Texts are quoted so that the text "3" can be told from the number 3 in a dump.
std::string describePrefsValue(const PrefsValue& value) {
    if (const int* i = std::get_if<int>(&value)) return std::to_string(*i);
    return "\"" + std::get<std::string>(value) + "\"";
}

std::string usage(std::string_view form) { return fmt::format("usage: {}", form); }

} // namespace

void ScriptRunner::addBuiltins() {
    addUiCommands(*this);
    addCommand("scene", {"scene NAME", 1, 1}, [](ScriptRunner& r, Args a) -> std::string {
        // Checked before loading so that a wrong name fails with the list of scenes to choose
        // from.
        if (!r.world().hasScene(a[0].text)) {
            std::string known;
            for (auto& n : r.world().sceneNames()) known += (known.empty() ? "" : ", ") + n;
            return fmt::format("no scene named \"{}\" (scenes: {})", a[0].text, known.empty() ? "none" : known);
        }
        r.world().loadSceneNow(a[0].text);
        return {};
    });
    addCommand("wait", {"wait SECONDS", 1, 1}, [](ScriptRunner& r, Args a) -> std::string {
        std::string problem;
        // With a step of 0.02 seconds, `wait 0.5` gives 25 frames, while `wait 0.005` rounds to 0
        // and the script goes on without playing a frame.
        const auto frames = scriptWaitFrames(a, r.frameSeconds(), problem);
        if (!frames) return problem;
        r.waitFrames(*frames);
        return {};
    });
    addCommand("frames", {"frames N", 1, 1}, [](ScriptRunner& r, Args a) -> std::string {
        const auto n = parseScriptInt(a[0]);
        if (!n || *n < 0) return usage("frames N (a whole number, 0 or more)");
        r.waitFrames(*n);
        return {};
    });
    // No upper bound here, because the number of arguments depends on the operation; prepareCall
    // has the operation check them once it is known.
    addCommand("call", {"call [SEL] Type.operation [ARG...]", 1, kAny},
               [](ScriptRunner& r, Args a) { return r.runCall(a); });
    // Registered without a form, so the argument count goes unchecked and a bare `echo` prints an
    // empty line. The words are joined by one space, whatever spacing the script had, and quotes
    // are gone by then.
    addCommand("echo", [](ScriptRunner& r, Args a) -> std::string {
        std::string line;
        for (auto& t : a) line += (line.empty() ? "" : " ") + t.text;
        r.print(line);
        return {};
    });

    // A two-word name wins over the plain `prefs` entry below, because findEntry tries the first
    // two words together before the first alone.
    addCommand("prefs set", {"prefs set KEY int N | prefs set KEY str \"TEXT\"", 3, 3},
               [](ScriptRunner& r, Args a) -> std::string {
                   PrefsStore& prefs = r.world().prefs();
                   if (a[1].text == "int") {
                       auto v = parseScriptInt(a[2]);
                       if (!v) return fmt::format("\"{}\" is not a 32-bit integer", a[2].text);
                       prefs.setInt(a[0].text, *v);
                       return {};
                   }
                   if (a[1].text == "str") {
                       // The quotes are required, so `prefs set name str Bob` is refused and
                       // `prefs set name str "Bob"` is stored.
                       if (!a[2].quoted) return "prefs set KEY str needs a \"quoted text\"";
                       prefs.setString(a[0].text, a[2].text);
                       return {};
                   }
                   return usage("prefs set KEY int N | prefs set KEY str \"TEXT\"");
               });
    addCommand("prefs delete", {"prefs delete KEY", 1, 1}, [](ScriptRunner& r, Args a) -> std::string {
        r.world().prefs().deleteKey(a[0].text);
        return {};
    });
    addCommand("prefs clear", {"prefs clear", 0, 0}, [](ScriptRunner& r, Args) -> std::string {
        r.world().prefs().deleteAll();
        return {};
    });
    addCommand("prefs flush", {"prefs flush", 0, 0}, [](ScriptRunner& r, Args) -> std::string {
        r.world().prefs().flush();
        return {};
    });
    // Catches what no two-word prefs command matched: a bare `prefs`, where there is no argument,
    // or an unknown second word, which arrives as a[0].
    addCommand("prefs", [](ScriptRunner& r, Args a) -> std::string {
        return fmt::format("unknown prefs command \"{}\" (prefs commands: {})", a.empty() ? "" : a[0].text,
                           r.knownForms("prefs"));
    });

    addCommand("dump tree", {"dump tree", 0, 0}, [](ScriptRunner& r, Args) -> std::string {
        r.print(r.dumpTree());
        return {};
    });
    addCommand("dump prefs", {"dump prefs", 0, 0}, [](ScriptRunner& r, Args) -> std::string {
        for (auto& [key, value] : r.world().prefs().entries()) r.print(key + " = " + describePrefsValue(value));
        return {};
    });
    // Prints the whole collected log, including lines an `expect log` has already passed, and
    // leaves the cursor where it is.
    addCommand("dump log", {"dump log", 0, 0}, [](ScriptRunner& r, Args) -> std::string {
        for (auto& line : r.logLines_) r.print("log: " + line);
        return {};
    });
    addCommand("dump where", {"dump where SEL", 1, 1}, [](ScriptRunner& r, Args a) -> std::string {
        std::string error;
        GameObject* object = r.select(a[0].text, error);
        if (!object) return error;
        const Vec3 p = object->transform().position();
        r.print(fmt::format("{} is at {:.2f} {:.2f} {:.2f}", object->path(), p.x, p.y, p.z));
        return {};
    });
    addCommand("dump", [](ScriptRunner& r, Args a) -> std::string {
        return fmt::format("unknown dump \"{}\" (dumps: {})", a.empty() ? "" : a[0].text, r.knownForms("dump"));
    });
}

// The fallback's list of expectations is built when it fails, from the commands registered by
// then, so it also names those added after this method, such as the place expectations.
void ScriptRunner::addExpectations() {
    // Reached only when no "expect WHAT" command matched the line.
    addCommand("expect", [](ScriptRunner& r, Args a) -> std::string {
        return fmt::format("unknown expectation \"{}\" (expectations: {})", a.empty() ? "" : a[0].text,
                           r.knownForms("expect"));
    });
    addCommand("expect scene", {"expect scene NAME", 1, 1}, [](ScriptRunner& r, Args a) -> std::string {
        const std::string& found = r.world().activeScene();
        if (found == a[0].text) return {};
        return fmt::format("expected scene {}, found {}", a[0].text, found.empty() ? "no scene" : found);
    });
    for (const bool wantActive : {true, false}) {
        const std::string what = wantActive ? "active" : "inactive";
        addCommand("expect " + what, {"expect " + what + " SEL", 1, 1}, [what, wantActive](ScriptRunner& r, Args a) {
            std::string error;
            GameObject* o = r.select(a[0].text, error);
            if (!o) return error;
            // An object can be switched on itself and still be inactive through a parent. The test
            // uses the combined state, and the message points to the parent when the object's own
            // switch is on.
            const bool active = o->activeInHierarchy();
            if (active == wantActive) return std::string{};
            return fmt::format("expected {} {}, found it {}{}", o->path(), what, active ? "active" : "inactive",
                               !active && o->activeSelf() ? " (a parent is inactive)" : "");
        });
    }
    addCommand("expect log", {"expect log \"LINE\"", 1, 1}, [](ScriptRunner& r, Args a) -> std::string {
        if (!a[0].quoted) return usage("expect log \"LINE\"");
        const auto& lines = r.logLines_;
        // The search is for a whole, exact line from the cursor on. With lines A, B, C and the
        // cursor at 0, finding B moves it to 2; after that C can be found, but A no longer can.
        for (std::size_t i = r.logCursor_; i < lines.size(); ++i)
            if (lines[i] == a[0].text) {
                // Stepping past the match means that repeating the same expectation needs the line
                // to be logged again.
                r.logCursor_ = i + 1;
                return {};
            }
        std::string recent;
        // Shows at most the last eight lines after the cursor. With 20 lines and the cursor at 5,
        // 20 > 13 and the list starts at 12; with the cursor at 15 it starts at 15 and shows five.
        // Adding 8 to the cursor, rather than subtracting it from the size, keeps the unsigned
        // comparison from wrapping on a short log.
        const std::size_t from = lines.size() > r.logCursor_ + 8 ? lines.size() - 8 : r.logCursor_;
        for (std::size_t i = from; i < lines.size(); ++i) recent += "\n    " + lines[i];
        return fmt::format("expected the log line \"{}\" since the previous expect log; found {}", a[0].text,
                           recent.empty() ? "no lines" : "these last lines:" + recent);
    });
    addCommand("expect no-log", {"expect no-log \"LINE\"", 1, 1}, [](ScriptRunner& r, Args a) -> std::string {
        if (!a[0].quoted) return usage("expect no-log \"LINE\"");
        // Looks only at lines after the last one `expect log` matched, and does not move the
        // cursor, so a later `expect log` can still find those lines.
        for (std::size_t i = r.logCursor_; i < r.logLines_.size(); ++i)
            if (r.logLines_[i] == a[0].text) return fmt::format("expected no log line \"{}\", found it", a[0].text);
        return {};
    });
    addCommand("expect timescale", {"expect timescale X", 1, 1}, [](ScriptRunner& r, Args a) -> std::string {
        auto want = parseScriptNumber(a[0]);
        if (!want) return usage("expect timescale X");
        const double found = r.world().time().timeScale();
        // A scale that has been through a float need not equal the script's decimal: 0.1f is about
        // 1.5e-9 away from 0.1, well within this tolerance.
        if (std::abs(found - *want) <= 1e-6) return {};
        return fmt::format("expected time scale {}, found {}", *want, found);
    });
    for (const bool wantPresent : {true, false}) {
        const std::string what = wantPresent ? "instance" : "no-instance";
        addCommand("expect " + what, {"expect " + what + " Type", 1, 1}, [wantPresent](ScriptRunner& r, Args a) {
            // Null when the name belongs to no type with a scene instance. That fails both forms,
            // so a misspelt type cannot make `expect no-instance` pass.
            const SceneInstanceBase* instance = SceneInstanceBase::named(a[0].text);
            if (!instance) return fmt::format("{} has no scene instance", a[0].text);
            const Component* found = instance->componentIn(r.world());
            const bool present = found != nullptr;
            if (present == wantPresent) return std::string{};
            return fmt::format("expected {} instance of {}, found {}", wantPresent ? "an" : "no", a[0].text,
                               present ? "one on " + found->gameObject().path() : "none");
        });
    }
}

std::string ScriptRunner::dumpTree() const {
    std::string out;
    // Writes one line per object, parents before children, two spaces per level, for example "
    // Door [inactive] tag=Exit (Hinge, Lock)". It is a std::function captured by reference because
    // it calls itself for the children.
    std::function<void(const GameObject&, int)> walk = [&](const GameObject& o, int depth) {
        out += std::string(static_cast<std::size_t>(depth) * 2, ' ') + o.name;
        if (!o.activeSelf()) out += " [inactive]";
        if (o.tag != "Untagged") out += " tag=" + o.tag;
        std::string types;
        // Components whose type name is plain "Component" are left out, and the parentheses vanish
        // when no other name remains.
        for (auto& c : o.components())
            if (c->type().name() != "Component") types += (types.empty() ? "" : ", ") + c->type().name();
        if (!types.empty()) out += " (" + types + ")";
        // Registered describers append their own words in the order they were added; an empty
        // answer leaves no stray space.
        for (auto& describe : describers_)
            if (auto words = describe(o); !words.empty()) out += " " + words;
        out += "\n";
        for (auto& child : o.children()) walk(*child, depth + 1);
    };
    out += "scene " + world_.activeScene() + "\n";
    // Roots start at depth 1, so they sit indented under the scene line.
    for (auto& root : world_.roots()) walk(*root, 1);
    if (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

} // namespace wr
