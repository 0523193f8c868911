#pragma once
#include "engine/scene/WorldSystem.h"
#include "engine/ui/PointerSource.h"

namespace engine {
class Button;
}

/// The bot behind `--autoplay`: plays through the UI's pointer events as a player would, clicking
/// the centres of the buttons on screen. It buys the cheapest upgrade it can pay, presses the bomb
/// when the bar is full and takes the double reward once the settlement's next button shows.
/// Runs late in the frame; its click reaches the UI at the next frame's input stage.
class AutoPlayer final : public engine::WorldSystem {
public:
    static constexpr double THINK_INTERVAL = 0.25;  ///< game seconds between two decisions

    /// Asks every game world built from now on to be played by the bot (set once by main).
    static void SetRequested(bool requested) { _requested = requested; }
    /// Whether the game worlds built from now on get a bot.
    static bool IsRequested() { return _requested; }

    /// Installs its scripted pointer on the world's UI, once the UI exists.
    void Tick(engine::World& world, double dt) override;

private:
    /// The button to click now, or nullptr: settlement first, then the bomb, then an upgrade.
    engine::Button* Choose() const;
    /// Clicks `button` at the centre of its rectangle; false when it is not on screen.
    bool Click(engine::Button* button);

    static inline bool _requested = false;
    engine::ManualPointerSource _pointer;
    double _sinceDecision = 0;
};
