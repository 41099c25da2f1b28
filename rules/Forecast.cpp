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

// Keeps every notice with the turn that shows it, and each computer-side turn's walk and blow, as
// the press plays them on `state` (the copy). Draws nothing and gives no answer.
class ReplyRecorder final : public BattleView {
public:
    ReplyRecorder(const BattleState& state, Reply& reply)
        : state(state), reply(reply), turn(state.currentUnit) {}

    bool showNotice(const Notice& notice) override {
        reply.notices.push_back(ReplyNotice{turn, ForecastNotice{notice.caption, notice.text}});
        return false;
    }
    void redraw() override {}
    void close() override { closed = true; }

    void beforeEnemyTurn(std::int32_t unitId) override {
        settleTurn();
        turn = unitId;
        reply.turns.emplace_back().unitId = unitId;
    }
    void enemyStepped(std::int32_t, std::int32_t x, std::int32_t y) override {
        reply.turns.back().walk.push_back(Square{x, y});
    }
    void enemyStrikes(std::int32_t, std::int32_t targetId) override {
        ReplyTurn& current = reply.turns.back();
        current.target = targetId;
        current.targetHpBefore = state.unit(targetId).hp;
    }

    // Once the press is over: the last turn's blow as it left its target. True when the press
    // ended the battle.
    bool finish() {
        settleTurn();
        return closed;
    }

private:
    // The turn under way is over, and with it its one blow: the target's hp is as the blow and
    // Push Back left it.
    void settleTurn() {
        if (!reply.turns.empty() && reply.turns.back().target != 0) {
            reply.turns.back().targetHpAfter = state.unit(reply.turns.back().target).hp;
        }
    }

    const BattleState& state;
    Reply& reply;
    std::int32_t turn;  // whose turn shows a notice now
    bool closed = false;
};

// The tuple holds references, so both units must outlive the comparison. A field left out here
// could change without the forecast reporting it.
auto fieldsOf(const Unit& u) {
    return std::tie(u.id, u.hp, u.reserved, u.attack, u.defense, u.movement, u.x, u.y, u.unused0,
                    u.unused1, u.anchorX, u.anchorY, u.charge, u.name, u.isPlayer, u.statSap,
                    u.counterAttack, u.pushBack, u.regen, u.canGiveHealth);
}

std::vector<UnitChange> changedUnits(const BattleState& before, const BattleState& after) {
    std::vector<UnitChange> units;
    for (std::int32_t id = 1; id <= UnitTable::lastId; ++id) {
        if (fieldsOf(before.unit(id)) != fieldsOf(after.unit(id))) {
            units.push_back(UnitChange{before.unit(id), after.unit(id)});
        }
    }
    return units;
}

}  // namespace

Forecast forecastLeftPress(const BattleState& state, std::int32_t x, std::int32_t y) {
    Forecast forecast;
    forecast.press = leftPressOn(state, x, y);
    BattleState after = state;
    NoticeRecorder recorder(forecast.notices, forecast.attack);
    forecast.won = commandCurrentUnit(after, recorder, x, y);
    forecast.nextUnit = after.currentUnit;
    forecast.units = changedUnits(state, after);
    if (!forecast.won && after.unit(after.currentUnit).isPlayer == 0) {
        // Only the whole press knows what the computer's turns do; most presses hand the turn to
        // a player-side unit and need none of it.
        for (const ReplyTurn& turn : replyToLeftPress(state, x, y).turns) {
            if (turn.target == state.currentUnit) {
                forecast.struckBy.push_back(turn.unitId);
            }
        }
    }
    return forecast;
}

Reply replyToLeftPress(const BattleState& state, std::int32_t x, std::int32_t y) {
    Reply reply;
    reply.press = leftPressOn(state, x, y);
    BattleState after = state;
    ReplyRecorder recorder(after, reply);
    handleLeftClick(after, recorder, squareCentre(x), squareCentre(y));
    const bool ended = recorder.finish();
    reply.won = ended && after.enemiesAlive == 0;
    reply.lost = ended && after.playersAlive == 0;
    reply.nextUnit = ended ? 0 : after.currentUnit;
    reply.units = changedUnits(state, after);
    return reply;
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
            // A reach of 3 lists distances 1 to 4. Distance 0, the unit's own square, is left out.
            if (distance >= 1 && distance <= strike) {
                squares.push_back(Square{x, y});
            }
        }
    }
    return squares;
}

}  // namespace vg
