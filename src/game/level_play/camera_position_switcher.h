// Drives a camera along an ordered list of camera positions: automatically, holding each for its
// staying time (an opening tour), or manually, one step per press of the pointer. Each marker
// says whether the camera jumps to the next or glides there (linearly or along a sphere about
// the origin) in a set time; between moves the camera keeps following the current marker. The
// level scenes fill the list, start it when the level shows, and pause it while a dialog is up;
// any scene may put one on its camera (the menu's backdrop tour, say). Runs on game time.
#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "game/level_play/camera_position.h"

namespace mr {

class Camera;

class CameraPositionSwitcher : public Behaviour {
 public:
  enum class SwitchType { Manual = 0, Automatic = 1 };
  enum class Circulation { On = 0, Off = 1 };

  /// Raised with the current index when a stopAutomaticMode marker ends the tour.
  Event<int> AutomaticModeStopped;
  /// Raised with the new index after SwitchToCamIndex (not by the tour or a manual press).
  Event<int> CamPositionSwitched;
  std::vector<Ref<CameraPosition>> camPositions;
  SwitchType switchType = SwitchType::Manual;
  Circulation circulation = Circulation::Off;
  /// The camera on the same object, taken by StartSwitcher.
  Ref<Camera> switcherCamera;
  int camIndex = 0;
  bool inCamPosChanging = false;
  bool isPaused = false;
  /// Game seconds: start of the running move (shifted by pauses), and of the last pause.
  float startTime = 0;
  float pausedTime = 0;
  /// The automatic tour, once started.
  RoutineHandle switcher;

  void ClearCameraPositions();
  /// Appends the marker and sets its camIndex.
  void AddCameraPosition(CameraPosition* camPos);
  void AddCameraPositions(const std::vector<CameraPosition*>& camPosArr);

  /// Index 0, the camera at marker 0's own place; the tour starts in Automatic mode.
  /// mr::Error when there are no markers.
  void StartSwitcher();
  /// Stops the tour (not restarted), back to marker 0, not paused.
  void ResetSwicher();
  /// mr::Error "already paused." when paused; the camera snaps to its marker unless it moves.
  void Pause();
  /// mr::Error "cannot resume." when not paused; a move goes on where it stopped.
  void Resume();

  int GetCurrentCamIndex() const { return camIndex; }
  CameraPosition* GetCurrCameraPosition() const;
  /// Stops the tour, then jumps or moves from the current marker to newIndex and raises
  /// CamPositionSwitched. mr::Error for an index outside the list.
  void SwitchToCamIndex(int newIndex);
  bool IsStarted() const { return started; }

  /// Manual steps and tracking of the current marker (after the objects have moved).
  void LateUpdate() override;

 private:
  CameraPosition& Marker(int index) const;
  Camera* SwitcherCamera() const;
  void SetNearClip(const CameraPosition& marker);
  /// Jump, or start the timed move, from marker `from` to `to`.
  void SwitchCamPos(int from, int to, bool raiseSwitched);
  /// The camera at a marker's own object (offset-blind) or at its position and rotation.
  void PutAtOwn(const CameraPosition& marker);
  void PutAt(const CameraPosition& marker);
  /// One step of a move at t from the given start to the marker, by method.
  void Blend(CameraSwitchMethod method, const Vec3& fromPosition, const Quat& fromRotation, const CameraPosition& to,
             float t);
  void Track();
  Routine Transition(int from, int to, bool raiseSwitched);
  Routine AutomaticTour();
  Routine TourMove(int from, int to);

  RoutineHandle transition;
  bool started = false;
};

}  // namespace mr
