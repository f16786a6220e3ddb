#pragma once

#include "engine/base/Event.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <cstdint>
#include <string>
#include <vector>

namespace wr {

class CurrentCash;
class PrefsStore;
class Text;

// How an item is unlocked.
enum class Item_to_Pick : int { simple = 0, coins = 1, rewarded = 2 };

// One lockable item button. Its unlock state is saved under its object's name, so two items
// of one name share it.
class Items_ final : public Component {
public:
    WR_COMPONENT_TYPE

    Item_to_Pick Items_Value = Item_to_Pick::simple;
    std::int32_t cost_ = 0;
    Ref<Text> coinsText;
    std::string prefString = "_horse_cash";
    Ref<CurrentCash> Current_Cash_Instance;
    std::vector<Ref<GameObject>> LockingChild_Images;
    bool Item_Status = false;
    bool Is_Get_Free_Coins_By_video = false;
    std::int32_t Free_Coins_Amount = 0;
    Ref<Items_> item;

    // Opens the wallet's dialog for a locked item; nothing for an unlocked or simple one.
    void Button_Click();
    void Auto_Unlock_();
    void GetFree_Coins_Video_();
    void GetFree_Coins_Video_simple();
    // Unlocked at once without cost, under the weapon key on the weapon screen.
    void grantUnlock();

    void setLocksShown(bool shown);
    // Reads the saved unlock state again and shows the locks to match.
    void refresh();
    // What its start does: the price shown and the state read. For a screen that asks an
    // item that has not been shown yet (its start has not run).
    void prepare();

private:
    void start() override;
    Routine hideLocksSoon();
};

// The coin wallet of a selection screen: the balance (with the first-run starting coins)
// and the unlock dialog with its pages.
class CurrentCash final : public Component {
public:
    WR_COMPONENT_TYPE

    static constexpr const char* FIRST_TIME_CASH = "First__Time_Cash";

    Ref<Text> Cash_Text;
    Ref<GameObject> Coins_dnor_Text;
    std::int32_t Current_Cash = 0;
    std::string itemPrefString = "_horse_cash";
    Ref<GameObject> UnlockDialogue;
    Ref<Text> Coin_Text_Dialogue;
    Ref<GameObject> Unlocked_;
    Ref<GameObject> NotEnoughCash_;
    Ref<GameObject> Success_;
    Ref<GameObject> WatchVideoDialogue;
    Ref<GameObject> NoVideoDialogue;
    Ref<Items_> Current_Purchasing_Obj;
    std::int32_t RequiredAmount = 0;

    void UnlockItem(int RecieveAmount);
    void HidingObject_Name(Items_* Current_Item_Obj);
    void Unlock_Button();
    void Cancel();
    void Show_Rewarded_VideoAd();
    void WatchRewardedVideo_Ad();
    void Rewarding_Player(bool val);
    void ClickSound();
    void playUnlockSound();

    // Gives the starting coins once per installation; the balance shown.
    void start() override;

private:
    void onDisable() override;
    void showBalance();
    // Moves the balance, shows it, and announces the change to the screen's coin displays.
    void changeCoins(int by);
    void videoClosed();
    void showOnly(GameObject* page);
    Routine coinDonor();

    Connection reward_;
    Connection closed_;
    Connection mediationClosed_;
    bool awaitingVideo_ = false; // a video asked for by the offer page is showing
};

} // namespace wr
