/*
 * Runs the cross-promotion handler against a loopback web server and checks which files it caches,
 * which apps it offers and what its dialog does. A test fills the served pages and calls newRun,
 * which builds a fresh World and pumps frames until the handler rests; then it looks at the cache,
 * the prefs and the dialog. The data folder outlives each world, so a second newRun acts as a
 * restart of the game with a cache on disk. Installed apps and opened addresses go through
 * Platform hooks, so addresses are recorded instead of opened.
 */
#include "game/services/Cross_Promo_Handler.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/net/DataFiles.h"
#include "engine/net/Web.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/engine/net/TestHttpServer.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace wr {
namespace {

namespace fs = std::filesystem;
using H = Cross_Promo_Handler;

// A PNG's opening: its signature and a header chunk giving the size; enough for the checks
// an icon passes before it is kept.
std::string png(int side, char tag = 'a') {
    // The length is given because the text contains zero bytes, where the plain constructor would
    // stop: 8 signature bytes, 4 of chunk length and 4 of chunk name make 16.
    std::string bytes("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    // Width and height are the same number, each written as four bytes with the highest first: 64
    // becomes 00 00 00 40 in hex.
    for (int v : {side, side})
        for (int shift : {24, 16, 8, 0}) bytes += static_cast<char>((v >> shift) & 0xff);
    bytes += std::string("\x08\x06\0\0\0", 5);
    // Makes icons of the same size differ by one byte, so a test can tell from the cached file
    // which version was downloaded.
    bytes += tag;
    return bytes;
}

// The pages the loopback server hands out, changed by the test between runs.
struct Pages {
    // httplib answers requests on its own threads while the test changes the pages, so both the
    // route and set() take this lock.
    std::mutex mutex;
    std::map<std::string, std::pair<int, std::string>> byPath;
    int descriptorRequests = 0;

    void set(const std::string& path, std::string body, int status = 200) {
        std::lock_guard lock(mutex);
        byPath[path] = {status, std::move(body)};
    }
};

class CrossPromo : public ::testing::Test {
protected:
    std::shared_ptr<Pages> pages = std::make_shared<Pages>();
    // The route holds its own shared pointer to the pages, so they live as long as the server can
    // still call it.
    testing::TestHttpServer server{[p = pages](httplib::Server& s) {
        s.Get(R"(/cp/.*)", [p](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(p->mutex);
            // Counted before the lookup, so a request for a list that is not being served counts
            // too.
            if (req.path == "/cp/apps.json") ++p->descriptorRequests;
            const auto it = p->byPath.find(req.path);
            if (it == p->byPath.end()) {
                res.status = 404;
                return;
            }
            res.status = it->second.first;
            res.set_content(it->second.second, "application/octet-stream");
        });
    }};
    // Both folders are declared before the world and so outlive it; newRun replaces the world but
    // leaves them in place.
    test::TempFolder data{"cross-promo"};
    test::TempFolder content{"cross-promo-content"};
    // The hooks set in newRun read this set and append to opened through the captured fixture, so
    // both are declared ahead of the world that holds the hooks.
    std::set<std::string> installed;
    std::vector<std::string> opened;
    std::unique_ptr<World> world;
    std::unique_ptr<test::LogCapture> logged;
    // Points into the current world and is set again by each load of "Menu", since the object of
    // the previous run dies with its world.
    GameObject* dialog = nullptr;

    std::string descriptorUrl() const { return server.url("/cp/apps.json"); }
    // A list of `count` apps whose icons the server holds, tagged so a second version differs.
    std::string serveApps(int count, char tag = 'a') {
        std::string list;
        for (int i = 0; i < count; ++i) {
            const std::string icon = "/cp/icon" + std::to_string(i) + ".png";
            // The tag moves on with the index: 'k' with three apps gives icons ending in k, l and
            // m, so a mix-up between apps shows as well as a stale version.
            pages->set(icon, png(64, static_cast<char>(tag + i)));
            if (i > 0) list += ", ";
            list += R"({"AppTitle": "App )" + std::to_string(i) + R"(", "Image_1_Url": ")" + server.url(icon) +
                    R"(", "Id": "com.maker.app)" + std::to_string(i) + "\"}";
        }
        std::string text = R"({"Version": 3, "AppsList-Android": [)" + list + "]}";
        pages->set("/cp/apps.json", text);
        // The caller gets the exact text served, to compare with the cached file.
        return text;
    }

    // One run of the game on the shared data folder: the menu with the promotion dialog.
    void newRun(const std::string& url) {
        // The capture is attached to the world, so it goes first. The old world must also be gone
        // before a new one opens the same data folder.
        logged.reset();
        world.reset();
        WorldSettings settings;
        settings.dataDir = data.path();
        settings.contentDir = content.path(); // no settings: the handler's own defaults

        world = std::make_unique<World>(settings);
        logged = std::make_unique<test::LogCapture>(*world);
        // Keeps the server that never answers from using up the ten seconds settle() allows.
        world->module<Web>().setTimeoutSeconds(0.5f);
        world->module<Platform>().setInstalledCheck(
            [this](std::string_view id) { return installed.count(std::string(id)) > 0; });
        world->module<Platform>().setLauncher([this](const std::vector<std::string>& arguments) {
            // Keeps only the last argument, where the tests expect the address, and reports a
            // successful launch.
            opened.push_back(arguments.back());
            return true;
        });
        world->registerScene("Menu", [this, url](World& w) {
            GameObject& canvas = w.createObject("Canvas");
            canvas.addComponent<RectTransform>();
            H& handler = H::addTo(w, canvas);
            // The address is set while the scene is being built, before settle() pumps the first
            // frame of the run.
            handler.configFileUrl = url;
            handler.showAfterSeconds = -1;
            dialog = w.find("Canvas/CrossPromoDialog");
        });
        ASSERT_TRUE(world->loadSceneNow("Menu"));
        settle();
    }
    // Frames, with the real time a download takes between them, until the handler rests.
    void settle() {
        // Downloads take real time, not frame time, so the limit uses the steady clock. One frame
        // runs before the first busy() check, because a handler that has not begun its work could
        // look at rest. The short sleeps leave time for the transfers.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        world->frame(1.0 / 60);
        while (handler().busy() && std::chrono::steady_clock::now() < deadline) {
            world->frame(1.0 / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_FALSE(handler().busy()) << "the handler never came to rest";
    }
    H& handler() { return *H::instance.get(*world); }
    DataFiles& files() { return world->module<DataFiles>(); }
    bool iconCached(int i) { return fs::exists(data / H::iconFileName(i)); }
    // The marker stands for a missing file, so a failed comparison shows that nothing was cached
    // rather than an empty text.
    std::string cachedDescriptor() { return files().readText(handler().descriptorFileName).value_or("<none>"); }
    bool dialogShown() { return dialog && dialog->activeSelf(); }
    std::string shownTitle() {
        return world->find("Canvas/CrossPromoDialog/Box/AppButton/AppTitle/Text")->getComponent<Text>()->text;
    }
};

TEST_F(CrossPromo, AFirstRunWithoutNetworkCachesNothingAndTheNextRunTriesAgain) {
    const testing::RefusedPort refused;
    newRun(refused.url());
    EXPECT_FALSE(files().exists(handler().descriptorFileName));
    EXPECT_TRUE(handler().notInstalledApps().empty());
    handler().Show_My_Cross_Promo(false);
    EXPECT_FALSE(dialogShown());
    EXPECT_EQ(logged->countExactly("Not_Ready_Yet!!!"), 1);
    // The fallback is -1, so reading 0 proves that the handler wrote the key itself.
    EXPECT_EQ(world->prefs().getInt(H::CROSS_PROMO_AVAILABLE, -1), 0);

    const std::string text = serveApps(3);
    // The same data folder as before: the failed first run must leave nothing in it that stops
    // this one from downloading.
    newRun(descriptorUrl());
    EXPECT_EQ(cachedDescriptor(), text) << "kept byte for byte";
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(iconCached(i)) << i;
        EXPECT_EQ(files().readText(H::iconFileName(i)), png(64, static_cast<char>('a' + i)));
    }
    EXPECT_EQ(handler().notInstalledApps(), (std::vector<int>{0, 1, 2}));
    handler().Show_My_Cross_Promo(false);
    EXPECT_TRUE(dialogShown());
    EXPECT_EQ(world->prefs().getInt(H::CROSS_PROMO_AVAILABLE, -1), 1);
}

TEST_F(CrossPromo, ACachedListIsShownAtOnceAndRefreshedOnceAndDroppedAppsLoseTheirIcons) {
    serveApps(5);
    newRun(descriptorUrl());
    ASSERT_TRUE(iconCached(4));
    // The icons keep their file names but get new bytes, k, l and m instead of a, b and c, so an
    // icon left over from the first run would be noticed.
    const std::string three = serveApps(3, 'k');
    // Clears the count of the first run, so that the check below sees the second run alone.
    pages->descriptorRequests = 0;
    newRun(descriptorUrl());
    EXPECT_EQ(pages->descriptorRequests, 1) << "one refresh per run";
    EXPECT_EQ(cachedDescriptor(), three);
    // Five apps shrink to three, so the icons at positions 3 and 4 no longer belong to an app.
    EXPECT_FALSE(iconCached(3));
    EXPECT_FALSE(iconCached(4));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(files().readText(H::iconFileName(i)), png(64, static_cast<char>('k' + i)));
    // The cached list and the refreshed one are both handled in this run; the second must replace
    // the first, not add to it.
    EXPECT_EQ(handler().notInstalledApps(), (std::vector<int>{0, 1, 2})) << "each app listed once";
    ASSERT_TRUE(handler().currentDescriptor());
    EXPECT_EQ(handler().currentDescriptor()->AppsCount, 3);
    EXPECT_EQ(handler().currentDescriptor()->Version, 3);
}

// Whatever goes wrong with the refresh, the cache of the last run stays as it was and the
// game goes on with it.
TEST_F(CrossPromo, AFailedRefreshLeavesTheCacheAsItWas) {
    const testing::SilentListener silent;
    const testing::RefusedPort refused;
    struct Case {
        const char* name;
        std::string url;
        std::string body;
        int status;
    };
    // Longer than the limit by itself. Spaces after a JSON value are legal, so the huge body stays
    // well-formed and its size is what the case tests.
    const std::string big(H::kMaxDescriptorBytes + 1, ' ');
    // The server error also carries well-formed JSON, so that case turns on the status. The last
    // three cases use other addresses, so their body and status are not what the handler meets.
    const std::vector<Case> cases = {
        {"a page that is not JSON", descriptorUrl(), "<html>maintenance</html>", 200},
        {"JSON that is no list", descriptorUrl(), R"({"Version": 1, "AppsList-iOS": []})", 200},
        {"a missing page", descriptorUrl(), "{}", 404},
        {"a server error", descriptorUrl(), R"({"Version": 9, "AppsList-Android": []})", 500},
        {"a huge body", descriptorUrl(), R"({"Version": 1, "AppsList-Android": []})" + big, 200},
        {"a body cut short", server.url("/truncated"), "", 200},
        {"a refused connection", refused.url(), "", 200},
        {"a server that never answers", silent.url(), "", 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty folder and builds its own good cache; otherwise it could
        // pass on files left by the case before.
        fs::remove_all(data.path());
        const std::string good = serveApps(2);
        newRun(descriptorUrl());
        ASSERT_EQ(cachedDescriptor(), good);
        // Changed only after the good run, so the handler meets the failure with a full cache to
        // protect.
        pages->set("/cp/apps.json", c.body, c.status);
        newRun(c.url);
        EXPECT_EQ(cachedDescriptor(), good);
        EXPECT_TRUE(iconCached(0));
        EXPECT_TRUE(iconCached(1));
        EXPECT_EQ(handler().notInstalledApps(), (std::vector<int>{0, 1})) << "the cached list is still offered";
        handler().Show_My_Cross_Promo(false);
        EXPECT_TRUE(dialogShown());
    }
}

TEST_F(CrossPromo, TheRandomChoiceNeverTakesTheLastAndTheChoiceInTurnGoesRound) {
    serveApps(2);
    newRun(descriptorUrl());
    for (int i = 0; i < 20; ++i) {
        // The random choice leaves out the last position in the list. With two apps only index 0
        // remains, which makes all twenty draws predictable.
        handler().Show_My_Cross_Promo(true);
        EXPECT_EQ(handler().shownAppIndex(), 0);
    }
    std::vector<int> inTurn;
    for (int i = 0; i < 4; ++i) {
        handler().Show_My_Cross_Promo(false);
        inTurn.push_back(handler().shownAppIndex());
    }
    // The turn starts at 0 even after the random showings, and goes back to 0 after index 1.
    EXPECT_EQ(inTurn, (std::vector<int>{0, 1, 0, 1}));
    EXPECT_EQ(shownTitle(), "App 1");
    EXPECT_NE(world->find("Canvas/CrossPromoDialog/Box/AppButton/Icon")->getComponent<Image>()->sprite, nullptr);
}

TEST_F(CrossPromo, AnInstalledAppIsNeverListed) {
    serveApps(3);
    installed = {"com.maker.app1"};
    newRun(descriptorUrl());
    // The numbers are positions in the served list and are not closed up: with the middle app
    // installed, 0 and 2 remain.
    EXPECT_EQ(handler().notInstalledApps(), (std::vector<int>{0, 2}));
    // Four showings go round the two remaining apps twice, so the step over the gap and back is
    // covered.
    for (int i = 0; i < 4; ++i) {
        handler().Show_My_Cross_Promo(false);
        EXPECT_NE(handler().shownAppId(), "com.maker.app1");
    }
}

TEST_F(CrossPromo, TheAppButtonHidesTheDialogAndOpensTheAppsStorePage) {
    serveApps(2);
    newRun(descriptorUrl());
    handler().Show_My_Cross_Promo(false);
    ASSERT_TRUE(dialogShown());
    // Calls the button's event directly, so no pointer input or layout is needed.
    world->find("Canvas/CrossPromoDialog/Box/AppButton")->getComponent<Button>()->onClick();
    EXPECT_FALSE(dialogShown());
    EXPECT_EQ(opened, (std::vector<std::string>{"https://play.google.com/store/apps/details?id=com.maker.app0&hl=en"}));
}

TEST_F(CrossPromo, WithoutTheFlagTheDialogIsNotReady) {
    serveApps(1);
    newRun(descriptorUrl());
    // The flag is cleared after the list and icon have arrived, so it alone can explain why the
    // dialog stays shut.
    handler().setStartMyCp(false);
    handler().Show_My_Cross_Promo(false);
    EXPECT_FALSE(dialogShown());
    EXPECT_EQ(logged->countExactly("Not_Ready_Yet!!!"), 1);
}

// The list comes from outside: what it says reaches no path, command or address unchecked.
TEST_F(CrossPromo, AHostileListReachesNoPathAndNoAddressAndNoBadIconIsKept) {
    // Each page fails in its own way: the first is no PNG, the second opens correctly but is
    // longer than the icon limit, and the third is tiny but its header claims 100000 pixels a
    // side.
    pages->set("/cp/not-png", "<html>not an image</html>");
    pages->set("/cp/huge.png", png(64) + std::string(H::kMaxIconBytes, 'x'));
    pages->set("/cp/giant.png", png(100000));
    pages->set("/cp/ok.png", png(32));
    // The first two entries have a good icon, so their ids, with path and query characters, are
    // what rules them out. The next four have plain ids and fail on the icon's address or content.
    // The last, at position 6, has control characters in its title but is otherwise sound.
    const std::string text = R"({"Version": 1, "AppsList-Android": [
        {"AppTitle": "Escape", "Image_1_Url": ")" +
                             server.url("/cp/ok.png") + R"(", "Id": "../../etc/passwd"},
        {"AppTitle": "Query", "Image_1_Url": ")" +
                             server.url("/cp/ok.png") + R"(", "Id": "com.x&hl=de#y"},
        {"AppTitle": "Local file", "Image_1_Url": "file:///etc/passwd", "Id": "com.maker.file"},
        {"AppTitle": "Not a PNG", "Image_1_Url": ")" +
                             server.url("/cp/not-png") + R"(", "Id": "com.maker.html"},
        {"AppTitle": "Huge", "Image_1_Url": ")" +
                             server.url("/cp/huge.png") + R"(", "Id": "com.maker.huge"},
        {"AppTitle": "Giant", "Image_1_Url": ")" +
                             server.url("/cp/giant.png") + R"(", "Id": "com.maker.giant"},
        {"AppTitle": "Fine\u0007\nline", "Image_1_Url": ")" +
                             server.url("/cp/ok.png") + R"(", "Id": "com.maker.fine"}
    ]})";
    pages->set("/cp/apps.json", text);
    newRun(descriptorUrl());
    EXPECT_EQ(handler().notInstalledApps(), (std::vector<int>{6})) << "only the app with a store id and a real icon";
    for (int i = 0; i < 6; ++i) EXPECT_FALSE(iconCached(i)) << i;
    EXPECT_TRUE(iconCached(6));
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(data.path())) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    // The list is kept whole although six of its entries are refused, and the one icon keeps its
    // list position in its file name. A file written under any other name here would show up.
    EXPECT_EQ(names, (std::vector<std::string>{"MoreAppIcon_6.png", "MoreAppsDescriptor.json"}));
    handler().Show_My_Cross_Promo(false);
    EXPECT_EQ(shownTitle(), "Fine  line");
    world->find("Canvas/CrossPromoDialog/Box/AppButton")->getComponent<Button>()->onClick();
    EXPECT_EQ(opened, (std::vector<std::string>{"https://play.google.com/store/apps/details?id=com.maker.fine&hl=en"}));
    EXPECT_TRUE(logged->contains("Web request refused for \"file:///etc/passwd\""));
}

TEST_F(CrossPromo, AListOfMoreAppsThanTheLimitIsRefused) {
    std::string list;
    // The loop includes kMaxApps itself, so the list is exactly one app too long.
    for (int i = 0; i <= H::kMaxApps; ++i)
        list +=
            std::string(i ? ", " : "") + R"({"AppTitle": "A", "Image_1_Url": "http://127.0.0.1:1/", "Id": "com.a"})";
    Log log;
    test::LogCapture lines(log);
    // parseResponse is called directly with a log of its own, so no run of the game is needed.
    EXPECT_FALSE(H::parseResponse(R"({"Version": 1, "AppsList-Android": [)" + list + "]}", log));
    EXPECT_EQ(lines.countExactly("MoreAppsPage: Json parse error"), 1);
}

} // namespace
} // namespace wr
