#include "engine/platform/Platform.h"

#include "engine/core/World.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace wr {

namespace {

// Lower case: schemes are compared after folding.
constexpr std::array<std::string_view, 3> kOpenableSchemes{"http://", "https://", "market://"};

// The desktop's own choice of browser, and of store client for market addresses.
constexpr std::string_view kOpener = "xdg-open";

bool isUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

bool isHex(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

// The characters an address may carry as they are. Quotes are left out although RFC 3986
// allows the single one: openers hand addresses to other programs that may not quote them.
bool isAllowedInAddress(unsigned char c) {
    if (isUnreserved(c)) return true;
    return std::string_view(":/?#[]@!$&()*+,;=%").find(static_cast<char>(c)) != std::string_view::npos;
}

std::string printable(std::string_view text) {
    std::string out;
    for (char c : text) out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
    return out;
}

// Why the address is not opened, or nullptr.
const char* addressProblem(std::string_view url) {
    std::string lower(url.substr(0, std::min<std::size_t>(url.size(), 9)));
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    const auto scheme = std::find_if(kOpenableSchemes.begin(), kOpenableSchemes.end(),
                                     [&](std::string_view s) { return lower.starts_with(s); });
    if (scheme == kOpenableSchemes.end()) return "only http, https and market addresses are opened";
    if (url.size() == scheme->size()) return "it has nothing after the scheme";
    for (std::size_t i = 0; i < url.size(); ++i) {
        const auto c = static_cast<unsigned char>(url[i]);
        if (!isAllowedInAddress(c)) return "it has a character that must be percent-encoded";
        if (c == '%' && (i + 2 >= url.size() || !isHex(url[i + 1]) || !isHex(url[i + 2])))
            return "it has a '%' that does not start a %XX escape";
    }
    return nullptr;
}

} // namespace

bool Platform::isAppInstalled(std::string_view packageId) const {
    // The Android build answers through the package manager's launch intents; this desktop
    // build has no store apps at all.
    return installedCheck_ ? installedCheck_(packageId) : false;
}

std::optional<std::string> Platform::findProgram(std::string_view name, std::string_view searchPath) {
    // Only absolute entries: an empty or relative one means the current folder, whatever
    // the player happens to have in it.
    std::size_t start = 0;
    while (start <= searchPath.size()) {
        const std::size_t end = std::min(searchPath.find(':', start), searchPath.size());
        const std::string_view folder = searchPath.substr(start, end - start);
        start = end + 1;
        if (folder.empty() || folder.front() != '/') continue;
        std::string candidate = std::string(folder) + "/" + std::string(name);
        struct stat info {};
        if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return std::nullopt;
}

Platform::Platform(World& world) : log_(world.log()) {}

bool Platform::openUrl(std::string_view url) {
    if (const char* problem = addressProblem(url)) {
        log_.write(fmt::format("Address not opened, \"{}\": {}", printable(url), problem));
        return false;
    }
    const std::vector<std::string> arguments{std::string(kOpener), std::string(url)};
    if (!launcher_) return spawn(arguments);
    const bool started = launcher_(arguments);
    if (!started) log_.write(fmt::format("Address not opened, \"{}\": {} could not be started", url, kOpener));
    return started;
}

std::string Platform::percentEncode(std::string_view text) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (isUnreserved(c)) {
            out += ch;
        } else {
            out += '%';
            out += kDigits[c >> 4];
            out += kDigits[c & 0xF];
        }
    }
    return out;
}

std::string_view Platform::applicationVersion() { return WILDRIDE_VERSION; }

std::string_view Platform::applicationIdentifier() { return WILDRIDE_APPLICATION_ID; }

void Platform::update() {
    if (children_.empty()) return;
    std::erase_if(children_, [](pid_t child) {
        int status = 0;
        const pid_t r = ::waitpid(child, &status, WNOHANG);
        return r == child || (r < 0 && errno == ECHILD);
    });
}

bool Platform::spawn(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const char* searchPath = std::getenv("PATH");
    const auto program = findProgram(arguments.front(), searchPath ? searchPath : "");
    if (!program) {
        log_.write(fmt::format("Address not opened, \"{}\": {} could not be started: it is in no absolute folder "
                               "of PATH",
                               arguments.back(), arguments.front()));
        return false;
    }
    // The opener gets the standard streams and nothing else of the game's: not the log,
    // the saved progress or a socket that some library opened without close-on-exec.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    pid_t child = 0;
    const int rc = ::posix_spawn(&child, program->c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        log_.write(fmt::format("Address not opened, \"{}\": {} could not be started: {}", arguments.back(),
                               arguments.front(), std::strerror(rc)));
        return false;
    }
    children_.push_back(child);
    return true;
}

} // namespace wr
