#include "game/inventory/MoneyPanel.h"

#include "game/data/Database.h"
#include "game/data/Utils.h"
#include "game/presentation/AudioManager.h"

#include <charconv>
#include <limits>
#include <string>

namespace talom::game {

void MoneyPanel::OnEnable() {
    SetMoney = [this](int amount) { _SetMoney(amount); };
    AddMoney = [this](int amount) { _AddMoney(amount); };
    GetMoney = [this] { return _GetMoney(); };
    _SetMoney(Database::Instance ? Database::Instance->saveData.money : 0);
}

void MoneyPanel::_SetMoney(int amount) {
    if (money) money->text = "$" + std::to_string(amount);
}

int MoneyPanel::_GetMoney() const {
    if (!money) return 0;
    std::string digits = Utils::GetNumbers(money->text);
    int out = 0;
    auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), out);
    // Too many digits for a 32-bit count reads as the most it can hold.
    if (ec == std::errc::result_out_of_range) return std::numeric_limits<int>::max();
    return ec == std::errc() ? out : 0;
}

void MoneyPanel::_AddMoney(int amount) {
    long long sum = static_cast<long long>(_GetMoney()) + amount;
    // The label holds digits only, so the amount stays between 0 and the most it can show.
    if (sum > std::numeric_limits<int>::max()) sum = std::numeric_limits<int>::max();
    if (sum < 0) sum = 0;
    _SetMoney(static_cast<int>(sum));
    if (amount >= 1 && AudioManager::Instance) AudioManager::Instance->PlaySource2(sfxAddMoney, 0.5f, 0.8f);
}

} // namespace talom::game
