// The level bot (--autoplay): it plays the level as a good player does, through the same taps a
// player makes. At every crossing it picks the way a player who knows the map would
// (LevelRoutePlanner: towards the key, then the end point, away from the police, past coins) and
// taps that side's turn button: the easy car inside the crossing's turn zone, the hard car at
// its ideal tap distance (HardCarAutoTurn). It answers the level's dialogs after a moment to
// read them: "Continue" after a catch while the run's continue is there (again, if the ad is
// not ready yet), then "Replay"; "NextLevel" after a level; "Play" and "Cancel" should a pause or
// a question come up. It never moves a car itself. Honest, not perfect: the first turn of a
// level is the car's own, and police it cannot see coming still catch it.
#pragma once

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "game/level_play/hard_car_auto_turn.h"

namespace mr {

class DesertSceneManager;
class MapBlock;
class PlayerCarController_Easy;
namespace ui {
class AdCard;
class DialogBox;
}  // namespace ui

class LevelAutoPlayer : public Behaviour {
 public:
  /// The easy car is tapped once its front is this close to the turn zone's centre.
  static constexpr float EASY_TAP_DISTANCE = 0.3f;
  /// Real seconds a dialog shows before the bot answers it, and between two tries of a
  /// continue whose ad was not ready.
  static constexpr float DIALOG_READ_SECONDS = 0.8f;
  static constexpr float CONTINUE_RETRY_SECONDS = 2.0f;
  /// Real seconds an ad started by "Continue" may take to pay out before the bot tries again.
  static constexpr float AD_WAIT_SECONDS = 30.0f;
  /// Tries of "Continue" before the bot gives up on the ad and replays.
  static constexpr int CONTINUE_TRIES = 6;

  Ref<DesertSceneManager> scene;
  /// Turn buttons tapped and dialog buttons answered, so far.
  int turnTaps = 0;
  int dialogAnswers = 0;

  void Start() override;
  void Update() override;

 private:
  void DriveEasy(PlayerCarController_Easy& car);
  void AnswerDialogs();
  /// Taps the dialog's button named so, as a finger would; false when it has none or it is off.
  bool Tap(ui::DialogBox& dialog, const std::string& buttonName);
  /// -1, 0 or +1: the way to take at block (stuck: turning away from a wall).
  int ChooseSide(MapBlock& block, const Vec3& heading, bool stuck) const;

  HardCarAutoTurn hardTurn;
  Ref<MapBlock> decidedBlock;
  bool decidedTapped = false;
  Ref<ui::AdCard> adCard;
  std::string answering;
  float answeringSince = 0;
  float nextContinue = 0;
  int continueTries = 0;
};

}  // namespace mr
