#pragma once
#include <cstddef>
#include <vector>

#include "engine/scene/WorldSystem.h"
#include "engine/ui/PointerSource.h"
#include "numbers/BigInt.h"

namespace engine {
class Button;
}
class MainDialog;

/// The bot behind `--autoplay`: plays through the UI's pointer events as a player would, clicking
/// the centres of the buttons on screen. It closes the ending and collects the welcome back,
/// takes the settlement's double reward as soon as it can be pressed, travels (map tab, map,
/// Travel, back to the battle tab) as soon as a new map opens, presses the bomb when the bar is
/// full and buys an upgrade by its strategy. Runs late in the frame; its click reaches the UI at
/// the next frame's input stage. A window's own mouse and keys keep working beside it: a press
/// or a key stands the bot aside until the player has left the game untouched for `RESUME_AFTER`.
class AutoPlayer final : public engine::WorldSystem {
public:
    static constexpr double THINK_INTERVAL = 0.25;  ///< game seconds between two decisions
    /// The value strategy saves for its best upgrade while the gold is at least this share of its price.
    static constexpr double NEAR_SHARE = 0.75;

    /// How the bot picks an upgrade: the cheapest one the gold pays, or the one with the most
    /// damage gained per gold.
    enum class Strategy { Cheapest, Value };

    /// Asks every game world built from now on to be played by the bot (set once by main).
    static void SetRequested(bool requested) { _requested = requested; }
    /// Whether the game worlds built from now on get a bot.
    static bool IsRequested() { return _requested; }
    /// The strategy of the bots made from now on (set once by main).
    static void SetStrategy(Strategy strategy) { _strategy = strategy; }
    /// Real seconds without a press or a key before a bot stood aside by the player plays again
    /// (set once by main: the window's idle time).
    static void SetResumeAfter(double seconds) { _resumeAfter = seconds; }
    /// The pointer id of the bot's finger: apart from the mouse (0), so the two never mix.
    static constexpr int BOT_POINTER = 9;

    /// One upgrade as the value strategy weighs it.
    struct Offer {
        double gain = 0;     ///< the share by which the next level raises the damage per second (0.5: +50 %)
        BigInt price;        ///< gold for the next level
        bool open = false;   ///< not at the top of its ladder
    };
    /// The offer to buy now, or −1: the best gain per gold if the gold pays it; nothing while
    /// the gold is at least NEAR_SHARE of its price (saving for it); else the best the gold pays.
    static int ChooseByValue(const std::vector<Offer>& offers, const BigInt& gold);

    /// Installs its pointers on the world's UI, once the UI exists, and plays unless the player
    /// touched the game within the last `RESUME_AFTER` real seconds.
    void Tick(engine::World& world, double dt) override;
    /// Whether the bot is standing aside for the player now.
    bool StoodAside() const { return _untouched < _resumeAfter; }

    /// The UI's pointers under the bot: the platform's (the window's mouse and touches) and the
    /// bot's own finger; notes when the platform's pointer pressed or scrolled.
    class Pointers final : public engine::PointerSource {
    public:
        void Poll(std::vector<engine::PointerSample>& out) override;
        engine::ManualPointerSource bot;  ///< the bot's finger (id BOT_POINTER)
        bool touched = false;             ///< the player pressed or scrolled since the flag was cleared
    private:
        engine::InputPointerSource _platform;
    };

private:
    /// The button to click now, or nullptr: the dialogs on top first, then travel, then the
    /// bomb, then an upgrade.
    engine::Button* Choose() const;
    /// The step of a travel to a newly open map, or nullptr when there is none to make.
    engine::Button* TravelStep(MainDialog& main) const;
    /// The upgrade button the strategy picks, or nullptr.
    engine::Button* Upgrade(MainDialog& main) const;
    /// Clicks `button` at the centre of its rectangle; false when it is not on screen.
    bool Click(engine::Button* button);

    static inline bool _requested = false;
    static inline Strategy _strategy = Strategy::Cheapest;
    static inline double _resumeAfter = 60;
    Pointers _pointer;
    double _sinceDecision = 0;
    double _untouched = 1e300;  ///< real seconds since the player's last press or key
};
