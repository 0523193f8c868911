#pragma once

/// Registers every component type of the engine and the game with the component registry and
/// wires the root object's seams (once per process; later calls do nothing).
void RegisterGameComponents();
