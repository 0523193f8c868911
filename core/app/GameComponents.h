#pragma once

/// Registers every component type of the engine and the game with the component registry
/// (once per process; later calls do nothing).
void RegisterGameComponents();
