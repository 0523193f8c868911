#pragma once
#include <cstdint>
#include <string>

#include "numbers/BigInt.h"

/// How an offline income was reckoned: the volleys the catapults would have fired while away,
/// each dealing the attack power, each point of damage paid at the location's fragment hit points.
struct OfflineIncomeReport {
    std::int64_t awaySeconds = 0;  ///< the whole seconds paid for
    float volleys = 0;             ///< (1 / attack interval) × seconds away
    BigInt atkPower;               ///< damage per bomb
    BigInt damage;                 ///< volleys × attack power, truncated toward zero
    BigInt hp;                     ///< the location's fragment hit points
    BigInt gold;                   ///< damage × hit points
    bool newGame = false;          ///< the first payment of a run that started without a save

    /// The volleys as the receipt and the log write them: grouped whole volleys and up to two
    /// decimals, cut rather than rounded ("3.19", "1,440.5"); from 10,000 on the unit-suffix form.
    static std::string VolleysText(float volleys);

    /// Adds a later payment to this one (a second resume report while the first is still shown):
    /// seconds, volleys, damage and gold add up, the factors become the later ones.
    void Add(const OfflineIncomeReport& later) {
        awaySeconds += later.awaySeconds;
        volleys += later.volleys;
        damage = damage + later.damage;
        gold = gold + later.gold;
        atkPower = later.atkPower;
        hp = later.hp;
    }
};
