// The look of the cars: a sporty desert car for the player (dark windows, head and tail lights,
// a spoiler; bright orange with a white stripe for the easy handling, cobalt blue with two white
// stripes for the hard one), wheels with a visible spoke so that their spin shows, and the dust
// behind them. Meshes and materials are made once and shared by every car, so all cars of a
// kind batch together.
#pragma once

namespace mr {

class GameObject;
class ParticleSystem;

/// Which handling the player's car shows.
enum class PlayerCarLook { Easy, Hard };

/// The body of the player's car on carBody (whose origin is the middle of the underbody).
void AddPlayerCarBodyLook(GameObject& carBody, PlayerCarLook look = PlayerCarLook::Easy);
/// A wheel's tyre and rim on wheelObject, which spins about its own x axis.
void AddWheelLook(GameObject& wheelObject);
/// Sand dust kicked up behind a wheel.
void SetUpWheelDust(ParticleSystem& dust);

}  // namespace mr
