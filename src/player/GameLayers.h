#pragma once
// The game's object layers, named for scene files ("layer": "Player").
// The engine keeps 0..7; the game's start at 8.
namespace lf::GameLayer {

inline constexpr int Player = 8;        // the player's capsule
inline constexpr int Interactable = 9;  // things the interaction ray uses
inline constexpr int Guard = 10;        // guards' bodies and contact volumes
inline constexpr int Environment = 11;  // walls and furniture that block sight

}  // namespace lf::GameLayer
