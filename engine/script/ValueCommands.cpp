/*
 * Works out numbers from script words and checks values found in the running world against them.
 * The handlers take a value from the saved preferences or from a bound operation, and the
 * expectations pass it to checkComparison(), which calls evaluate() for the wanted number.
 * Integers stored by `remember` stay on the runner and evaluate() reads them back as $NAME, so the
 * line that remembers a name has to run before a line that uses it.
 */
#include "engine/core/World.h"
#include "engine/script/Comparison.h"
#include "engine/script/ScriptRunner.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

namespace wr {

namespace {

using Args = std::span<const ScriptToken>;
constexpr std::size_t kAnyArgs = ScriptRunner::kAnyCount;

// Quotes are put back around quoted words, so a failure message shows whether the script asked for
// the text "5" or the number 5.
std::string joined(Args words) {
    std::string out;
    for (auto& w : words) out += (out.empty() ? "" : " ") + (w.quoted ? "\"" + w.text + "\"" : w.text);
    return out;
}

// Where the comparison starts: the first bare operator word, or the end.
std::size_t comparisonAt(Args a) {
    // The first operator ends the operation's arguments: in `Shop.price 3 == 20` the result is 2,
    // so two words go to the call and the rest to the check.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (parseComparison(a[i])) return i;
    return a.size();
}

// Keeps spaces, `$` and operator signs out of names, so that $NAME is a single word in an
// expression. The cast is needed because isalnum is undefined for negative char values.
bool isName(std::string_view name) {
    return !name.empty() && std::all_of(name.begin(), name.end(),
                                        [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

std::string describeFound(const Value& found) {
    if (const auto* text = std::get_if<std::string>(&found)) return "\"" + *text + "\"";
    if (const auto* i = std::get_if<int>(&found)) return std::to_string(*i);
    if (const auto* f = std::get_if<float>(&found)) return formatNumber(*f);
    return describe(found);
}

// Turns a stored preference into a script value, or nothing when the key is absent. What is not an
// int must be a string, since std::get throws for any other kind.
std::optional<Value> prefsValue(const ScriptRunner& r, const std::string& key) {
    auto stored = r.world().prefs().get(key);
    if (!stored) return std::nullopt;
    if (const int* i = std::get_if<int>(&*stored)) return Value{*i};
    return Value{std::get<std::string>(*stored)};
}

constexpr std::string_view kPrefsForm = "expect prefs KEY missing | expect prefs KEY OP VALUE (OP: == != < <= > >=)";

} // namespace

// Nothing means the name was never stored, which differs from a stored 0.
std::optional<long long> ScriptRunner::remembered(std::string_view name) const {
    auto it = remembered_.find(name);
    if (it == remembered_.end()) return std::nullopt;
    return it->second;
}

// Walks the words once, value and operator in turn, holding a running product that joins the sum
// only when no `*` follows. For `10 - 3 * 2` the sum becomes 10 with a minus pending, the product
// grows from 3 to 6, and the result is 4. There are no brackets, and the first bad word ends the
// walk with its reason in `error`.
std::optional<double> ScriptRunner::evaluate(Args expression, std::string& error) const {
    if (expression.empty()) {
        error = "a value is missing";
        return std::nullopt;
    }
    // Reads one operand. Only an unquoted word starting with `$` is looked up; anything else has
    // to parse as a number.
    auto term = [&](const ScriptToken& t) -> std::optional<double> {
        if (!t.quoted && t.text.starts_with('$')) {
            if (auto v = remembered(std::string_view(t.text).substr(1))) return static_cast<double>(*v);
            // Lists the names that do exist, so a misspelt one is easy to spot in the message.
            std::string known;
            for (auto& [name, value] : remembered_) known += (known.empty() ? "$" : ", $") + name;
            error = fmt::format("nothing is remembered as {} (remembered: {})", t.text, known.empty() ? "none" : known);
            return std::nullopt;
        }
        if (auto v = parseScriptNumber(t)) return *v;
        error = fmt::format("\"{}\" is neither a number nor a remembered $NAME", t.text);
        return std::nullopt;
    };
    // Sums of products, left to right: `$A + 2 * 3` is $A + 6.
    double sum = 0;
    double product = 0;
    // The sign that stood before the current product. Starting with plus lets the first product
    // join the sum like the later ones.
    char pendingSum = '+';
    // Values sit at even positions and operators at odd ones, hence the step of two.
    for (std::size_t i = 0; i < expression.size(); i += 2) {
        auto value = term(expression[i]);
        if (!value) return std::nullopt;
        // After `*` the value multiplies the running product; after `+`, `-` or at the start it
        // begins a new one.
        product = i == 0 || expression[i - 1].text != "*" ? *value : product * *value;
        const bool last = i + 1 >= expression.size();
        const std::string& op = last ? std::string{} : expression[i + 1].text;
        if (!last && (expression[i + 1].quoted || (op != "+" && op != "-" && op != "*"))) {
            error = fmt::format("\"{}\" is no arithmetic (+, - or *)", op);
            return std::nullopt;
        }
        // Catches a trailing operator: `250 +` has a second word but no third, and the loop would
        // otherwise end with 250 never added.
        if (!last && i + 2 >= expression.size()) {
            error = fmt::format("a value is missing after {}", op);
            return std::nullopt;
        }
        // A product followed by `*` is still growing, so it is held back; this is what gives `*`
        // its precedence.
        if (last || op != "*") {
            sum = pendingSum == '+' ? sum + product : sum - product;
            if (!last) pendingSum = op[0];
        }
    }
    return sum;
}

// Splits by the kind of the found value: numbers go through evaluate() and may use several words,
// while the other kinds need exactly one word and an equality operator. An unusable operator or a
// missing value gives a message as well, so it fails the step like an unmet expectation.
std::string ScriptRunner::checkComparison(std::string_view what, const Value& found, Args opAndValue) const {
    const auto comparison = opAndValue.empty() ? std::nullopt : parseComparison(opAndValue[0]);
    if (!comparison)
        return fmt::format("\"{}\" is no comparison (==, !=, <, <=, >, >=)",
                           opAndValue.empty() ? "" : opAndValue[0].text);
    const Args wanted = opAndValue.subspan(1);
    const std::string_view op = toString(*comparison);
    if (wanted.empty()) return fmt::format("nothing to compare with after {}", op);
    const bool equality = *comparison == Comparison::Equal || *comparison == Comparison::NotEqual;
    const bool wantEqual = *comparison == Comparison::Equal;

    if (std::holds_alternative<int>(found) || std::holds_alternative<float>(found)) {
        std::string error;
        auto want = evaluate(wanted, error);
        if (!want) return error;
        const double value = std::holds_alternative<int>(found) ? std::get<int>(found) : std::get<float>(found);
        if (holds(value, *comparison, *want)) return {};
        // Adds the worked-out number when the script did not write it plainly: with COINS at 100,
        // `== $COINS + 250` is reported with (= 350).
        const bool computed = wanted.size() > 1 || wanted[0].text.starts_with('$');
        return fmt::format("expected {} {} {}{}, found {}", what, op, joined(wanted),
                           computed ? " (= " + formatNumber(*want) + ")" : "", formatNumber(value));
    }
    // Numbers have returned by now, so ordering operators and arithmetic are refused for all that
    // is left, and the code below can rely on a single wanted word.
    if (!equality || wanted.size() != 1)
        return fmt::format("{} is {}; it takes == or != and one value", what,
                           std::holds_alternative<bool>(found) ? "true or false" : "a text");
    if (const bool* flag = std::get_if<bool>(&found)) {
        if (wanted[0].quoted || (wanted[0].text != "true" && wanted[0].text != "false"))
            return fmt::format("{} is true or false, not {}", what, joined(wanted));
        // One test serves both operators: for false and `!= true` the values differ, and wantEqual
        // is false too, so the check holds.
        if ((*flag == (wanted[0].text == "true")) == wantEqual) return {};
        return fmt::format("expected {} {} {}, found {}", what, op, wanted[0].text, *flag ? "true" : "false");
    }
    if (const auto* text = std::get_if<std::string>(&found)) {
        // A bare word is compared in the same way as a quoted one here.
        if ((*text == wanted[0].text) == wantEqual) return {};
        return fmt::format("expected {} {} \"{}\", found \"{}\"", what, op, wanted[0].text, *text);
    }
    return fmt::format("{} is {}, which a script cannot compare", what, describe(found));
}

void ScriptRunner::addValueCommands() {
    addCommand("expect result", {"expect result [SEL] Type.operation [ARG...] OP VALUE", 3, kAnyArgs},
               [](ScriptRunner& r, Args a) -> std::string {
                   const std::size_t at = comparisonAt(a);
                   // Zero means no operation stands before the operator, and the full size means
                   // there is no operator at all.
                   if (at == 0 || at == a.size())
                       return "usage: expect result [SEL] Type.operation [ARG...] OP VALUE (OP: == != < <= > >=)";
                   PreparedCall call = r.prepareCall(a.first(at));
                   if (!call.error.empty()) return call.error;
                   // Tested before read(), so an operation without a readable result is reported
                   // and not called.
                   if (!call.operation->returnsValue())
                       return fmt::format("{} returns nothing a script can read (bool, int, float, text or a named "
                                          "enumeration)",
                                          call.name);
                   Result<Value> found = call.operation->read(*call.target, call.arguments);
                   if (!found) return found.error();
                   return r.checkComparison(call.name, *found, a.subspan(at));
               });

    addCommand("expect prefs", {std::string(kPrefsForm), 2, kAnyArgs}, [](ScriptRunner& r, Args a) -> std::string {
        const std::string& key = a[0].text;
        const auto found = prefsValue(r, key);
        // Two words can only be the `missing` form. A lone operator such as `expect prefs KEY ==`
        // also lands here and gets the usage line.
        if (a.size() == 2) {
            if (a[1].text != "missing" || a[1].quoted) return fmt::format("usage: {}", kPrefsForm);
            if (!found) return {};
            return fmt::format("expected {} missing, found {}", key, describeFound(*found));
        }
        const Args check = a.subspan(1);
        if (!parseComparison(check[0])) return fmt::format("usage: {}", kPrefsForm);
        // Quotes choose the kind: `== "5"` asks for a stored text, `== 5` for a stored integer.
        const bool wantsText = check.size() == 2 && check[1].quoted;
        // An absent key or the wrong kind fails under every operator, `!=` included: with the
        // integer 5 stored, `!= "7"` does not pass.
        if (!found || std::holds_alternative<std::string>(*found) != wantsText)
            return fmt::format("expected {} {}, found {}", key, joined(check),
                               found ? describeFound(*found) : "no such key");
        return r.checkComparison(key, *found, check);
    });

    addCommand("expect prefs-count", {"expect prefs-count PREFIX N | expect prefs-count PREFIX OP N", 2, kAnyArgs},
               [](ScriptRunner& r, Args a) -> std::string {
                   int count = 0;
                   // starts_with() gives a bool, which adds 1 for a match and 0 otherwise.
                   for (auto& [key, value] : r.world().prefs().entries()) count += key.starts_with(a[0].text);
                   const std::string what = fmt::format("the count of keys starting with {}", a[0].text);
                   if (parseComparison(a[1])) return r.checkComparison(what, Value{count}, a.subspan(1));
                   // The short form `PREFIX 3` is rewritten as `PREFIX == 3`, so both forms share
                   // one check and a count such as `$N + 1` works in either.
                   std::vector<ScriptToken> equal{{"==", false}};
                   equal.insert(equal.end(), a.begin() + 1, a.end());
                   return r.checkComparison(what, Value{count}, equal);
               });

    addCommand("remember",
               {"remember NAME prefs KEY | remember NAME result [SEL] Type.operation [ARG...]", 3, kAnyArgs},
               [](ScriptRunner& r, Args a) -> std::string {
                   const std::string& name = a[0].text;
                   // The name is checked before anything is read, so a bad one never leads to an
                   // operation being called.
                   if (a[0].quoted || !isName(name))
                       return fmt::format("\"{}\" is no name for a remembered value (letters, digits and _; "
                                          "written without $)",
                                          name);
                   if (a[1].text == "prefs" && a.size() == 3) {
                       const auto found = prefsValue(r, a[2].text);
                       if (!found) return fmt::format("{} is not stored, so there is nothing to remember", a[2].text);
                       if (!std::holds_alternative<int>(*found))
                           return fmt::format("{} holds the text {}; only integers are remembered", a[2].text,
                                              describeFound(*found));
                       r.remember(name, std::get<int>(*found));
                       return {};
                   }
                   if (a[1].text == "result") {
                       PreparedCall call = r.prepareCall(a.subspan(2));
                       if (!call.error.empty()) return call.error;
                       // An operation without a readable value is not run; false stands in for its
                       // result, and the integer test below then rejects it with its message.
                       Result<Value> found = call.operation->returnsValue()
                                                 ? call.operation->read(*call.target, call.arguments)
                                                 : Result<Value>(Value{false});
                       if (!found) return found.error();
                       if (!std::holds_alternative<int>(*found))
                           return fmt::format("{} does not return an integer; only integers are remembered", call.name);
                       // Storing under a name already in use replaces the earlier value, so later
                       // lines see the newest one.
                       r.remember(name, std::get<int>(*found));
                       return {};
                   }
                   return "usage: remember NAME prefs KEY | remember NAME result [SEL] Type.operation [ARG...]";
               });
}

} // namespace wr
