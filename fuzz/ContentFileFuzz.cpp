// One content file of the game made of the input, read the way the game reads it, with the
// other two files absent. WILDRIDE_FUZZ_FILE names which one ("levels/levels").
#include "engine/base/Log.h"
#include "engine/res/Resources.h"
#include "fuzz/FuzzSupport.h"
#include "game/gameplay/GameplayContent.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path folder = wr::fuzz::scratchFolder(WILDRIDE_FUZZ_NAME);
    wr::fuzz::writeFile(folder / (std::string(WILDRIDE_FUZZ_FILE) + ".json"), wr::fuzz::bytes(data, size));
    wr::Log log;
    wr::Resources resources(folder, log);
    const wr::GameplayContent content = wr::loadGameplayContent(resources, log);
    (void)content;
    return 0;
}
