// The saved-progress file made of the input (with a -wal of its second half when the first
// byte is odd), opened, read, written and closed the way the game does.
#include "engine/base/Log.h"
#include "engine/prefs/PrefsStore.h"
#include "fuzz/FuzzSupport.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path folder = wr::fuzz::scratchFolder("prefs");
    std::string_view bytes = wr::fuzz::bytes(data, size);
    const bool withLog = !bytes.empty() && (bytes[0] & 1) != 0;
    const std::size_t half = withLog ? bytes.size() / 2 : bytes.size();
    wr::fuzz::writeFile(folder / "progress.db", bytes.substr(0, half));
    if (withLog) wr::fuzz::writeFile(folder / "progress.db-wal", bytes.substr(half));

    wr::Log log;
    bool saved = false;
    {
        wr::PrefsStore store(folder / "progress.db", log);
        for (const auto& [key, value] : store.entries()) (void)key;
        store.setInt("fuzz", 1);
        store.setString("text", "x");
        store.commitFrame();
        saved = !store.savingBlocked();
    }
    // What was saved is there on the next start.
    wr::PrefsStore again(folder / "progress.db", log);
    if (saved && !again.savingBlocked() && again.getInt("fuzz") != 1) std::abort();
    return 0;
}
