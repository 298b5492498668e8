// The look of the cars: a sporty desert car for the player (bright orange paint with a white
// stripe, dark windows, head and tail lights, a spoiler), wheels with a visible spoke so that
// their spin shows, and the dust behind them. Meshes and materials are made once and shared by
// every car, so all cars of a kind batch together.
#pragma once

namespace mr {

class GameObject;
class ParticleSystem;

/// The body of the player's car on carBody (whose origin is the middle of the underbody).
void AddPlayerCarBodyLook(GameObject& carBody);
/// A wheel's tyre and rim on wheelObject, which spins about its own x axis.
void AddWheelLook(GameObject& wheelObject);
/// Sand dust kicked up behind a wheel.
void SetUpWheelDust(ParticleSystem& dust);

}  // namespace mr
