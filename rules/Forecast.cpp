#include "Forecast.h"

#include "Turns.h"

#include <cstdlib>
#include <tuple>

namespace vg {

namespace {

// Keeps the notices and the attack's report, draws nothing. The rules never read an answer, so
// none is given.
class NoticeRecorder final : public BattleView {
public:
    NoticeRecorder(std::vector<ForecastNotice>& notices, AttackReport& attack)
        : notices(notices), attack(attack) {}

    bool showNotice(const Notice& notice) override {
        notices.push_back(ForecastNotice{notice.caption, notice.text});
        return false;
    }
    void redraw() override {}
    void close() override {}
    void attackSettled(const AttackReport& report) override { attack = report; }

private:
    std::vector<ForecastNotice>& notices;
    AttackReport& attack;
};

auto fieldsOf(const Unit& u) {
    return std::tie(u.id, u.hp, u.reserved, u.attack, u.defense, u.movement, u.x, u.y, u.unused0,
                    u.unused1, u.anchorX, u.anchorY, u.charge, u.name, u.isPlayer, u.statSap,
                    u.counterAttack, u.pushBack, u.regen, u.canGiveHealth);
}

}  // namespace

Forecast forecastLeftPress(const BattleState& state, std::int32_t x, std::int32_t y) {
    Forecast forecast;
    forecast.press = leftPressOn(state, x, y);
    BattleState after = state;
    NoticeRecorder recorder(forecast.notices, forecast.attack);
    forecast.won = commandCurrentUnit(after, recorder, x, y);
    forecast.nextUnit = after.currentUnit;
    for (std::int32_t id = 1; id <= UnitTable::lastId; ++id) {
        if (fieldsOf(state.unit(id)) != fieldsOf(after.unit(id))) {
            forecast.units.push_back(UnitChange{state.unit(id), after.unit(id)});
        }
    }
    return forecast;
}

std::vector<Square> strikeReach(const BattleState& state, std::int32_t unitId) {
    std::vector<Square> squares;
    const Unit& unit = state.unit(unitId);
    if (!unit.alive()) {
        return squares;
    }
    const std::int32_t strike = reachOf(unit.movement) + 1;  // the walk, then the blow
    for (std::int32_t x = 0; x < Board::playSize; ++x) {
        for (std::int32_t y = 0; y < Board::playSize; ++y) {
            const std::int32_t distance = std::abs(x - unit.x) + std::abs(y - unit.y);
            if (distance >= 1 && distance <= strike) {
                squares.push_back(Square{x, y});
            }
        }
    }
    return squares;
}

}  // namespace vg
